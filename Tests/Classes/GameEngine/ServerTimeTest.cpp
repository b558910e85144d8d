#include "GameEngine/ServerTime.h"
#include "GameEngine/Hearts.h"

#include "Classes/GameEngine/FakeHost.h"
#include "Classes/GameEngine/SavedStateFixture.h"
#include "Engine/Base/Clock.h"
#include "Engine/Base/MainQueue.h"
#include "Engine/Net/HttpClient.h"
#include "GameEngine/DataManager.h"
#include "Platform/Engine/Net/LoopbackServer.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>

namespace {

// A saved-state fixture with a host clock under the test's control and a real HTTPS server
// standing in for the server-time endpoint.
class ServerTimeTest : public SavedStateFixture {
protected:
    void SetUp() override {
        SavedStateFixture::SetUp();
        ASSERT_FALSE(testing_net::TestCertificate::get().cert.empty()) << "openssl could not make a certificate";
        eng::Clock::install(clock);
        auto fake = std::make_unique<FakeHost>();
        fake->methods["getCurrentTime"] = [this](const std::vector<HostValue>&) { return HostValue(hostNow.load()); };
        HostRuntime::install(std::move(fake));
        server.routes().Post("/time/getCurrentTime.php", [this](const httplib::Request& req, httplib::Response& res) {
            std::string body;
            int status = 0;
            {
                const std::lock_guard<std::mutex> lock(mutex);
                authorization = req.get_header_value("Authorization");
                ++requests;
                body = replyBody;
                status = replyStatus;
            }
            if (holdReplies) server.hold();
            res.status = status;
            res.set_header("Connection", "close"); // so that stopping the server need not wait
            res.set_content(body, "application/json");
        });
        base = server.start() + "/time/";
        eng::HttpOptions options;
        options.caFile = testing_net::TestCertificate::get().cert;
        eng::HttpClient::instance().setOptions(options);
    }
    void TearDown() override {
        server.stop();
        eng::MainQueue::drain();
        eng::HttpClient::instance().setOptions({});
        HostRuntime::install(nullptr);
        eng::Clock::install(nullptr);
        unsetenv("QORVANE_SERVER_TIME_BASE_URL");
        unsetenv("QORVANE_SERVER_TIME_AUTH");
        SavedStateFixture::TearDown();
    }

    void reply(const std::string& body, int status = 200) {
        const std::lock_guard<std::mutex> lock(mutex);
        replyBody = body;
        replyStatus = status;
    }
    // Runs frames until `done` holds; the loopback transfer itself takes real time.
    template <typename Done> static void runFramesUntil(Done done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < limit) {
            eng::MainQueue::drain();
            std::this_thread::yield();
        }
    }
    // Asks the server once and waits for the reply to be handled.
    void askServer(HeartManager& m) {
        m.setCanGetServerTime(true);
        EXPECT_EQ(m.getStatus(), HeartManager::STATUS_REQUESTING);
        runFramesUntil([&] { return m.getStatus() != HeartManager::STATUS_REQUESTING; });
        ASSERT_NE(m.getStatus(), HeartManager::STATUS_REQUESTING);
    }
    HeartManager& endpointManager() {
        manager = std::make_unique<HeartManager>();
        manager->setServerInform(base, "getCurrentTime.php", "player:0123456789abcdef");
        return *manager;
    }

    std::shared_ptr<eng::VirtualClock> clock = std::make_shared<eng::VirtualClock>();
    std::atomic<int64_t> hostNow{1000000};
    testing_net::LoopbackServer server;
    std::string base;
    std::mutex mutex;
    std::string replyBody = "{}";
    int replyStatus = 200;
    std::string authorization;
    int requests = 0;
    std::atomic<bool> holdReplies{false};
    std::unique_ptr<HeartManager> manager;
};

TEST_F(ServerTimeTest, FirstAnswerFixesTheDifferenceAndLaterOnesTheCheatOffset) {
    HeartManager& m = endpointManager();
    hostNow = 1000100;
    reply(R"({"timeInString":"1000000"})");
    askServer(m);
    EXPECT_EQ(authorization, "Basic cGxheWVyOjAxMjM0NTY3ODlhYmNkZWY=");
    EXPECT_TRUE(m.hasDifferenceRecord());
    EXPECT_EQ(m.getDifference(), 100);
    EXPECT_EQ(m.getCheatOffset(), 0);

    hostNow = 1005100;
    reply(R"({"timeInString":" 1001000 s"})");
    askServer(m);
    EXPECT_EQ(m.getCheatOffset(), 4000);
    EXPECT_NE(std::find(log.begin(), log.end(), "HeartManager - cheat time: 4000"), log.end());

    // The clock was moved 4000 s ahead: refills count 4000 s fewer.
    m.addLastSaveTime(-1, -1);
    EXPECT_EQ(m.getRefillTime(), 1005100 - 4000);
    hostNow = 1005100 + 1800;
    EXPECT_EQ(m.getNewHeartsCount(1800), 1);
    EXPECT_EQ(m.getNextHeartTime(1800), 0); // exactly one corrected period has passed

    // The difference record survives a restart; the cheat offset waits for the next answer.
    reopen();
    HeartManager back;
    EXPECT_TRUE(back.hasDifferenceRecord());
    EXPECT_EQ(back.getDifference(), 100);
    EXPECT_EQ(back.getRefillTime(), 1005100 - 4000);
    EXPECT_EQ(back.getCheatOffset(), 0);
}

TEST_F(ServerTimeTest, RepliesWithoutAUsableTimeCountAsFailedRequests) {
    const struct {
        const char* body;
        int status;
    } cases[] = {
        {"not json", 200},
        {"[1000000]", 200},
        {"{}", 200},
        {R"({"timeInString":1000000})", 200},
        {R"({"timeInString":"soon"})", 200},
        {R"({"timeInString":"0"})", 200},
        {R"({"timeInString":"1000000"})", 500},
    };
    for (const auto& c : cases) {
        reply(c.body, c.status);
        HeartManager& m = endpointManager();
        log.clear();
        askServer(m);
        EXPECT_FALSE(m.hasDifferenceRecord()) << c.body;
        EXPECT_EQ(m.getServerTime(), 0) << c.body;
        EXPECT_FALSE(store().has("HM_HAS_DT_RECORD")) << c.body;
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back().rfind("error buffer: ", 0), 0u) << log.back();
    }
}

TEST_F(ServerTimeTest, AFailedRequestSwitchesTheCorrectionOff) {
    HeartManager& m = endpointManager();
    hostNow = 1000100;
    reply(R"({"timeInString":"1000000"})");
    askServer(m);
    hostNow = 1005100;
    reply(R"({"timeInString":"1001000"})");
    askServer(m);
    m.saveToCurrentTime();
    ASSERT_EQ(m.getRefillTime(), 1001000 + 100);
    hostNow = 1005100 + 3600;
    EXPECT_EQ(m.getNewHeartsCount(1800), 2); // corrected: 3600 s since the refill time
    reply("{}");
    askServer(m);
    EXPECT_EQ(m.getNewHeartsCount(1800), 4); // plain local time: 3600 + 4000 s
}

TEST_F(ServerTimeTest, OneRequestAtATimeAndLateRepliesAreDropped) {
    holdReplies = true;
    reply(R"({"timeInString":"1000000"})");
    HeartManager& m = endpointManager();
    m.setCanGetServerTime(true);
    runFramesUntil([&] { return server.entered(); });
    m.updateServerTime(); // in flight already: not sent
    EXPECT_EQ(m.getStatus(), HeartManager::STATUS_REQUESTING);
    EXPECT_EQ(m.getNewHeartsCount(1800), 0);
    EXPECT_EQ(m.getNextHeartTime(1800), 0);
    manager.reset(); // the manager goes while its request is in flight
    holdReplies = false;
    reply("{}");
    server.release();
    // A second manager's failed exchange, which ends after the first reply was sent.
    HeartManager& second = endpointManager();
    askServer(second);
    EXPECT_EQ(requests, 2);
    EXPECT_FALSE(store().has("HM_HAS_DT_RECORD"));
    EXPECT_FALSE(second.hasDifferenceRecord());
}

TEST_F(ServerTimeTest, RefillArithmeticOnTheLocalClock) {
    HeartManager m;
    EXPECT_EQ(m.getStatus(), HeartManager::STATUS_NO_REFILL_TIME);
    EXPECT_EQ(m.getNewHeartsCount(1800), 0);
    hostNow = 1000000;
    m.addLastSaveTime(5, 1800); // no refill time yet: it becomes now
    EXPECT_EQ(m.getRefillTime(), 1000000);
    EXPECT_EQ(m.getStatus(), HeartManager::STATUS_READY);
    hostNow = 1003599;
    EXPECT_EQ(m.getNewHeartsCount(1800), 1);
    EXPECT_EQ(m.getNextHeartTime(1800), -1799);
    m.addLastSaveTime(1, 1800);
    EXPECT_EQ(m.getRefillTime(), 1001800);
    EXPECT_EQ(m.getNextHeartTime(1800), 1);
    // A period below 1 earns nothing, waits for nothing and moves nothing.
    for (const int period : {0, -5}) {
        EXPECT_EQ(m.getNewHeartsCount(period), 0);
        EXPECT_EQ(m.getNextHeartTime(period), 0);
        m.addLastSaveTime(3, period);
        EXPECT_EQ(m.getRefillTime(), 1001800);
    }
    // Across the 32-bit wrap the difference still counts.
    hostNow = int64_t(INT32_MAX) - 100;
    m.saveToCurrentTime();
    hostNow = int64_t(INT32_MAX) + 1800;
    EXPECT_EQ(m.getNewHeartsCount(1800), 1);
    EXPECT_EQ(m.getNextHeartTime(1800), -100);
    reopen();
    EXPECT_EQ(HeartManager().getRefillTime(), INT32_MAX - 100);
}

// ---- hearts ----

TEST_F(ServerTimeTest, FirstRunFillsTheHeartsAndStartsTheClock) {
    hostNow = 1000000;
    Heart heart;
    heart.init(5, 1800);
    EXPECT_EQ(heart.getHeartCount(), 5);
    EXPECT_EQ(heart.manager().getRefillTime(), 1000000);
    EXPECT_EQ(DataManager::getInstance()->loadData("HEART_COUNT", 0, true), 5);
}

TEST_F(ServerTimeTest, HeartsEarnedWhileClosedAreCreditedOnLoad) {
    const struct {
        int periodsAway;
        int hearts;
        int32_t refill;
    } cases[] = {
        {3, 5, 1000000 + 3 * 1800 + 10}, // full: the clock restarts now
        {1, 3, 1000000 + 1800},          // one heart, the clock moves one period
        {0, 2, 1000000},
    };
    for (const auto& c : cases) {
        hostNow = 1000000;
        {
            Heart heart;
            heart.init(5, 1800);
            heart.removeHeart(3);
        }
        hostNow = 1000000 + c.periodsAway * 1800 + 10;
        Heart heart;
        heart.init(5, 1800);
        EXPECT_EQ(heart.getHeartCount(), c.hearts) << c.periodsAway;
        EXPECT_EQ(heart.manager().getRefillTime(), c.refill) << c.periodsAway;
        store().remove("HEART_COUNT");
        store().remove("HM_LAST_SAVE_TIME");
    }
}

TEST_F(ServerTimeTest, SpendingStartsTheClockOnlyFromFull) {
    hostNow = 1000000;
    Heart heart;
    heart.init(5, 1800);
    hostNow = 1000500;
    EXPECT_TRUE(heart.removeHeart(1));
    EXPECT_EQ(heart.manager().getRefillTime(), 1000500);
    hostNow = 1000900;
    EXPECT_TRUE(heart.removeHeart(1));
    EXPECT_EQ(heart.manager().getRefillTime(), 1000500);
    EXPECT_EQ(heart.getHeartCount(), 3);
    for (const int amount : {0, -1, 4}) {
        EXPECT_FALSE(heart.removeHeart(amount)) << amount;
        EXPECT_EQ(heart.getHeartCount(), 3);
    }
    EXPECT_EQ(heart.getTimerCountToNextHeart(), 1000500 + 1800 - 1000900);
}

TEST_F(ServerTimeTest, TickAddsOneHeartPerCall) {
    hostNow = 1000000;
    Heart heart;
    heart.init(5, 1800);
    heart.removeHeart(4);
    hostNow = 1000000 + 3 * 1800;
    heart.tick();
    EXPECT_EQ(heart.getHeartCount(), 2);
    EXPECT_EQ(heart.manager().getRefillTime(), 1000000 + 1800);
    heart.tick();
    heart.tick();
    EXPECT_EQ(heart.getHeartCount(), 4);
    heart.tick(); // no period left
    EXPECT_EQ(heart.getHeartCount(), 4);
    heart.addHeart(3, false); // past the maximum on purpose
    EXPECT_EQ(heart.getHeartCount(), 7);
    heart.tick();
    EXPECT_EQ(heart.getHeartCount(), 7);
}

TEST_F(ServerTimeTest, HeartAsksTheConfiguredEndpoint) {
    setenv("QORVANE_SERVER_TIME_BASE_URL", base.c_str(), 1);
    setenv("QORVANE_SERVER_TIME_AUTH", "hearts:AbCdEfGh12345678", 1);
    reply(R"({"timeInString":"999900"})");
    Heart heart;
    heart.init(5, 1800);
    heart.setCanGetServerTime(true);
    runFramesUntil([&] { return heart.manager().getStatus() != HeartManager::STATUS_REQUESTING; });
    EXPECT_EQ(authorization, "Basic aGVhcnRzOkFiQ2RFZkdoMTIzNDU2Nzg=");
    EXPECT_EQ(heart.manager().getDifference(), 100);
    for (const std::string& line : log)
        EXPECT_EQ(line.find("AbCdEfGh12345678"), std::string::npos) << line;
}

TEST_F(ServerTimeTest, UnconfiguredEndpointSendsNothingAndHeartsStillRefill) {
    hostNow = 1000000;
    Heart heart; // the default address ends in .invalid
    heart.init(5, 1800);
    heart.removeHeart(1);
    heart.setCanGetServerTime(true);
    runFramesUntil([&] { return heart.manager().getStatus() != HeartManager::STATUS_REQUESTING; });
    EXPECT_EQ(requests, 0);
    EXPECT_FALSE(heart.manager().hasDifferenceRecord());
    hostNow = 1000000 + 1800;
    heart.tick();
    EXPECT_EQ(heart.getHeartCount(), 5);
}

} // namespace
