#pragma once
// HTTPS requests for the game's services (the version check, the remote configuration).
//
// Requests run on libcurl's multi interface, which the frame loop polls once per frame (a system of
// World::Frame): nothing blocks the frame and no thread is started, so every answer is delivered on
// the main thread, from the frame. Only https:// addresses are sent; the peer's certificate and host
// name are always checked (against the system's authorities, plus one extra authority file a test
// may name). Each request has its own time-out; an answer over 64 KiB is refused.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct HttpRequest {
    std::string method = "GET";  // "GET" or "POST"
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    int timeoutSeconds = 5;  // the whole exchange, connection included
};

struct HttpResponse {
    enum class Result {
        Success,         // an answer with a status below 400
        ConnectionError, // no connection, time-out, a refused certificate, an answer too long
        ProtocolError,   // an answer with an error status (400 and above)
    };
    Result result = Result::ConnectionError;
    long status = 0;
    std::string text;   // the answer's body
    std::string error;  // what went wrong, for the log
};

class HttpClient {
public:
    using Done = std::function<void(const HttpResponse&)>;
    static constexpr std::size_t kMaxAnswerBytes = 64 * 1024;

    // Starts a request; `done` runs once, from a later frame. False (with `error` set, `done` never
    // called) when the address is not https:// or the request cannot be prepared.
    static bool Send(const HttpRequest& request, Done done, std::string& error);
    // Whether an address may be sent at all: https:// followed by a host.
    static bool IsSecureAddress(const std::string& url);
    // Requests still running.
    static std::size_t Pending();
    // Polls the running requests and delivers the finished ones (the frame loop calls it).
    static void Poll();
    // An extra certificate authority file trusted beside the system's; "" for none.
    static void SetExtraCaFile(const std::string& path);
};

}  // namespace engine
