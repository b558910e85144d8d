// The hub's web views against real pages: the maker's HTTPS pages on loopback load, and neither a
// page nor a redirect takes a view to a plain address or to a host it does not trust.
#include "ServiceFixture.h"

namespace {

class WebPages : public adstest::ServiceTest {
protected:
    void SetUp() override {
        // A plain HTTP server, which no view may ever reach, on the trusted host and under another name.
        plain.Get(R"(/(.*))", [this](const httplib::Request&, httplib::Response& res) {
            ++plainHits;
            res.set_content("<html>plain</html>", "text/html");
        });
        const int port = plain.bind_to_any_port("127.0.0.1");
        plainThread = std::thread([this] { plain.listen_after_bind(); });
        while (!plain.is_running())
            std::this_thread::yield();
        plainTrusted = "http://127.0.0.1:" + std::to_string(port);
        plainElsewhere = "http://localhost:" + std::to_string(port);
        auto jump = [](const std::string& to) {
            return [to](const httplib::Request&, httplib::Response& res) {
                res.set_header("Connection", "close");
                res.status = 302;
                res.set_header("Location", to);
            };
        };
        server.routes().Get("/app/apps2.php", jump(plainElsewhere + "/apps.html"));
        server.routes().Get("/ad/android/house_top/", jump(plainTrusted + "/strip"));
        server.routes().Get("/ad/secure", jump("/page.html"));
        server.routes().Get("/ad/plain", jump(plainTrusted + "/ad"));
        server.routes().Get("/page.html", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Connection", "close");
            res.set_content("<html>maker</html>", "text/html");
        });
        ServiceTest::SetUp();
        setenv("QORVANE_MAKER_WEB_DOMAIN", hostAndPort.c_str(), 1);
        setenv("QORVANE_IMOBILE_WEBVIEW_HOSTS", "", 1);
    }
    void TearDown() override {
        ServiceTest::TearDown();
        plain.stop();
        plainThread.join();
        unsetenv("QORVANE_MAKER_WEB_DOMAIN");
        unsetenv("QORVANE_IMOBILE_WEBVIEW_HOSTS");
    }
    static bool loading(const WebViewNode* view) { return view && view->page().isLoading(); }
    /// Runs frames until no view of the hub loads any more.
    void settle() {
        runFramesUntil([] {
            AdsManager& ads = *AdsManager::getInstance();
            bool any = loading(ads.getMoreApp()) || loading(ads.getWebViewIcon());
            for (const auto& ad : ads.getWebViewAds())
                any = any || loading(ad->getWebView());
            return !any && eng::HttpClient::instance().pending() == 0;
        });
        frame(0);
    }
    size_t refusals() {
        const std::lock_guard<std::mutex> lock(mutex);
        return std::count_if(log.begin(), log.end(), [](const std::string& line) {
            return line.rfind("WebView: ", 0) == 0 &&
                   line.find("not loaded, the view does not trust") != std::string::npos;
        });
    }

    httplib::Server plain;
    std::thread plainThread;
    std::atomic<int> plainHits{0};
    std::string plainTrusted, plainElsewhere;
};

TEST_F(WebPages, OnlyTrustedHttpsAddressesLoadRedirectsIncluded) {
    AdsManager& ads = *AdsManager::getInstance(); // the more-apps page and the icon strip start loading
    struct Case {
        std::string address, finished, failed;
    };
    const std::vector<Case> cases = {
        {base + "/ad/secure", base + "/page.html", ""},           // the maker's redirect to its own page
        {base + "/ad/plain", "", plainTrusted + "/ad"},           // a redirect to plain http on the host
        {plainTrusted + "/direct", "", plainTrusted + "/direct"}, // plain http on the trusted host
    };
    for (size_t i = 0; i < cases.size(); ++i)
        ads.createWebViewAds(int(i), cases[i].address, {300, 250}, {320, 512});
    settle();

    EXPECT_EQ(plainHits, 0) << "no plain address is ever fetched";
    EXPECT_EQ(refusals(), 4u) << "one line for each refused address";
    EXPECT_TRUE(ads.getMoreApp()->page().url().empty()) << "its redirect to another host did not load";
    EXPECT_TRUE(logged("WebView: " + plainElsewhere + "/apps.html not loaded, the view does not trust that address"));
    EXPECT_TRUE(logged("AdsManager: webViewIconDidFailLoad " + plainTrusted + "/strip"));
    EXPECT_TRUE(ads.getWebViewIcon()->page().url().empty());
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const WebViewNode& view = *ads.getWebViewAds()[i]->getWebView();
        EXPECT_EQ(view.page().url(), c.finished) << c.address;
        if (!c.finished.empty()) {
            EXPECT_EQ(view.page().content(), "<html>maker</html>");
            EXPECT_TRUE(logged("AdsWebView: webViewAdsDidFinishLoad " + c.finished)) << c.address;
        }
        if (!c.failed.empty()) {
            EXPECT_FALSE(logged("AdsWebView: webViewAdsDidFailLoad " + c.failed)) << "the refusal's one line says it";
        }
    }
    // A refused address is not asked for again, however long the views live.
    for (int second = 0; second < 95; ++second)
        frame(1.0);
    settle();
    EXPECT_EQ(refusals(), 4u);
    EXPECT_EQ(plainHits, 0);
}

} // namespace
