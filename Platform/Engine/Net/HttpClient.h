// HTTP and HTTPS requests that never block a frame.
//
// send() starts a transfer and returns at once; the client polls its transfers once a frame (it
// registers itself as a pump of the main queue), and each reply reaches its callback on the main
// thread in a later frame, never from inside send(). TLS certificates and host names are always
// verified. Every transfer is bounded in connect time, total time (both measured on the engine's
// clock) and reply size. A request whose owner has gone, or that was cancelled, is dropped without
// a callback. A host ending in ".invalid" fails at once, without a lookup: an address that was never
// configured sends nothing anywhere.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eng {

struct HttpRequest {
    enum class Method { Get, Post };
    Method method = Method::Get;
    /// An http or https address; other schemes are refused.
    std::string url;
    /// Extra request headers, each "Name: value"; one holding a line break fails the request.
    std::vector<std::string> headers;
    /// The body of a POST, sent byte for byte (a form body unless a Content-Type header says otherwise).
    std::string body;
    /// The caller's label, handed back in the response.
    std::string tag;
};

struct HttpResponse {
    /// True when the reply arrived whole with a 2xx status: the one test of whether a reply can
    /// be used, since a transfer cut short or over the bound may still have had a 200 status line.
    bool succeeded = false;
    /// The HTTP status code, or 0 when no reply arrived.
    long code = 0;
    /// The reply body; empty when the transfer failed before the whole reply arrived.
    std::string body;
    /// Reply headers in order of arrival, names as the server sent them.
    std::vector<std::pair<std::string, std::string>> headers;
    /// Why the request failed ("" when it succeeded).
    std::string error;
    std::string tag;
    std::string url;
    /// For a redirect (3xx with a Location) whose transfer arrived whole, the full address it
    /// points to; otherwise "", for a transfer that broke off too.
    std::string redirectUrl;

    /// The first reply header called `name` (case-insensitive), or "".
    std::string header(const std::string& name) const;
};

struct HttpOptions {
    /// A PEM bundle of certificate authorities trusted in addition to the system's ("" for none).
    std::string caFile;
    /// Seconds allowed to connect, TLS handshake included.
    double connectTimeout = 10;
    /// Seconds allowed for the whole transfer.
    double totalTimeout = 30;
    /// The largest reply body accepted, in bytes; a longer reply is aborted and fails.
    size_t maxReplyBytes = 8 * 1024 * 1024;
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    /// The process-wide client that the game uses.
    static HttpClient& instance();

    explicit HttpClient(HttpOptions options = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Options for the requests sent from now on.
    void setOptions(const HttpOptions& options);
    const HttpOptions& options() const;

    /// Starts `request`; `callback` gets the reply in a later frame. Returns an id for cancel().
    int send(HttpRequest request, Callback callback);
    /// The same, but the reply is dropped (and the transfer stopped) once `owner` has expired.
    int send(HttpRequest request, std::weak_ptr<const void> owner, Callback callback);
    /// Stops a request; its callback never runs. Unknown or finished ids are ignored.
    void cancel(int id);

    /// Moves every transfer on without waiting and hands finished replies to the main queue.
    /// Called once a frame by the main queue's pump; returns at once.
    void poll();
    /// The number of requests whose reply has not yet been handed over.
    size_t pending() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace eng
