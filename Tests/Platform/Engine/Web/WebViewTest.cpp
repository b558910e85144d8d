/*
 * Runs WebView against a local HTTP server and checks which addresses it asks about, fetches,
 * finishes or fails. loadURL() leaves its work to later frames, so a test starts a load, calls
 * settle() to drain the main queue until view and client are idle, and then compares the recorded
 * lists. The should-start callback sees each address first, redirects included, and refuses those
 * containing "_OK"; a refusal ends the load without a failure. The served counter shows whether
 * the page was really requested.
 */
#include "Engine/Web/WebView.h"
#include "Engine/Base/Clock.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/MainQueue.h"
#include "Engine/Net/HttpClient.h"
#include "Platform/Engine/Net/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

class WebViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(testing_net::TestCertificate::get().cert.empty());
        eng::Clock::install(std::make_shared<eng::VirtualClock>());
        auto& routes = server.routes();
        routes.Get("/page.html", [this](const httplib::Request&, httplib::Response& res) {
            ++served;
            res.set_content("<html>page</html>", "text/html");
        });
        routes.Get("/ads/jump", [](const httplib::Request&, httplib::Response& res) {
            // Relative to /ads/jump, the Location below resolves to /page.html.
            res.status = 302;
            res.set_header("Location", "../page.html");
        });
        routes.Get("/reward", [](const httplib::Request&, httplib::Response& res) {
            res.status = 302;
            res.set_header("Location", "/result_OK?x=1");
        });
        routes.Get("/cut-jump", [](const httplib::Request&, httplib::Response& res) {
            res.status = 302;
            res.set_header("Location", "/page.html");
            // Promises a body that never comes: the redirect did not arrive whole.
            res.set_content_provider(64, "text/html", [](size_t offset, size_t, httplib::DataSink& sink) {
                // The first call sends 6 of the 64 promised bytes; the next one, at offset 6,
                // returns false and ends the transfer short.
                if (offset > 0) return false;
                sink.write("<html>", 6);
                return true;
            });
        });
        routes.Get("/big-jump", [](const httplib::Request&, httplib::Response& res) {
            res.status = 302;
            res.set_header("Location", "/page.html");
            // Larger than the client takes, and of no length given beforehand: the transfer breaks
            // off in the body, after the redirect's headers have arrived.
            res.set_chunked_content_provider("text/html", [](size_t offset, httplib::DataSink& sink) {
                const std::string chunk(1024, 'x');
                sink.write(chunk.data(), chunk.size());
                // Ends after 16 chunks, 16384 bytes, four times what the client accepts.
                if (offset + chunk.size() >= BOUND * 4) sink.done();
                return true;
            });
        });
        // Points at itself, so the view's own limit on redirects has to end the load.
        routes.Get("/loop", [](const httplib::Request&, httplib::Response& res) {
            res.status = 301;
            res.set_header("Location", "/loop");
        });
        base = server.start();
        eng::HttpOptions options;
        options.caFile = testing_net::TestCertificate::get().cert;
        options.maxReplyBytes = BOUND;
        client = std::make_unique<eng::HttpClient>(options);
        // The view gets a plain pointer to the client, so the client is made first and, in
        // TearDown, destroyed last.
        view = std::make_unique<eng::WebView>(client.get());
        // Records the address before deciding, so asked also holds the refused ones.
        view->setOnShouldStartLoading([this](eng::WebView&, const std::string& url) {
            asked.push_back(url);
            return url.find("_OK") == std::string::npos;
        });
        view->setOnDidFinishLoading([this](eng::WebView&, const std::string& url) { finished.push_back(url); });
        view->setOnDidFailLoading([this](eng::WebView&, const std::string& url) { failed.push_back(url); });
    }
    static constexpr size_t BOUND = 4096; // bytes of a reply
    void TearDown() override {
        view.reset();
        client.reset();
        server.stop();
        eng::Clock::install(nullptr);
    }

    // Runs frames until the view has nothing left under way.
    void settle() {
        // Real time, whatever clock SetUp installed. Running out of it is no failure in itself;
        // the checks after settle() then fail.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Drains before the first check, so that work queued by loadURL() gets to run. The view
        // may already be gone, in which case the client's requests alone are waited for.
        do {
            eng::MainQueue::drain();
            std::this_thread::yield();
        } while (((view && view->isLoading()) || client->pending() > 0) && std::chrono::steady_clock::now() < limit);
        // Delivers what was queued between the last drain and the end of the loop.
        eng::MainQueue::drain();
    }

    testing_net::LoopbackServer server;
    std::string base;
    std::unique_ptr<eng::HttpClient> client;
    std::unique_ptr<eng::WebView> view;
    std::vector<std::string> asked, finished, failed;
    // Atomic because the server's handlers run on other threads than the test.
    std::atomic<int> served{0};
};

TEST_F(WebViewTest, AllowedPageLoadsAndFinishesInALaterFrame) {
    view->loadURL(base + "/page.html");
    EXPECT_TRUE(asked.empty()) << "the should-start callback runs in a later frame";
    settle();
    EXPECT_EQ(asked, std::vector<std::string>{base + "/page.html"});
    EXPECT_EQ(finished, std::vector<std::string>{base + "/page.html"});
    EXPECT_TRUE(failed.empty());
    EXPECT_EQ(view->url(), base + "/page.html");
    EXPECT_EQ(view->content(), "<html>page</html>");
}

TEST_F(WebViewTest, RedirectsAreAskedForAndMayBeRefused) {
    view->loadURL(base + "/ads/jump");
    settle();
    EXPECT_EQ(asked, (std::vector<std::string>{base + "/ads/jump", base + "/page.html"}));
    EXPECT_EQ(finished, std::vector<std::string>{base + "/page.html"});

    // Emptied so that the second load is judged by itself.
    asked.clear();
    finished.clear();
    view->loadURL(base + "/reward");
    settle();
    EXPECT_EQ(asked, (std::vector<std::string>{base + "/reward", base + "/result_OK?x=1"}));
    EXPECT_TRUE(finished.empty());
    EXPECT_TRUE(failed.empty());
    // A refused redirect leaves the address of the last page that loaded.
    EXPECT_EQ(view->url(), base + "/page.html");
}

TEST_F(WebViewTest, RefusedAddressIsNeverFetched) {
    // The query is not part of the route, so the server would answer this; a count of 0 proves the
    // refusal came before any request.
    view->loadURL(base + "/page.html?_OK");
    settle();
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(served, 0);
    EXPECT_TRUE(finished.empty());
    EXPECT_TRUE(failed.empty());
    EXPECT_FALSE(view->isLoading());
}

TEST_F(WebViewTest, AnAddressOutsideTheRuleIsNeverFetchedAndFailsTheLoad) {
    std::vector<std::string> logged;
    // The sink refers to a local vector, so it is replaced below before the vector goes out of
    // scope.
    eng::setLogSink([&](const std::string& line) { logged.push_back(line); });
    view->setAddressRule([](const std::string& url) { return url.find("/page.html") == std::string::npos; });
    view->loadURL(base + "/ads/jump"); // allowed, but its redirect is not
    settle();
    view->loadURL(base + "/page.html");
    settle();
    eng::setLogSink({});
    // The callback is asked even about addresses the rule turns down: the jump, its target, then
    // the page itself. Unlike a refusal by the callback, each rejection by the rule counts as a
    // failed load and logs a line.
    EXPECT_EQ(asked, (std::vector<std::string>{base + "/ads/jump", base + "/page.html", base + "/page.html"}));
    EXPECT_EQ(failed, (std::vector<std::string>{base + "/page.html", base + "/page.html"}));
    EXPECT_TRUE(finished.empty());
    EXPECT_EQ(served, 0);
    EXPECT_EQ(logged, std::vector<std::string>(2, "WebView: " + base +
                                                      "/page.html not loaded, the view does not trust "
                                                      "that address"));
    EXPECT_FALSE(view->isLoading());
}

TEST_F(WebViewTest, PagesThatCannotLoadReportFailure) {
    // A redirect is followed only from a transfer that arrived whole.
    const std::string urls[] = {base + "/nothing-here", base + "/loop", "https://maker.invalid/apps.html",
                                base + "/cut-jump", base + "/big-jump"};
    for (const auto& url : urls) {
        view->loadURL(url);
        settle();
    }
    EXPECT_EQ(failed, std::vector<std::string>(std::begin(urls), std::end(urls)));
    EXPECT_TRUE(finished.empty());
    // Each of the five addresses is asked about once, and /loop once more for each redirect
    // followed. The two broken redirects add nothing, as their targets are not asked about.
    EXPECT_EQ(asked.size(), 5u + eng::WebView::MAX_REDIRECTS);
    EXPECT_EQ(served, 0);
}

TEST_F(WebViewTest, ScriptsAreRecordedAndNeverRun) {
    // Replaces the fixture's callback, so finished stays empty here; the script is handed over
    // from inside the callback.
    view->setOnDidFinishLoading([](eng::WebView& v, const std::string&) {
        v.evaluateJS("javascript:(function() { document.body.style.zoom = 2; })()");
    });
    view->evaluateJS("window.location = 'x_OK'");
    view->loadURL(base + "/page.html");
    settle();
    ASSERT_EQ(view->evaluatedScripts().size(), 2u);
    EXPECT_EQ(view->evaluatedScripts()[0], "window.location = 'x_OK'");
    // Had the first script run, its new location would have been asked about too.
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(view->content(), "<html>page</html>");
}

TEST_F(WebViewTest, ANewLoadReplacesTheOldAndADestroyedViewGetsNoCallbacks) {
    view->loadURL(base + "/loop");
    view->loadURL(base + "/page.html");
    settle();
    // The second call comes before any drain, so the first address is dropped without being asked
    // about.
    EXPECT_EQ(asked, std::vector<std::string>{base + "/page.html"});
    EXPECT_EQ(finished.size(), 1u);

    view->loadURL(base + "/page.html");
    // One drain lets the load begin, so the view is destroyed with work under way; the count below
    // must stay at 1.
    eng::MainQueue::drain();
    view.reset();
    settle();
    EXPECT_EQ(finished.size(), 1u);
    EXPECT_EQ(client->pending(), 0u);
}

} // namespace
