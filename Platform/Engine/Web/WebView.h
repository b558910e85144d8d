// A web view that fetches pages but renders none.
//
// loadURL() navigates the way a page view does: in a later frame it asks the should-start
// callback whether the address may load in place (the callback may refuse, and may start another
// load), checks the address against the view's address rule, fetches the page through the HTTP
// client, follows redirects (asking again, and checking again, for each new address), and reports
// the end through the finished or the failed callback. Scripts handed to
// evaluateJS() are recorded in order and never run. The view draws nothing; whoever shows it
// places it in the scene and keeps its size and visibility. Main thread only. Destroying the view
// drops every callback still due.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class HttpClient;

class WebView {
public:
    /// Answers whether `url` may load in this view; false leaves the view where it was.
    using ShouldStartLoading = std::function<bool(WebView& view, const std::string& url)>;
    using LoadEnded = std::function<void(WebView& view, const std::string& url)>;
    /// Answers whether the view may fetch `url` at all.
    using AddressRule = std::function<bool(const std::string& url)>;

    /// Loads through `client`, which must outlive the view (the engine's client by default).
    explicit WebView(HttpClient* client = nullptr);
    ~WebView();
    WebView(const WebView&) = delete;
    WebView& operator=(const WebView&) = delete;

    void setOnShouldStartLoading(ShouldStartLoading callback) { shouldStart_ = std::move(callback); }
    void setOnDidFinishLoading(LoadEnded callback) { didFinish_ = std::move(callback); }
    void setOnDidFailLoading(LoadEnded callback) { didFail_ = std::move(callback); }
    /// Every address that the should-start callback lets load, the first and each redirect, must
    /// also pass `rule`; one that does not is never fetched, and its load fails through the failed
    /// callback with one log line. No rule (the default) lets every address through.
    void setAddressRule(AddressRule rule) { rule_ = std::move(rule); }

    /// Starts navigating to `url`, replacing a load still under way.
    void loadURL(const std::string& url);
    /// Loads the current page again (nothing when no page has loaded).
    void reload();
    /// Abandons a load under way; none of its callbacks runs.
    void stopLoading();
    bool isLoading() const { return loading_; }

    /// The address of the page last loaded, after redirects ("" before the first).
    const std::string& url() const { return url_; }
    /// The body of the page last loaded.
    const std::string& content() const { return content_; }

    /// Records `script` for the current page; it is not run.
    void evaluateJS(const std::string& script) { scripts_.push_back(script); }
    /// Every script handed to evaluateJS(), in order.
    const std::vector<std::string>& evaluatedScripts() const { return scripts_; }

    /// The most redirects followed for one load before it fails.
    static constexpr int MAX_REDIRECTS = 10;

private:
    void navigate(const std::string& url, int redirects, int generation);

    HttpClient* client_;
    ShouldStartLoading shouldStart_;
    LoadEnded didFinish_;
    LoadEnded didFail_;
    AddressRule rule_;
    std::string url_;
    std::string content_;
    std::vector<std::string> scripts_;
    bool loading_ = false;
    int generation_ = 0;
    int requestId_ = 0;
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

} // namespace eng
