/*
 * Drives the HTTP client against a real TLS server on the loopback interface and checks how
 * replies, failures, limits and cancellations reach the caller. The fixture installs a virtual
 * clock, registers the routes and starts the server; most tests then go through exchange, which
 * sends a request and drains the main queue until the callback has run. Two kinds of time are at
 * work: transfers take real time, while the client's timeouts follow the virtual clock and pass
 * only when a test advances it.
 */
#include "Engine/Net/HttpClient.h"
#include "Engine/Base/Clock.h"
#include "Engine/Base/MainQueue.h"
#include "Platform/Engine/Net/LoopbackServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

namespace {

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The certificate path is emptied when openssl fails. A failed assertion here skips the
        // test body, but TearDown still runs, and stopping a server that never started only sets
        // its release flag.
        ASSERT_FALSE(testing_net::TestCertificate::get().cert.empty()) << "openssl could not make a certificate";
        eng::Clock::install(clock);
        auto& routes = server.routes();
        routes.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Reply", "yes");
            res.set_content("hello", "text/plain");
        });
        // Joins method, two headers and body with bars, so a single string comparison checks all
        // four.
        routes.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.method + "|" + req.get_header_value("Authorization") + "|" +
                                req.get_header_value("Content-Type") + "|" + req.body,
                            "text/plain");
        });
        routes.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        // 2 << 20 is 2097152 bytes, twice the bound set in the size test, and the length is
        // announced in the reply's headers.
        routes.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(2 << 20, 'b'), "application/octet-stream");
        });
        // The same 2097152 bytes in 32 chunks of 65536, with no length announced, so a client can
        // find the excess only by counting what arrives.
        routes.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
                const std::string chunk(64 << 10, 'c');
                if (offset >= (2u << 20))
                    sink.done();
                else
                    sink.write(chunk.data(), chunk.size());
                return true;
            });
        });
        routes.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
            // Promises more than it sends, then hangs up.
            res.set_content_provider(4096, "application/json", [](size_t offset, size_t, httplib::DataSink& sink) {
                // The first call sends 13 bytes; the second arrives with offset 13 and gives up,
                // leaving 4083 of the promised 4096 unsent.
                if (offset > 0) return false;
                const std::string part = R"({"USERID":42})";
                sink.write(part.data(), part.size());
                return true;
            });
        });
        routes.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Blocks the server's handler until release(), which stop() calls, so within a test
            // this route never answers.
            server.hold();
            res.set_content("late", "text/plain");
        });
        // The port is picked at start, so the base address is known only from here on.
        base = server.start();
    }
    void TearDown() override {
        // Stopping first releases a handler still waiting in hold(); without that, joining the
        // server's thread would wait for it forever.
        server.stop();
        eng::Clock::install(nullptr);
    }

    eng::HttpOptions trusted() const {
        eng::HttpOptions options;
        // The certificate is self-signed, so it serves as its own authority.
        options.caFile = testing_net::TestCertificate::get().cert;
        return options;
    }

    static eng::HttpRequest get(const std::string& url) {
        eng::HttpRequest request;
        request.url = url;
        return request;
    }

    // Runs frames until `done` holds; the loopback transfer itself takes real time.
    template <typename Done> static void runFramesUntil(Done done) {
        // The limit uses the real clock so that a hang ends after 20 seconds, and it leaves the
        // virtual clock alone so no client timeout is triggered by waiting. Reaching the limit is
        // not reported here; callers check their own condition afterwards.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < limit) {
            eng::MainQueue::drain();
            std::this_thread::yield();
        }
    }

    // Sends one request and returns its reply after running frames.
    std::optional<eng::HttpResponse> exchange(eng::HttpClient& client, eng::HttpRequest request) {
        std::optional<eng::HttpResponse> reply;
        client.send(std::move(request), [&](const eng::HttpResponse& r) { reply = r; });
        EXPECT_FALSE(reply) << "a reply must never arrive inside send";
        runFramesUntil([&] { return reply.has_value(); });
        // Empty if the wait ran out, which is why the tests assert the reply before reading it.
        return reply;
    }

    std::shared_ptr<eng::VirtualClock> clock = std::make_shared<eng::VirtualClock>();
    testing_net::LoopbackServer server;
    std::string base;
};

TEST_F(HttpClientTest, GetAndPostReachTheServerAndRepliesArriveInALaterFrame) {
    eng::HttpClient client(trusted());
    eng::HttpRequest hello = get(base + "/hello");
    hello.tag = "HELLO";
    const auto reply = exchange(client, hello);
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->succeeded) << reply->error;
    EXPECT_EQ(reply->code, 200);
    EXPECT_EQ(reply->body, "hello");
    // The server sends X-Reply and the lookup asks for x-reply, so the case of a header name must
    // not matter.
    EXPECT_EQ(reply->header("x-reply"), "yes");
    EXPECT_EQ(reply->tag, "HELLO");

    eng::HttpRequest post = get(base + "/echo");
    post.method = eng::HttpRequest::Method::Post;
    post.headers = {"Authorization: Basic YWRtaW46"};
    post.body = "pn=a&pv=1.0&json=1";
    const auto echoed = exchange(client, post);
    ASSERT_TRUE(echoed);
    // The request sets no Content-Type, so the form type expected here is what the client sends by
    // default with a body.
    EXPECT_EQ(echoed->body, "POST|Basic YWRtaW46|application/x-www-form-urlencoded|pn=a&pv=1.0&json=1");
    EXPECT_EQ(client.pending(), 0u);
}

TEST_F(HttpClientTest, ErrorStatusIsAFailureThatKeepsTheReply) {
    eng::HttpClient client(trusted());
    const auto reply = exchange(client, get(base + "/missing"));
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->succeeded);
    EXPECT_EQ(reply->code, 404);
    // An error status still delivers a complete reply, so its body is kept, unlike that of an
    // oversized or cut reply.
    EXPECT_EQ(reply->body, "not here");
    EXPECT_FALSE(reply->error.empty());
}

TEST_F(HttpClientTest, UntrustedCertificateOrOneForAnotherHostIsRefused) {
    const testing_net::TestCertificate& elsewhere = testing_net::TestCertificate::otherHost();
    ASSERT_FALSE(elsewhere.cert.empty()) << "openssl could not make a certificate";
    // A second server beside the fixture's own; its destructor stops it when the test ends.
    testing_net::LoopbackServer impostor(elsewhere);
    impostor.routes().Get(
        "/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
    eng::HttpOptions trustsImpostor;
    trustsImpostor.caFile = elsewhere.cert; // trusted, but it names elsewhere.test, not 127.0.0.1
    // The first case fails on trust, since the default options do not name the self-signed
    // certificate. The second passes trust and fails only on the host name, so each check is
    // proved separately.
    const struct {
        const char* certificate;
        std::string url;
        eng::HttpOptions options;
    } cases[] = {{"untrusted", base + "/hello", {}}, {"another host's", impostor.start() + "/hello", trustsImpostor}};
    for (const auto& c : cases) {
        eng::HttpClient client(c.options);
        const auto reply = exchange(client, get(c.url));
        ASSERT_TRUE(reply) << c.certificate;
        EXPECT_FALSE(reply->succeeded) << c.certificate;
        // The refusal comes during the handshake, before any status line, so the code stays 0.
        EXPECT_EQ(reply->code, 0) << c.certificate;
        EXPECT_TRUE(reply->body.empty()) << c.certificate;
        EXPECT_FALSE(reply->error.empty()) << c.certificate;
    }
}

TEST_F(HttpClientTest, ReplyLargerThanTheBoundIsRefused) {
    eng::HttpOptions options = trusted();
    // 1 << 20 is 1048576, the number the error text must quote.
    options.maxReplyBytes = 1 << 20;
    eng::HttpClient client(options);
    for (const char* path : {"/big", "/big-chunked"}) {
        const auto reply = exchange(client, get(base + path));
        ASSERT_TRUE(reply) << path;
        EXPECT_FALSE(reply->succeeded) << path;
        // An oversized reply is dropped whole, not shortened to the bound.
        EXPECT_TRUE(reply->body.empty()) << path;
        EXPECT_NE(reply->error.find("larger than 1048576 bytes"), std::string::npos) << reply->error;
    }
}

TEST_F(HttpClientTest, ReplyCutShortIsAFailureWithoutItsBody) {
    eng::HttpClient client(trusted());
    const auto reply = exchange(client, get(base + "/cut"));
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->succeeded);
    EXPECT_EQ(reply->code, 200) << "the status line said all was well";
    // The part that did arrive is valid JSON by itself, so a caller given it could take it for the
    // full answer.
    EXPECT_TRUE(reply->body.empty()) << reply->body;
    EXPECT_NE(reply->error.find("remaining"), std::string::npos) << reply->error;
}

TEST_F(HttpClientTest, SlowServerTimesOutOnTheEngineClockWithoutHoldingAFrame) {
    eng::HttpOptions options = trusted();
    options.totalTimeout = 30;
    eng::HttpClient client(options);
    std::optional<eng::HttpResponse> reply;
    client.send(get(base + "/slow"), [&](const eng::HttpResponse& r) { reply = r; });
    // The clock may move only once the request has reached the handler; otherwise the test would
    // not show a timeout while waiting for the answer.
    runFramesUntil([&] { return server.entered(); });
    ASSERT_TRUE(server.entered());
    // One second short of the limit of 30: draining returns at once with no reply, though the
    // handler is still blocked.
    clock->advance(29);
    eng::MainQueue::drain();
    EXPECT_FALSE(reply);
    // The total is now exactly 30, which already counts as timed out.
    clock->advance(1);
    eng::MainQueue::drain();
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->succeeded);
    EXPECT_NE(reply->error.find("timed out"), std::string::npos) << reply->error;
    EXPECT_EQ(client.pending(), 0u);
}

TEST_F(HttpClientTest, ServerThatNeverAnswersTheHandshakeTimesOutConnecting) {
    // A listening socket that nobody serves: TCP connects, the TLS handshake never ends.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroing the address leaves the port at 0, so the system picks a free one; getsockname reads
    // it back below.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The system completes TCP connections for a listening socket by itself, so connecting works
    // though accept is never called.
    ASSERT_EQ(::listen(listener, 4), 0);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);

    eng::HttpOptions options = trusted();
    options.connectTimeout = 5;
    eng::HttpClient client(options);
    std::optional<eng::HttpResponse> reply;
    client.send(get("https://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/"),
                [&](const eng::HttpResponse& r) { reply = r; });
    // Gives the connection some frames to get under way before any virtual time passes.
    for (int frame = 0; frame < 20; ++frame)
        eng::MainQueue::drain();
    // Just under the limit of 5 seconds; the further 0.1 below reaches it.
    clock->advance(4.9);
    eng::MainQueue::drain();
    EXPECT_FALSE(reply);
    clock->advance(0.1);
    eng::MainQueue::drain();
    ASSERT_TRUE(reply);
    EXPECT_NE(reply->error.find("connecting timed out"), std::string::npos) << reply->error;
    ::close(listener);
}

TEST_F(HttpClientTest, ReplyIsDroppedWhenItsOwnerHasGoneOrItWasCancelled) {
    eng::HttpClient client(trusted());
    int calls = 0;
    auto owner = std::make_shared<int>(1);
    client.send(get(base + "/hello"), owner, [&](const eng::HttpResponse&) { ++calls; });
    // This was the last reference, so the client must not keep the owner alive itself, and the
    // reply has nobody to go to.
    owner.reset();
    const int cancelled = client.send(get(base + "/hello"), [&](const eng::HttpResponse&) { ++calls; });
    client.cancel(cancelled);
    // Two requests whose first reply ends the other's owner, wherever that one is by then.
    std::shared_ptr<int> first = std::make_shared<int>(2), second = std::make_shared<int>(3);
    // Whichever reply comes first counts one call and resets the other request's owner, so the
    // total is 1 in either order.
    client.send(get(base + "/hello"), first, [&](const eng::HttpResponse&) { ++calls, second.reset(); });
    client.send(get(base + "/hello"), second, [&](const eng::HttpResponse&) { ++calls, first.reset(); });
    runFramesUntil([&] { return client.pending() == 0; });
    // One more drain gives a reply that was already queued the chance to run, which would show up
    // in the count.
    eng::MainQueue::drain();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(client.pending(), 0u);
}

TEST_F(HttpClientTest, UnconfiguredHostsOtherSchemesAndSplitHeadersFailAtOnce) {
    eng::HttpClient client(trusted());
    // The reserved .invalid domain must be recognised in capitals, with a trailing dot and with a
    // port. The last case carries a line break that would turn one header into two.
    const std::tuple<std::string, std::string, const char*> cases[] = {
        {"https://vestra.invalid/vestra/post/post_android.php", "", "no address"},
        {"https://VESTRA.INVALID.:8443/x", "", "no address"},
        {"file:///etc/passwd", "", "not an http"},
        {"ftp://127.0.0.1/x", "", "not an http"},
        {base + "/hello", "X-Name: a\r\nX-Injected: b", "line break"},
    };
    for (const auto& [url, header, reason] : cases) {
        eng::HttpRequest request = get(url);
        if (!header.empty()) request.headers.push_back(header);
        std::optional<eng::HttpResponse> reply;
        client.send(request, [&](const eng::HttpResponse& r) { reply = r; });
        EXPECT_FALSE(reply);
        // A single drain is enough, as nothing is sent; yet even these failures wait for it and do
        // not call back inside send.
        eng::MainQueue::drain();
        ASSERT_TRUE(reply) << url;
        EXPECT_FALSE(reply->succeeded);
        EXPECT_NE(reply->error.find(reason), std::string::npos) << reply->error;
    }
}

} // namespace
