// The login service and the house-ad images served by a real HTTPS server on loopback, with a
// certificate made by the test and trusted through the setting CA_FILE; the hub in a running scene
// with a real GL context, so that the house-ad layer can be measured and drawn.
#pragma once

#include "Classes/GameEngine/FakeHost.h"
#include "Classes/UI/UITestFixture.h"
#include "Engine/Base/MainQueue.h"
#include "Engine/Net/HttpClient.h"
#include "Engine/Render/Texture.h"
#include "GameEngine/Ads/AdsManager.h"
#include "GameEngine/Ads/VESTRA.h"
#include "Platform/Engine/Net/LoopbackServer.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

namespace adstest {

// Puts a local HTTPS server, a fake host and fresh AdsManager and VESTRA instances around each
// test. A test sets the replies through members such as loginReply and imageBody, calls logIn(),
// and frames run until the transfers have ended; what the server received is then read from logins
// and images. Handlers run on the server's threads, so the lists and replies they share with the
// test are guarded by the mutex and the switches are atomic. The settings must be in place before
// the instances are first asked for.
class ServiceTest : public uitest::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        ASSERT_FALSE(testing_net::TestCertificate::get().cert.empty()) << "openssl could not make a certificate";
        eng::setLogSink([this](const std::string& line) {
            const std::lock_guard<std::mutex> lock(mutex);
            log.push_back(line);
        });
        auto fake = std::make_unique<FakeHost>();
        // The plain pointer is kept because ownership moves to HostRuntime below; it is good until
        // TearDown installs nullptr.
        host = fake.get();
        for (const char* name : {"showDialogAds", "startAIDLoading"})
            host->answer(name);
        host->answer("getPackageName", std::string("com.hollowfen.qorvane"));
        host->answer("getPackageVersion", std::string("1.4.2"));
        host->answer("getOSVersion", std::string("14"));
        host->answer("getModelName", std::string("Pixel 8 Pro"));
        // Looks into the set at each call, so a test may add packages after SetUp.
        host->methods["isAppInstalled"] = [this](const std::vector<HostValue>& args) {
            return HostValue(installed.count(std::get<std::string>(args.at(0))) > 0);
        };
        HostRuntime::install(std::move(fake));
        eng::FileUtils::instance().setWritablePath(dir.string());
        app.setOpenUrlHandler([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });

        server.routes().Post("/vestra/post/post_android.php",
                             [this](const httplib::Request& req, httplib::Response& res) {
                                 std::string body;
                                 int status;
                                 {
                                     // The lock ends before hold(). A handler waiting with it
                                     // would block the log sink, logged() and replyToLogin() in
                                     // the test.
                                     const std::lock_guard<std::mutex> lock(mutex);
                                     logins.push_back({req.body, req.get_header_value("Authorization"),
                                                       req.get_header_value("Content-Type")});
                                     body = loginReply;
                                     status = loginStatus;
                                 }
                                 if (holdReplies) server.hold();
                                 res.status = status;
                                 res.set_header("Connection", "close");
                                 if (cutReplies)
                                     cutShort(res, body, "application/json");
                                 else
                                     res.set_content(body, "application/json");
                             });
        // Serves the same picture for each name below /img/ and records the path, so tests can
        // check which address was asked for.
        server.routes().Get(R"(/img/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            std::string body;
            {
                const std::lock_guard<std::mutex> lock(mutex);
                images.push_back(req.path);
                body = imageBody;
            }
            res.set_header("Connection", "close");
            if (cutImages)
                cutShort(res, body, "image/png");
            else
                res.set_content(body, "image/png");
        });
        server.routes().Get("/ratio.json", [this](const httplib::Request&, httplib::Response& res) {
            res.set_header("Connection", "close");
            const std::string body = R"({"nend":30,"imobile":70})";
            if (cutReplies)
                cutShort(res, body, "application/json");
            else
                res.set_content(body, "application/json");
        });
        // The address exists only once the server has started, so the settings that carry it
        // follow; the routes are registered before.
        base = server.start();
        hostAndPort = base.substr(std::string("https://").size());
        setenv("QORVANE_VESTRA_HOST", hostAndPort.c_str(), 1);
        setenv("QORVANE_VESTRA_AUTH_PASSWORD", "Kx7pQ2mZ", 1);
        setenv("QORVANE_CA_FILE", testing_net::TestCertificate::get().cert.c_str(), 1);
        imageBody = pngOfWidth(1036, 600);
        // Instances left from earlier would keep working with what they were made with; the next
        // getInstance() starts afresh under the settings above.
        AdsManager::destroyInstance();
        VESTRA::destroyInstance();
    }
    void TearDown() override {
        // The server stops first, so that no handler touches the fixture while it is taken apart.
        // The instances go next, and then the main queue is emptied of work left by finished
        // transfers.
        server.stop();
        AdsManager::destroyInstance();
        VESTRA::destroyInstance();
        eng::MainQueue::drain();
        // Undoes a bound set by boundReplies(), as the client is shared by all tests in the
        // process.
        eng::HttpClient::instance().setOptions({});
        for (const char* name : {"QORVANE_VESTRA_HOST", "QORVANE_VESTRA_AUTH_PASSWORD", "QORVANE_CA_FILE"})
            unsetenv(name);
        HostRuntime::install(nullptr);
        // The sink refers to this fixture and must not outlive it.
        eng::setLogSink({});
        UITest::TearDown();
    }

    /// A PNG picture of that size: a warm panel with a lighter band, as a house ad might be.
    std::string pngOfWidth(int width, int height) {
        eng::Image image = eng::Image::filled(width, height, {0x1b, 0x17, 0x47, 255});
        // The band fills the middle third of the height and the middle eight tenths of the width:
        // for 1036 by 600, rows 200 to 399 and columns 103 to 931. The centre is therefore always
        // gold, which the drawing test relies on.
        for (int y = height / 3; y < height * 2 / 3; ++y)
            for (int x = width / 10; x < width * 9 / 10; ++x) {
                uint8_t* p = &image.pixels[(size_t(y) * width + x) * 4];
                p[0] = 0xff, p[1] = 0xbe, p[2] = 0x40;
            }
        // The picture goes through a scratch file, overwritten by each call and separate from the
        // stored houseads.png.
        const std::string path = (dir / "picture.png").string();
        EXPECT_TRUE(image.savePng(path));
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    /// A reply whose Content-Length promises twice the body: all of the body is sent, then the
    /// connection closes.
    static void cutShort(httplib::Response& res, const std::string& body, const char* type) {
        // The body is copied into the provider, which runs after the handler has returned and its
        // local string is gone. For 5000 bytes the header promises 10000; the second call returns
        // false and ends the transfer with 5000 missing.
        res.set_content_provider(body.size() * 2, type, [body](size_t offset, size_t, httplib::DataSink& sink) {
            if (offset > 0) return false;
            sink.write(body.data(), body.size());
            return true;
        });
    }
    /// Replies of at most `bytes` are taken from now on, as the client's bound.
    static void boundReplies(size_t bytes) {
        // Starts from the current options so that only the bound changes.
        eng::HttpOptions options = eng::HttpClient::instance().options();
        options.maxReplyBytes = bytes;
        eng::HttpClient::instance().setOptions(options);
    }
    void replyToLogin(const std::string& body, int status = 200) {
        const std::lock_guard<std::mutex> lock(mutex);
        loginReply = body;
        loginStatus = status;
    }
    /// Runs frames (the clock standing still) until `done` holds; the transfer takes real time.
    template <typename Done> void runFramesUntil(Done done) {
        // A limit in real time, as the test's clock does not move here. Running out of it is not
        // reported, so the caller has to check its condition again.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < limit) {
            frame(0);
            std::this_thread::yield();
        }
    }
    /// Logs in once and waits for the reply and everything it started (the image download).
    void logIn() {
        VESTRA::getInstance()->logIn();
        runFramesUntil([] { return !VESTRA::getInstance()->isRequestInFlight(); });
        // Turns a timeout into a failure, but leaves only this function: the calling test goes on.
        ASSERT_FALSE(VESTRA::getInstance()->isRequestInFlight());
        settleDownloads();
    }
    /// Runs frames until no download is under way and no picture is still decoding.
    void settleDownloads() {
        // Both must be zero at once: a picture that has arrived is no longer pending in the client
        // but may still be decoding in slices over several frames.
        runFramesUntil([] {
            return eng::HttpClient::instance().pending() == 0 && eng::TextureCache::instance().loadingInSlices() == 0;
        });
        // One more frame for work that the last finished step has put off.
        frame(0);
    }
    bool logged(const std::string& line) {
        const std::lock_guard<std::mutex> lock(mutex);
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    // The arguments are copied in the order of the calls, so index 0 is the earliest.
    std::vector<std::vector<HostValue>> hostCalls(const std::string& name) const {
        std::vector<std::vector<HostValue>> out;
        for (const auto& c : host->calls)
            if (c.name == name) out.push_back(c.args);
        return out;
    }

    struct Login {
        std::string body, authorization, contentType;
    };
    testing_net::LoopbackServer server;
    std::string base, hostAndPort;
    std::mutex mutex;
    std::vector<std::string> log;
    std::vector<Login> logins;
    std::vector<std::string> images;
    std::string loginReply = "{}";
    int loginStatus = 200;
    std::string imageBody;
    // Set by the test while server threads may be reading it, hence atomic; the same goes for the
    // two switches below.
    std::atomic<bool> holdReplies{false};
    std::atomic<bool> cutReplies{false}; // of the login and the ratio document
    std::atomic<bool> cutImages{false};
    FakeHost* host = nullptr;
    std::set<std::string> installed;
    std::vector<std::string> opened;
};

} // namespace adstest
