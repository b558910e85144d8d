#include "Engine/Base/MainQueue.h"

#include <gtest/gtest.h>

#include <string>

using namespace eng;

namespace {

// The queue keeps its storage from one drain to the next; what it runs must not depend on it.
TEST(MainQueueTest, EachDrainRunsWhatWasPostedBeforeItInOrder) {
    MainQueue::drain();
    std::string log;
    const int pump = MainQueue::addPump([&] { log += 'p'; });
    for (int frame = 0; frame < 3; ++frame) {
        MainQueue::post([&] {
            log += 'a';
            MainQueue::post([&] { log += 'b'; }); // waits for the next drain
        });
        MainQueue::post([&] { log += 'c'; });
        log += '|';
        MainQueue::drain();
    }
    log += '|';
    EXPECT_EQ(MainQueue::drain(), 1);
    MainQueue::removePump(pump);
    EXPECT_EQ(log, "|pac|pbac|pbac|pb");
    EXPECT_EQ(MainQueue::drain(), 0);
}

TEST(MainQueueTest, ADrainFromInsideACallRunsOnlyLaterPosts) {
    MainQueue::drain();
    std::string log;
    MainQueue::post([&] {
        log += 'a';
        MainQueue::post([&] { log += 'n'; });
        log += std::to_string(MainQueue::drain());
    });
    MainQueue::post([&] { log += 'c'; });
    EXPECT_EQ(MainQueue::drain(), 2);
    EXPECT_EQ(log, "an1c");
    EXPECT_EQ(MainQueue::drain(), 0);
}

} // namespace
