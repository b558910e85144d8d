/*
 * Stands between the platform and the engine: frames go to the Director, touches and keys to the
 * EventDispatcher, and browser and message box requests to handlers the platform may install.
 * start() supplies the view that touch positions are converted with, so it comes before the first
 * touch.
 */
#include "Engine/App/Application.h"

#include "Engine/Base/Log.h"
#include "Engine/Base/TextFormat.h"
#include "Engine/Input/EventListener.h"
#include "Engine/Scene/Director.h"
#include "Engine/View/GLView.h"

namespace eng {

namespace {
Application*& current() {
    static Application* app = nullptr;
    return app;
}
} // namespace

Application::Application() {
    current() = this;
}

Application::~Application() {
    // A newer application may have taken the slot, and destroying the older one must not clear it.
    if (current() == this) current() = nullptr;
}

Application* Application::instance() {
    return current();
}

const char* Application::engineVersion() {
#ifdef QORVANE_VERSION
    return "Qorvane engine " QORVANE_VERSION;
#else
    return "Qorvane engine";
#endif
}

bool Application::openURL(const std::string& url) {
    if (!openUrl_) {
        logf("Application: no browser to open %s", logExcerpt(url).c_str());
        return false;
    }
    return openUrl_(url);
}

void Application::showMessageBox(const std::string& title, const std::string& message) {
    if (messageBox_)
        messageBox_(title, message);
    else
        logf("Message: %s: %s", logExcerpt(title).c_str(), logExcerpt(message).c_str());
}

void Application::setAnimationInterval(double seconds) {
    Director::instance().setAnimationInterval(seconds);
}
double Application::animationInterval() const {
    return Director::instance().animationInterval();
}

bool Application::start(GLView& view) {
    view_ = &view;
    // The view is in place before the launch hook runs, so the hook can already use it. Only a
    // pointer is kept, so the view has to outlive the touches sent through here.
    Director::instance().setView(&view);
    return applicationDidFinishLaunching();
}

void Application::frame(bool draw) {
    Director::instance().stepFrame(draw);
}

Vec2 Application::toDesign(Vec2 windowPoint) const {
    // Before start() there is no view, and the point passes through unchanged.
    return view_ ? view_->drawableToDesign(windowPoint) : windowPoint;
}

void Application::touchBegan(int id, Vec2 p) {
    EventDispatcher::instance().touchBegan(id, toDesign(p));
}
void Application::touchMoved(int id, Vec2 p) {
    EventDispatcher::instance().touchMoved(id, toDesign(p));
}
void Application::touchEnded(int id, Vec2 p) {
    EventDispatcher::instance().touchEnded(id, toDesign(p));
}
void Application::touchCancelled(int id, Vec2 p) {
    EventDispatcher::instance().touchCancelled(id, toDesign(p));
}

void Application::keyPressed(int key) {
    EventDispatcher::instance().keyPressed(key);
    EventDispatcher::instance().keyReleased(key);
}

void Application::enterBackground() {
    if (background_) return;
    // The flag is set first, so a nested call from the hook returns at once. Touches are cancelled
    // before the hook runs, not after it.
    background_ = true;
    EventDispatcher::instance().cancelAllTouches();
    applicationDidEnterBackground();
}

void Application::enterForeground() {
    if (!background_) return;
    background_ = false;
    applicationWillEnterForeground();
}

} // namespace eng
