// A real HTTPS server on the loopback interface, with a certificate made for it at test time.
#pragma once

#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <httplib.h>

#include "TempFolder.h"

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

namespace testing_net {

// Self-signed certificates, each made once per test program.
struct TestCertificate {
    std::string dir, cert, key;
    /// For 127.0.0.1 and localhost: the names the loopback server is reached by.
    static const TestCertificate& get() {
        static const TestCertificate made = make("", "localhost", "IP:127.0.0.1,DNS:localhost");
        return made;
    }
    /// For another host only: a client may trust it and must still refuse it on 127.0.0.1.
    static const TestCertificate& otherHost() {
        static const TestCertificate made = make("elsewhere-", "elsewhere.test", "DNS:elsewhere.test");
        return made;
    }

private:
    static TestCertificate make(const std::string& prefix, const std::string& name, const std::string& altNames) {
        TestCertificate c;
        static const test::TempFolder folder("qorvane-loopback-tls");
        c.dir = folder.path().string();
        c.cert = c.dir + "/" + prefix + "cert.pem";
        c.key = c.dir + "/" + prefix + "key.pem";
        const std::string command = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes"
                                    " -days 2 -subj /CN=" +
                                    name + " -addext subjectAltName=" + altNames + " -keyout '" + c.key + "' -out '" +
                                    c.cert + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) c.cert.clear();
        return c;
    }
};

class LoopbackServer {
public:
    explicit LoopbackServer(const TestCertificate& certificate = TestCertificate::get())
        : server_(certificate.cert.c_str(), certificate.key.c_str()) {}
    ~LoopbackServer() { stop(); }

    httplib::SSLServer& routes() { return server_; }

    /// Starts serving on a free port of 127.0.0.1 and returns the base address.
    std::string start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::yield();
        return "https://127.0.0.1:" + std::to_string(port_);
    }

    /// Lets every handler that waits in hold() finish.
    void release() {
        const std::lock_guard<std::mutex> lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    /// Called by a handler: marks it as entered and blocks until release().
    void hold() {
        entered_ = true;
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return released_; });
    }
    bool entered() const { return entered_; }

    void stop() {
        release();
        if (thread_.joinable()) {
            server_.stop();
            thread_.join();
        }
    }

private:
    httplib::SSLServer server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool released_ = false;
    std::atomic<bool> entered_{false};
};

} // namespace testing_net
