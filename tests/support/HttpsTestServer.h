#pragma once

#include "support/TestCertificates.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace orvik::test {

// One request as the server read it.
struct RecordedRequest {
    std::string method;
    std::string target;  // path and query as sent
    std::string path;    // without the query
    std::string query;   // after "?", without it
    std::map<std::string, std::string> headers; // names lower-cased
    std::string body;
};

// What the server answers. A delay holds the answer back (the server's stop cuts it
// short); dropConnection closes the connection without any answer.
struct ScriptedReply {
    ScriptedReply(int status = 200, std::string body = {}, std::string contentType = "application/json")
        : status(status), body(std::move(body)), contentType(std::move(contentType)) {}
    ScriptedReply& withDelay(std::chrono::milliseconds wait) {
        delay = wait;
        return *this;
    }
    ScriptedReply& withHeader(std::string name, std::string value) {
        headers.emplace_back(std::move(name), std::move(value));
        return *this;
    }
    ScriptedReply& dropped() {
        dropConnection = true;
        return *this;
    }
    // Sends the answer one byte at a time, a byte per interval, as a server that is
    // all but stuck: each byte comes in time for a read time-out, the whole never does.
    ScriptedReply& trickled(std::chrono::milliseconds interval) {
        trickle = interval;
        return *this;
    }

    int status;
    std::string body;
    std::string contentType;
    std::vector<std::pair<std::string, std::string>> headers;
    std::chrono::milliseconds delay {0};
    bool dropConnection = false;
    std::chrono::milliseconds trickle {0};
};

// A small HTTPS server for tests: listens on 127.0.0.1 only (a free port), TLS 1.2 or
// newer with the given certificate, one thread per connection, one request per
// connection. It answers through a handler and records every request. It is bounded:
// at most maxRequests connections are served, each socket waits at most a few seconds,
// and it stops accepting after its lifetime; destruction stops it and joins every thread.
class HttpsTestServer {
public:
    using Handler = std::function<ScriptedReply(const RecordedRequest&)>;

    HttpsTestServer(const TestCertificate& certificate, Handler handler, std::size_t maxRequests = 400,
                    std::chrono::seconds lifetime = std::chrono::seconds(120));
    ~HttpsTestServer();
    HttpsTestServer(const HttpsTestServer&) = delete;
    HttpsTestServer& operator=(const HttpsTestServer&) = delete;

    int port() const { return port_; }
    std::string origin() const { return "https://127.0.0.1:" + std::to_string(port_); }
    std::vector<RecordedRequest> requests() const;
    std::size_t requestCount() const;
    // Answers written out (or dropped on purpose) so far.
    std::size_t answeredCount() const;
    // Waits until at least count requests arrived; false after the timeout.
    bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
    bool waitForAnswers(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
    void stop();

    // A port on 127.0.0.1 where nothing listens (bound once, then released).
    static int closedPort();

private:
    struct Tls;
    void acceptLoop();
    void serve(int fd);

    std::unique_ptr<Tls> tls_;
    Handler handler_;
    std::size_t maxRequests_;
    std::chrono::steady_clock::time_point deadline_;
    int listenFd_ = -1;
    int wakeFds_[2] = {-1, -1};
    int port_ = 0;

    // Guards everything below; waiters use changed_.
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool stopping_ = false;
    std::vector<RecordedRequest> requests_;
    std::size_t answered_ = 0;
    std::size_t accepted_ = 0;
    std::vector<int> openSockets_;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};

} // namespace orvik::test
