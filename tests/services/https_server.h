#pragma once
// A small HTTPS/1.1 server for tests, on 127.0.0.1 at a free port, with a certificate made for the
// test by the openssl command. Each connection is answered with the status, body and delay set for
// it; the requests are kept so the test can read what the client sent.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test_https {

// A key and self-signed certificate for `host` (an IP address or a name) under `dir`; false when
// openssl failed. The certificate file is at dir/<name>.crt, the key at dir/<name>.key.
bool MakeCertificate(const std::string& dir, const std::string& name, const std::string& host);

struct Request {
    std::string method;
    std::string path;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string Header(const std::string& name) const;
};

class Server {
public:
    Server() = default;
    ~Server() { Stop(); }
    // Listens on 127.0.0.1 with the certificate and key; false when it cannot.
    bool Start(const std::string& certFile, const std::string& keyFile);
    void Stop();
    int port() const { return port_; }

    // What the next answers are (read when each request has come in).
    void Answer(int status, std::string body, double delaySeconds = 0);
    std::vector<Request> Requests();

private:
    void Loop();
    void Serve(int fd);

    std::thread thread_;
    std::atomic<bool> stop_{false};
    int listen_ = -1;
    int port_ = 0;
    void* ctx_ = nullptr;
    std::mutex mu_;
    int status_ = 200;
    std::string body_;
    double delay_ = 0;
    std::vector<Request> requests_;
};

}  // namespace test_https
