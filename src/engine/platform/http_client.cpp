/*
 * Runs HTTPS requests side by side on one curl multi handle without blocking the caller. Send
 * validates a request, fills a Transfer and adds its easy handle to the multi handle; Poll moves
 * the transfers forward, turns the finished ones into responses and then runs their callbacks. A
 * system registered with World owns the transfers and calls Poll from its frame step.
 */
#include "engine/platform/http_client.h"

#include <curl/curl.h>

#include <memory>

#include "engine/kernel/run_state.h"
#include "engine/kernel/world.h"

namespace engine {

namespace {

// Curl holds raw pointers into this object (the body, the error buffer and the object itself), so
// it must stay at one address until its easy handle is cleaned up. It has no destructor for the
// curl handles; HttpSystem::Free releases them.
struct Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;  // kept alive for the transfer
    std::string answer;
    bool tooLong = false;
    HttpClient::Done done;
    char errorText[CURL_ERROR_SIZE] = {};
};

// May run several times for one answer, so the limit is checked against the sum. With 65000 bytes
// held, a chunk of 536 reaches 65536 and is kept, while 537 ends the transfer.
size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->answer.size() + n > HttpClient::kMaxAnswerBytes) {
        t->tooLong = true;
        return 0;  // ends the transfer with a write error
    }
    t->answer.append(data, n);
    return n;
}

class HttpSystem : public System {
public:
    ~HttpSystem() override { Drop(); }
    void Frame() override { HttpClient::Poll(); }
    // A reset ends every request without an answer.
    void Reset() override { Drop(); }

    CURLM* Multi() {
        if (!multi_) {
            curl_global_init(CURL_GLOBAL_DEFAULT);
            multi_ = curl_multi_init();
        }
        return multi_;
    }
    void Drop() {
        for (auto& t : transfers) Free(*t);
        transfers.clear();
    }
    // The easy handle leaves the multi handle before it is cleaned up, and the header list goes
    // last because the easy handle refers to it. The pointers are nulled so that a second call
    // does nothing.
    void Free(Transfer& t) {
        if (multi_ && t.easy) curl_multi_remove_handle(multi_, t.easy);
        if (t.easy) curl_easy_cleanup(t.easy);
        if (t.headers) curl_slist_free_all(t.headers);
        t.easy = nullptr;
        t.headers = nullptr;
    }

    // Held by pointer so that growing the vector doesn't move a Transfer curl is using.
    std::vector<std::unique_ptr<Transfer>> transfers;
    std::string extraCa;

private:
    CURLM* multi_ = nullptr;
};

HttpSystem& Sys() {
    static HttpSystem s;
    static bool reg = false;
    if (!reg) {
        reg = true;
        World::AddSystem(&s);
    }
    return s;
}

// The system's own Reset drops the transfers but keeps the extra authority path; this hook clears
// it.
[[maybe_unused]] const int kReset = RunState::OnReset([] { Sys().extraCa.clear(); });

}  // namespace

bool HttpClient::IsSecureAddress(const std::string& url) {
    static const std::string scheme = "https://";
    if (url.size() <= scheme.size() || url.compare(0, scheme.size(), scheme) != 0) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    const char first = url[scheme.size()];
    return first != '/' && first != '?' && first != '#';
}

bool HttpClient::Send(const HttpRequest& request, Done done, std::string& error) {
    if (!IsSecureAddress(request.url)) {
        error = "only https:// addresses are sent: " + request.url;
        return false;
    }
    if (request.method != "GET" && request.method != "POST") {
        error = "unsupported method " + request.method;
        return false;
    }
    HttpSystem& sys = Sys();
    auto t = std::make_unique<Transfer>();
    t->easy = curl_easy_init();
    if (!t->easy) {
        error = "no transfer could be made";
        return false;
    }
    // Curl doesn't copy the data given as CURLOPT_POSTFIELDS, and the caller's request may be gone
    // by the time it is sent.
    t->body = request.body;
    t->done = std::move(done);
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    // Redirects are not followed: a 301 reaches the callback as a Success with status 301, being
    // below 400.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!sys.extraCa.empty()) {
        // CURLOPT_CAINFO replaces the default authority bundle, so the system's certificate folder
        // is named beside it to keep the usual authorities valid.
        curl_easy_setopt(e, CURLOPT_CAINFO, sys.extraCa.c_str());
        curl_easy_setopt(e, CURLOPT_CAPATH, "/etc/ssl/certs");
    }
    // Keeps curl from using signals for its time-outs.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Five seconds become 5000 ms. The connection limit is equal to the whole limit, so connecting
    // may use up all of it.
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds) * 1000L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.timeoutSeconds) * 1000L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    if (request.method == "POST") {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->body.c_str());
        // With an explicit size, a body containing NUL bytes is sent whole.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(t->body.size()));
    }
    for (const auto& [name, value] : request.headers)
        t->headers = curl_slist_append(t->headers, (name + ": " + value).c_str());
    // No "Expect: 100-continue" round trip for small bodies.
    t->headers = curl_slist_append(t->headers, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    // Nothing is sent yet; the transfer moves when Poll next runs. On failure the handles are
    // freed by hand, since destroying the Transfer wouldn't do it.
    if (curl_multi_add_handle(sys.Multi(), e) != CURLM_OK) {
        sys.Free(*t);
        error = "the transfer could not be started";
        return false;
    }
    sys.transfers.push_back(std::move(t));
    return true;
}

// A finished request is already out of this count when its callback runs.
std::size_t HttpClient::Pending() { return Sys().transfers.size(); }

void HttpClient::Poll() {
    HttpSystem& sys = Sys();
    if (sys.transfers.empty()) return;
    int running = 0;
    curl_multi_perform(sys.Multi(), &running);
    std::vector<std::pair<std::unique_ptr<Transfer>, HttpResponse>> finished;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(sys.Multi(), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        for (auto it = sys.transfers.begin(); it != sys.transfers.end(); ++it) {
            Transfer& t = **it;
            if (t.easy != msg->easy_handle) continue;
            HttpResponse r;
            // Read before Free, because removing the handle from the multi handle invalidates the
            // message.
            const CURLcode code = msg->data.result;
            curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
            // Tested before the curl code: the refusal in Collect also shows up as a write error,
            // which would hide the real reason.
            if (t.tooLong) {
                r.result = HttpResponse::Result::ConnectionError;
                r.error = "the answer is longer than " + std::to_string(HttpClient::kMaxAnswerBytes) + " bytes";
            } else if (code != CURLE_OK) {
                r.result = HttpResponse::Result::ConnectionError;
                r.error = t.errorText[0] ? t.errorText : curl_easy_strerror(code);
            } else if (r.status >= 400) {
                r.result = HttpResponse::Result::ProtocolError;
                r.error = "HTTP/1.1 " + std::to_string(r.status);
                r.text = std::move(t.answer);
            } else {
                r.result = HttpResponse::Result::Success;
                r.text = std::move(t.answer);
            }
            // t refers to the object on the heap, so it stays valid when the pointer to it moves
            // into finished. The callback stays in it for the last loop.
            sys.Free(t);
            finished.emplace_back(std::move(*it), std::move(r));
            sys.transfers.erase(it);
            break;
        }
    }
    // Answers go out after the bookkeeping, so a callback may start a new request.
    for (auto& [t, r] : finished)
        if (t->done) t->done(r);
}

// Affects requests sent from now on; running ones keep the setting they started with.
void HttpClient::SetExtraCaFile(const std::string& path) { Sys().extraCa = path; }

}  // namespace engine
