/*
 * Answers HTTPS requests from one background thread, one connection at a time, and makes the
 * certificates for it by running openssl. Start loads the certificate, binds a port and starts the
 * thread on Loop, which hands each accepted connection to Serve. Serve reads one request, keeps it
 * and writes back the answer set at that moment. The answer and the kept requests are shared with
 * the test's thread under mu_, while the atomic stop_ ends both the loop and a held answer. Stop
 * joins the thread before it releases the socket and the context that the thread uses.
 */
#include "https_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <csignal>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>

namespace test_https {

bool MakeCertificate(const std::string& dir, const std::string& name, const std::string& host) {
    const bool ip = host.find_first_not_of("0123456789.") == std::string::npos;
    const std::string san = (ip ? "IP:" : "DNS:") + host;
    // The -nodes option leaves the key without a passphrase, so Start can load it without a
    // prompt.
    const std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=" + host + " -addext subjectAltName=" +
                            san + " -keyout '" + dir + "/" + name + ".key' -out '" + dir + "/" + name + ".crt' >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

// Header names are compared without regard to case, as HTTP requires. The first match wins, and a
// missing header reads the same as an empty one.
std::string Request::Header(const std::string& name) const {
    for (const auto& [k, v] : headers) {
        std::string a = k, b = name;
        std::transform(a.begin(), a.end(), a.begin(), ::tolower);
        std::transform(b.begin(), b.end(), b.begin(), ::tolower);
        if (a == b) return v;
    }
    return "";
}

bool Server::Start(const std::string& certFile, const std::string& keyFile) {
    std::signal(SIGPIPE, SIG_IGN);  // a client that gave up must not end the test program
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    if (!ctx) return false;
    if (SSL_CTX_use_certificate_file(ctx, certFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_use_PrivateKey_file(ctx, keyFile.c_str(), SSL_FILETYPE_PEM) != 1) {
        SSL_CTX_free(ctx);
        return false;
    }
    // From here on Stop frees the context, also when a later step makes Start return false.
    ctx_ = ctx;
    listen_ = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;  // a free port
    if (bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listen_, 8) != 0) return false;
    socklen_t len = sizeof addr;
    // The bind asked for port 0, so the port the system chose has to be read back.
    getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // The thread starts last, because Loop uses the socket and the context as soon as it runs.
    thread_ = std::thread([this] { Loop(); });
    return true;
}

// A second call does nothing, since each step checks its own state; the destructor can therefore
// follow a Stop made by the test.
void Server::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listen_ >= 0) close(listen_);
    listen_ = -1;
    if (ctx_) SSL_CTX_free(static_cast<SSL_CTX*>(ctx_));
    ctx_ = nullptr;
}

void Server::Answer(int status, std::string body, double delaySeconds) {
    std::lock_guard<std::mutex> lock(mu_);
    status_ = status;
    body_ = std::move(body);
    delay_ = delaySeconds;
}

std::vector<Request> Server::Requests() {
    std::lock_guard<std::mutex> lock(mu_);
    return requests_;
}

void Server::Loop() {
    while (!stop_) {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(listen_, &set);
        // The wait of 50 ms bounds how long Stop has to wait for an idle loop. The set and the
        // time are built anew each round because select may change both.
        timeval tv{0, 50'000};
        if (select(listen_ + 1, &set, nullptr, nullptr, &tv) <= 0) continue;
        const int fd = accept(listen_, nullptr, nullptr);
        if (fd >= 0) Serve(fd);
    }
}

void Server::Serve(int fd) {
    // A client that falls silent makes the read fail after 2 s, instead of holding the only
    // thread.
    timeval tv{2, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    SSL* ssl = SSL_new(static_cast<SSL_CTX*>(ctx_));
    SSL_set_fd(ssl, fd);
    if (SSL_accept(ssl) == 1) {
        std::string data;
        char buf[4096];
        std::size_t headerEnd = std::string::npos;
        std::size_t need = 0;
        while (true) {
            const int n = SSL_read(ssl, buf, sizeof buf);
            if (n <= 0) break;
            data.append(buf, static_cast<std::size_t>(n));
            if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
                const std::string head = data.substr(0, headerEnd);
                std::string lower = head;
                std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
                const auto at = lower.find("content-length:");
                // The 15 is the length of "content-length:". Lower-casing keeps the length, so a
                // position found in the lowered copy also fits the original text.
                need = at == std::string::npos ? 0 : std::strtoul(head.c_str() + at + 15, nullptr, 10);
            }
            // The 4 bytes are the blank line that ends the headers; without a stated length need
            // is 0 and the request ends there.
            if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + need) break;
        }
        if (headerEnd != std::string::npos) {
            Request r;
            std::istringstream lines(data.substr(0, headerEnd));
            std::string line;
            std::getline(lines, line);
            std::istringstream first(line);
            first >> r.method >> r.path;
            while (std::getline(lines, line)) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                const auto colon = line.find(':');
                if (colon == std::string::npos) continue;
                std::string value = line.substr(colon + 1);
                // For a value of blanks alone the search finds nothing, and the erase then empties
                // the whole value.
                value.erase(0, value.find_first_not_of(' '));
                r.headers.emplace_back(line.substr(0, colon), value);
            }
            r.body = data.substr(headerEnd + 4, need);
            int status;
            std::string body;
            double delay;
            {
                std::lock_guard<std::mutex> lock(mu_);
                requests_.push_back(r);
                status = status_;
                body = body_;
                delay = delay_;
            }
            // The delay is waited out after the lock is released, so the test can still call
            // Answer and Requests meanwhile.
            const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(delay);
            while (!stop_ && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::ostringstream out;
            out << "HTTP/1.1 " << status << (status < 400 ? " OK" : " Error") << "\r\nContent-Type: text/plain\r\nContent-Length: "
                << body.size() << "\r\nConnection: close\r\n\r\n"
                << body;
            const std::string text = out.str();
            SSL_write(ssl, text.data(), static_cast<int>(text.size()));
        }
        SSL_shutdown(ssl);
    }
    SSL_free(ssl);
    close(fd);
}

}  // namespace test_https
