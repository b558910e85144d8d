/*
 * Loads one page at a time over HTTP. loadURL() queues navigate(), which puts the address to
 * shouldStart_ and rule_ and sends the request; the reply then follows a redirect through
 * navigate() again, or stores the page and reports the outcome. Each step carries the generation
 * it began with, and stopLoading() raises the counter, so steps of an abandoned load return
 * without effect.
 */
#include "Engine/Web/WebView.h"

#include "Engine/Base/Log.h"
#include "Engine/Base/MainQueue.h"
#include "Engine/Base/TextFormat.h"
#include "Engine/Net/HttpClient.h"

namespace eng {

WebView::WebView(HttpClient* client) : client_(client ? client : &HttpClient::instance()) {}

WebView::~WebView() {
    stopLoading();
}

void WebView::loadURL(const std::string& url) {
    stopLoading();
    loading_ = true;
    // Read after stopLoading() has raised the counter, so only this load's steps match it.
    const int generation = generation_;
    MainQueue::post(std::weak_ptr<int>(lifetime_),
                    std::function<void(int&)>([this, url, generation](int&) { navigate(url, 0, generation); }));
}

void WebView::reload() {
    // url_ is set when a load finishes, so this repeats the last finished page, at its address
    // after redirects.
    if (!url_.empty()) loadURL(url_);
}

void WebView::stopLoading() {
    ++generation_;
    loading_ = false;
    if (requestId_ != 0) client_->cancel(requestId_);
    requestId_ = 0;
}

void WebView::navigate(const std::string& url, int redirects, int generation) {
    if (generation != generation_) return;
    // The callback may destroy the view or start another load; either ends this one.
    const std::weak_ptr<int> alive = lifetime_;
    // Asked again for every redirect, as is rule_ below.
    const bool allowed = !shouldStart_ || shouldStart_(*this, url);
    // The local weak pointer is tested first, because reading generation_ would touch a destroyed
    // view.
    if (alive.expired() || generation != generation_) return;
    if (!allowed) {
        loading_ = false;
        return;
    }
    if (rule_ && !rule_(url)) {
        logf("WebView: %s not loaded, the view does not trust that address", logExcerpt(url).c_str());
        loading_ = false;
        if (didFail_) didFail_(*this, url);
        return;
    }
    HttpRequest request;
    request.url = url;
    requestId_ = client_->send(request, lifetime_, [this, url, redirects, generation](const HttpResponse& reply) {
        if (generation != generation_) return;
        requestId_ = 0;
        // The client names a redirect only for a transfer that arrived whole.
        if (!reply.redirectUrl.empty()) {
            // Once the limit is reached, a further redirect falls through to the failure report
            // below.
            if (redirects < MAX_REDIRECTS) {
                navigate(reply.redirectUrl, redirects + 1, generation);
                return;
            }
        } else if (reply.succeeded) {
            // State is updated before the callback, which may itself start a new load.
            loading_ = false;
            url_ = url;
            content_ = reply.body;
            if (didFinish_) didFinish_(*this, url);
            return;
        }
        loading_ = false;
        if (didFail_) didFail_(*this, url);
    });
}

} // namespace eng
