/*
 * Runs HTTP transfers on libcurl's multi interface, driven by a pump on the main queue. start()
 * gives a request its id, checks it, sets up an easy handle and stores the transfer; poll() moves
 * the stored transfers along, picks up finished ones and applies timeouts and owner checks.
 * Replies and errors alike pass through deliver(), which posts the callback to the main queue. An
 * id is therefore first in transfers and then in delivering, and cancel() has to look in both.
 */
#include "Engine/Net/HttpClient.h"

#include "Engine/Base/Clock.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/MainQueue.h"
#include "Engine/Net/Url.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <strings.h>

namespace eng {

namespace {

void initCurlOnce() {
    // The static makes curl_global_init run on the first call alone, so each new client can call
    // this.
    static const bool done = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)done;
}

std::string lower(std::string text) {
    // The unsigned char parameter matters: tolower is undefined for the negative values a plain
    // char may hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool isUnconfiguredHost(const std::string& host) {
    // "invalid" is a reserved top-level domain that does not resolve, so start() can refuse such a
    // host without a lookup.
    return Url::hostIsWithin(host, "invalid");
}

} // namespace

std::string HttpResponse::header(const std::string& name) const {
    // HTTP header names ignore case. Of repeated headers the first is returned, and a missing
    // header looks the same as one with an empty value.
    for (const auto& [key, value] : headers)
        if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
    return "";
}

struct HttpClient::Impl {
    // libcurl keeps raw pointers to this object and its error buffer. It lives behind a
    // unique_ptr, so handing it from function to function leaves its address unchanged.
    struct Transfer {
        int id = 0;
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        Callback callback;
        std::weak_ptr<const void> owner;
        // Needed because an empty weak_ptr also reports expired; without the flag a request sent
        // with no owner would look abandoned.
        bool hasOwner = false;
        HttpResponse response;
        double started = 0;
        bool connected = false;
        bool tooLarge = false;
        // The limits and caFile are copied from the options at the start, so setOptions() affects
        // later requests and not those already running.
        size_t maxBytes = 0;
        double connectTimeout = 0;
        double totalTimeout = 0;
        std::string caFile;
        char errorBuffer[CURL_ERROR_SIZE] = {};

        ~Transfer() {
            // The easy handle goes first, as it still refers to the header list and the error
            // buffer.
            if (easy) curl_easy_cleanup(easy);
            curl_slist_free_all(headers);
        }
        bool ownerGone() const { return hasOwner && owner.expired(); }
    };

    HttpOptions options;
    CURLM* multi = nullptr;
    std::map<int, std::unique_ptr<Transfer>> transfers;
    // Replies handed to the main queue but not yet delivered; cancel() can still drop them.
    std::map<int, bool> delivering;
    // Posted replies hold a weak reference to this, which expires with the client and tells them
    // not to touch it.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    int nextId = 1;
    int pumpId = 0;

    static size_t onBody(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        // The chunk that would pass the limit is dropped whole, and returning 0 makes libcurl
        // abort. With a limit of 1000 and 900 bytes held, a chunk of 100 fits and one of 101 does
        // not. The flag lets finished() name the real reason instead of a write error.
        if (t->response.body.size() + bytes > t->maxBytes) {
            t->tooLarge = true;
            return 0;
        }
        t->response.body.append(data, bytes);
        return bytes;
    }

    // libcurl calls this once per header line. "Content-Type: text/html" is stored as the name
    // "Content-Type" and the value "text/html"; the blank line that ends the headers has no colon
    // and is ignored.
    static size_t onHeader(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        std::string line(data, bytes);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        if (line.rfind("HTTP/", 0) == 0) {
            // A new status line: headers of an interim reply do not count.
            t->response.headers.clear();
        } else if (const size_t colon = line.find(':'); colon != std::string::npos) {
            size_t start = colon + 1;
            while (start < line.size() && (line[start] == ' ' || line[start] == '\t'))
                ++start;
            t->response.headers.emplace_back(line.substr(0, colon), line.substr(start));
        }
        // The untrimmed length, because a different count would make libcurl abort the transfer.
        return bytes;
    }

    // Called once a connection is ready and before the request goes out, so from here on the total
    // timeout alone applies.
    static int onConnected(void* user, char*, char*, int, int) {
        static_cast<Transfer*>(user)->connected = true;
        return CURL_PREREQFUNC_OK;
    }

    // Adds the extra authorities to the ones the TLS library already trusts.
    static CURLcode onTlsContext(CURL*, void* context, void* user) {
        const auto* t = static_cast<const Transfer*>(user);
        if (t->caFile.empty()) return CURLE_OK;
        X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(context));
        const int loaded = X509_STORE_load_locations(store, t->caFile.c_str(), nullptr);
        // Empties the TLS library's error queue, so that an entry left by the loading is not taken
        // for a failure of a later TLS call.
        ERR_clear_error();
        if (loaded != 1) {
            logf("HttpClient: cannot read the certificate authorities in %s", t->caFile.c_str());
            return CURLE_SSL_CACERT_BADFILE;
        }
        return CURLE_OK;
    }

    // Hands the reply to the main queue; it is delivered unless cancelled or its owner has gone.
    void deliver(std::unique_ptr<Transfer> t) {
        // The owner is checked here and again on delivery, since it may go away while the reply
        // waits in the queue.
        if (t->ownerGone()) return;
        const int id = t->id;
        delivering[id] = true;
        auto callback = std::move(t->callback);
        auto owner = t->owner;
        const bool hasOwner = t->hasOwner;
        auto response = std::make_shared<HttpResponse>(std::move(t->response));
        std::weak_ptr<bool> client = alive;
        MainQueue::post([this, client, id, callback = std::move(callback), owner, hasOwner, response] {
            // Has to come first: once the client is destroyed, this is dangling and delivering
            // must not be read.
            if (client.expired()) return;
            const auto it = delivering.find(id);
            if (it == delivering.end()) return;
            // Erased before the callback runs, so pending() no longer counts the reply while it is
            // being handled.
            delivering.erase(it);
            if (hasOwner && owner.expired()) return;
            if (callback) callback(*response);
        });
    }

    // A transfer that broke off hands over none of what arrived: part of a reply is no reply.
    void fail(std::unique_ptr<Transfer> t, const std::string& error) {
        t->response.succeeded = false;
        // Only the body is dropped; a status code and headers that already arrived stay in the
        // response.
        t->response.body.clear();
        t->response.error = error;
        deliver(std::move(t));
    }

    int start(HttpRequest request, std::unique_ptr<Transfer> t);

    // Hands the transfer to the caller, or null for an unknown id. The handle leaves the multi
    // handle here, before the Transfer's destructor can clean it up.
    std::unique_ptr<Transfer> detach(int id) {
        const auto it = transfers.find(id);
        if (it == transfers.end()) return nullptr;
        std::unique_ptr<Transfer> t = std::move(it->second);
        transfers.erase(it);
        curl_multi_remove_handle(multi, t->easy);
        return t;
    }

    void finished(Transfer& done, CURLcode result) {
        std::unique_ptr<Transfer> t = detach(done.id);
        if (!t) return;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &t->response.code);
        // The limit can be hit in two ways: libcurl refuses a size the server announces, and
        // onBody() stops a reply that grows past it.
        if (t->tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
            // The reason is made before the transfer is handed over: the order in which a
            // call's arguments are evaluated is unspecified.
            std::string reason = "the reply is larger than " + std::to_string(t->maxBytes) + " bytes";
            fail(std::move(t), reason);
            return;
        }
        if (result != CURLE_OK) {
            // libcurl may leave the buffer empty, in which case its general text for the code is
            // used.
            const std::string detail = t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(result);
            fail(std::move(t), detail);
            return;
        }
        // Only a reply that arrived whole may send anyone elsewhere.
        char* redirect = nullptr;
        // The string belongs to the easy handle, so it is copied before the transfer is handed
        // over.
        if (curl_easy_getinfo(t->easy, CURLINFO_REDIRECT_URL, &redirect) == CURLE_OK && redirect)
            t->response.redirectUrl = redirect;
        const long code = t->response.code;
        // A redirect is not a success: a 302 gives the error "HTTP status 302", with redirectUrl
        // set if the server named a target.
        t->response.succeeded = code >= 200 && code < 300;
        if (!t->response.succeeded) t->response.error = "HTTP status " + std::to_string(code);
        deliver(std::move(t));
    }
};

HttpClient& HttpClient::instance() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient(HttpOptions options) : impl_(std::make_unique<Impl>()) {
    initCurlOnce();
    impl_->options = std::move(options);
    impl_->multi = curl_multi_init();
    impl_->pumpId = MainQueue::addPump([this] { poll(); });
}

HttpClient::~HttpClient() {
    // The pump goes first so that poll() cannot run on a client being torn down. The easy handles
    // then leave the multi handle before either is cleaned up. Callbacks of unfinished requests
    // are not called.
    MainQueue::removePump(impl_->pumpId);
    for (auto& entry : impl_->transfers)
        curl_multi_remove_handle(impl_->multi, entry.second->easy);
    impl_->transfers.clear();
    curl_multi_cleanup(impl_->multi);
}

void HttpClient::setOptions(const HttpOptions& options) {
    impl_->options = options;
}

const HttpOptions& HttpClient::options() const {
    return impl_->options;
}

int HttpClient::send(HttpRequest request, Callback callback) {
    auto t = std::make_unique<Impl::Transfer>();
    t->callback = std::move(callback);
    return impl_->start(std::move(request), std::move(t));
}

int HttpClient::send(HttpRequest request, std::weak_ptr<const void> owner, Callback callback) {
    auto t = std::make_unique<Impl::Transfer>();
    t->callback = std::move(callback);
    t->owner = std::move(owner);
    t->hasOwner = true;
    return impl_->start(std::move(request), std::move(t));
}

// Returns an id even when the request is refused; the refusal then arrives through the callback
// like any other failure.
int HttpClient::Impl::start(HttpRequest request, std::unique_ptr<Transfer> t) {
    Impl& impl = *this;
    t->id = impl.nextId++;
    t->response.tag = request.tag;
    t->response.url = request.url;
    t->maxBytes = impl.options.maxReplyBytes;
    t->caFile = impl.options.caFile;
    t->connectTimeout = impl.options.connectTimeout;
    t->totalTimeout = impl.options.totalTimeout;
    t->started = Clock::current().monotonicSeconds();
    const int id = t->id;

    const std::string scheme = lower(request.url.substr(0, request.url.find(':')));
    const std::string host = Url::host(request.url);
    if ((scheme != "http" && scheme != "https") || host.empty()) {
        impl.fail(std::move(t), "not an http or https address");
        return id;
    }
    if (isUnconfiguredHost(host)) {
        impl.fail(std::move(t), "no address is configured for " + host);
        return id;
    }
    for (const auto& line : request.headers) {
        // A line break inside a header would split it into two lines of the request.
        if (line.find_first_of("\r\n") != std::string::npos) {
            impl.fail(std::move(t), "a request header holds a line break");
            return id;
        }
    }

    CURL* easy = curl_easy_init();
    t->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are reported through redirectUrl and left to the caller.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals, which act on the whole process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &Impl::onTlsContext);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, t.get());
    // The extra authorities differ between clients, so a shared cache of trusted ones must not serve.
    curl_easy_setopt(easy, CURLOPT_CA_CACHE_TIMEOUT, 0L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Impl::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &Impl::onConnected);
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, t.get());
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(impl.options.maxReplyBytes));
    if (request.method == HttpRequest::Method::Post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // The size must be set before the body is copied; otherwise libcurl measures the body as a
        // C string and stops at the first zero byte. The copy is needed because request dies when
        // this function returns.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.data());
        // Send the body at once rather than wait for the server to invite it.
        t->headers = curl_slist_append(t->headers, "Expect:");
    }
    for (const auto& line : request.headers)
        t->headers = curl_slist_append(t->headers, line.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headers);

    if (curl_multi_add_handle(impl.multi, easy) != CURLM_OK) {
        impl.fail(std::move(t), "the request could not be started");
        return id;
    }
    impl.transfers.emplace(id, std::move(t));
    return id;
}

void HttpClient::cancel(int id) {
    // The detached transfer is destroyed at once, which closes its handle. An unknown or already
    // delivered id changes nothing.
    impl_->detach(id);
    impl_->delivering.erase(id);
}

void HttpClient::poll() {
    Impl& impl = *impl_;
    if (impl.transfers.empty()) return;
    int running = 0;
    curl_multi_perform(impl.multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(impl.multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        Impl::Transfer* t = nullptr;
        for (auto& entry : impl.transfers)
            if (entry.second->easy == message->easy_handle) t = entry.second.get();
        // The result is passed by value, as the message becomes invalid once finished() removes
        // the handle.
        if (t) impl.finished(*t, message->data.result);
    }
    const double now = Clock::current().monotonicSeconds();
    // The ids are copied because the loop below removes entries from transfers.
    std::vector<int> ids;
    for (const auto& entry : impl.transfers)
        ids.push_back(entry.first);
    for (const int id : ids) {
        Impl::Transfer& t = *impl.transfers.at(id);
        const double elapsed = now - t.started;
        if (t.ownerGone())
            impl.detach(id);
        else if (!t.connected && elapsed >= t.connectTimeout)
            impl.fail(impl.detach(id), "connecting timed out");
        else if (elapsed >= t.totalTimeout)
            impl.fail(impl.detach(id), "the transfer timed out");
    }
}

size_t HttpClient::pending() const {
    // A reply waiting in the main queue still counts until it is delivered or cancelled.
    return impl_->transfers.size() + impl_->delivering.size();
}

} // namespace eng
