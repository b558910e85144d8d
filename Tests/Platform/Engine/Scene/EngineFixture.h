// A running scene on a virtual clock: frames advance only when a test says so.
#pragma once

#include "Engine/Base/Clock.h"
#include "Engine/Scene/Director.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace test {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Clock::install(clock);
        eng::Director::instance().reset();
        scene = eng::Scene::create();
        eng::Director::instance().runWithScene(scene);
        frame(0);
    }
    void TearDown() override {
        eng::Director::instance().reset();
        eng::Clock::install(nullptr);
    }
    /// One frame `dt` seconds after the last, without drawing.
    void frame(double dt) {
        clock->advance(dt);
        eng::Director::instance().updateFrame();
    }

    std::shared_ptr<eng::VirtualClock> clock = std::make_shared<eng::VirtualClock>();
    std::shared_ptr<eng::Scene> scene;
    std::vector<std::string> log;
};

/// A node that writes its lifecycle hooks into a log.
class HookNode : public eng::Node {
public:
    HookNode(std::vector<std::string>& log, std::string name) : log_(log), label_(std::move(name)) {}
    void onEnter() override {
        log_.push_back(label_ + ".enter");
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        log_.push_back(label_ + ".enterDone");
        Node::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        log_.push_back(label_ + ".exitStart");
        Node::onExitTransitionDidStart();
    }
    void onExit() override {
        log_.push_back(label_ + ".exit");
        Node::onExit();
    }
    void cleanup() override {
        log_.push_back(label_ + ".cleanup");
        Node::cleanup();
    }

private:
    std::vector<std::string>& log_;
    std::string label_;
};

} // namespace test
