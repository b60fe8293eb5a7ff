/*
 * Runs a scripted HTTPS server on the loopback interface with OpenSSL and plain sockets. The
 * constructor loads the certificate, binds a port and starts an accept thread, which hands each
 * accepted connection to a thread of its own. That thread reads one request, records it, asks the
 * handler for a reply and writes it out. One mutex guards the shared records, sockets and threads,
 * and one condition variable serves the waiting tests, the reply delays and the stop. Stopping
 * wakes every blocked thread and joins them all before the descriptors they use are closed.
 */
#include "support/HttpsTestServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>

namespace orvik::test {

namespace {

// Checked before each read. A request still incomplete at this size is neither recorded nor
// answered.
constexpr std::size_t kMaxRequestBytes = 1u << 20;
// Applies to each blocking socket operation, not to a connection as a whole.
constexpr int kSocketTimeoutSeconds = 5;

const char* reasonOf(int status) {
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 410: return "Gone";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

std::string lower(std::string text) {
    // tolower is undefined for negative values, which a plain char above 127 may have; hence the
    // cast to unsigned char.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    const std::size_t last = text.find_last_not_of(" \t\r");
    // Text of blanks alone has no first character to keep and yields an empty string.
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// Expects the head without its closing blank line. "GET /a?b=1 HTTP/1.1" gives method GET, target
// /a?b=1, path /a and query b=1.
bool parseRequest(const std::string& head, RecordedRequest& request) {
    std::size_t lineEnd = head.find("\r\n");
    const std::string line = head.substr(0, lineEnd);
    // Splitting at the first and the last space leaves the target whole. A line with fewer than
    // two spaces is refused.
    const std::size_t a = line.find(' '), b = line.rfind(' ');
    if (a == std::string::npos || b == a)
        return false;
    request.method = line.substr(0, a);
    request.target = line.substr(a + 1, b - a - 1);
    const std::size_t question = request.target.find('?');
    request.path = request.target.substr(0, question);
    request.query = question == std::string::npos ? std::string() : request.target.substr(question + 1);
    std::size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
    while (pos < head.size()) {
        std::size_t end = head.find("\r\n", pos);
        if (end == std::string::npos)
            end = head.size();
        const std::string header = head.substr(pos, end - pos);
        pos = end + 2;
        // Only the first colon separates, so a value such as host:port stays intact. Lines without
        // a colon are skipped, and a repeated name keeps its last value.
        const std::size_t colon = header.find(':');
        if (colon != std::string::npos)
            request.headers[lower(trimmed(header.substr(0, colon)))] = trimmed(header.substr(colon + 1));
    }
    return true;
}

} // namespace

// Keeps the OpenSSL types out of the header. As tls_ is a complete member before the constructor's
// body runs, the context is also freed when that body throws.
struct HttpsTestServer::Tls {
    SSL_CTX* context = nullptr;
    ~Tls() {
        if (context != nullptr)
            SSL_CTX_free(context);
    }
};

HttpsTestServer::HttpsTestServer(const TestCertificate& certificate, Handler handler, std::size_t maxRequests,
                                 std::chrono::seconds lifetime)
    : tls_(std::make_unique<Tls>()), handler_(std::move(handler)), maxRequests_(maxRequests),
      deadline_(std::chrono::steady_clock::now() + lifetime) {
    // A client that hangs up mid-answer must not end the test process.
    ::signal(SIGPIPE, SIG_IGN);
    tls_->context = SSL_CTX_new(TLS_server_method());
    if (tls_->context == nullptr)
        throw std::runtime_error("test server TLS context failed");
    SSL_CTX_set_min_proto_version(tls_->context, TLS1_2_VERSION);
    BIO* certBio = BIO_new_mem_buf(certificate.certificatePem.data(), static_cast<int>(certificate.certificatePem.size()));
    X509* cert = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
    BIO_free(certBio);
    BIO* keyBio = BIO_new_mem_buf(certificate.privateKeyPem.data(), static_cast<int>(certificate.privateKeyPem.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
    BIO_free(keyBio);
    // The chain stops at the first failure, so a certificate or key that did not parse is not
    // handed to the context.
    const bool loaded = cert != nullptr && key != nullptr && SSL_CTX_use_certificate(tls_->context, cert) == 1
                        && SSL_CTX_use_PrivateKey(tls_->context, key) == 1;
    // The context holds its own references after a successful load, so the local ones are released
    // on both paths.
    X509_free(cert);
    EVP_PKEY_free(key);
    if (!loaded)
        throw std::runtime_error("test server certificate failed");

    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port; getsockname below writes the chosen one back into
    // address.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(listenFd_, 64) != 0
        || ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0
        || ::pipe2(wakeFds_, O_CLOEXEC) != 0)
        throw std::runtime_error("test server socket failed");
    port_ = ntohs(address.sin_port);
    // Started last, because the loop immediately uses the sockets, the pipe and the deadline set
    // up above.
    acceptor_ = std::thread([this] { acceptLoop(); });
}

// The wake pipe is closed only after stop has joined the acceptor, which polls it.
HttpsTestServer::~HttpsTestServer() {
    stop();
    for (int fd : wakeFds_)
        if (fd >= 0)
            ::close(fd);
}

// Sets the flag, unblocks every kind of wait, then joins the acceptor before the connection
// threads, so that no thread can be added once the list is taken. A later call finds the acceptor
// joined and returns at once.
void HttpsTestServer::stop() {
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_ && !acceptor_.joinable())
            return;
        stopping_ = true;
        // Shutting a socket down makes blocked TLS reads and writes return while the descriptor
        // stays valid; the connection's own thread closes it.
        for (int fd : openSockets_)
            ::shutdown(fd, SHUT_RDWR);
    }
    changed_.notify_all();
    // The byte ends the acceptor's poll at once; the condition variable cannot reach a thread
    // waiting there.
    if (wakeFds_[1] >= 0) {
        const char byte = 1;
        (void)!::write(wakeFds_[1], &byte, 1);
    }
    if (acceptor_.joinable())
        acceptor_.join();
    {
        // The list is moved out so the joins happen without the lock, which each connection thread
        // needs in order to finish.
        std::lock_guard<std::mutex> lock(mutex_);
        threads.swap(connections_);
    }
    for (std::thread& thread : threads)
        thread.join();
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        listenFd_ = -1;
    }
}

void HttpsTestServer::acceptLoop() {
    for (;;) {
        // The 100 ms limit lets the loop notice the end of its lifetime even when nobody connects.
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
        ::poll(fds, 2, 100);
        // Held until the new connection is registered. So stop either finds the socket in
        // openSockets_, or sets stopping_ before this check and nothing more is accepted.
        std::unique_lock<std::mutex> lock(mutex_);
        if (stopping_ || std::chrono::steady_clock::now() > deadline_)
            return;
        if ((fds[0].revents & POLLIN) == 0)
            continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        // Connections beyond the limit are taken and closed at once, so their clients see an end
        // instead of waiting in the listen queue.
        if (accepted_ >= maxRequests_) {
            ::close(fd);
            continue;
        }
        ++accepted_;
        timeval timeout {kSocketTimeoutSeconds, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        // Registered before its thread starts. The thread removes the entry under the same lock,
        // so it cannot do so too early.
        openSockets_.push_back(fd);
        connections_.emplace_back([this, fd] { serve(fd); });
    }
}

// Handles one connection from TLS handshake to close. Failed handshakes and incomplete or
// malformed requests skip straight to the cleanup, leaving both the records and the answer count
// unchanged.
void HttpsTestServer::serve(int fd) {
    SSL* ssl = SSL_new(tls_->context);
    SSL_set_fd(ssl, fd);
    RecordedRequest request;
    bool haveRequest = false;
    if (SSL_accept(ssl) == 1) {
        std::string data;
        char buffer[4096];
        std::size_t headEnd = std::string::npos;
        std::size_t wanted = 0;
        while (data.size() < kMaxRequestBytes) {
            const int n = SSL_read(ssl, buffer, sizeof buffer);
            // Covers a client that closed, a socket time-out and a shutdown by stop alike.
            if (n <= 0)
                break;
            data.append(buffer, static_cast<std::size_t>(n));
            if (headEnd == std::string::npos) {
                // Searches all data so far, because the blank line may be split between two reads.
                headEnd = data.find("\r\n\r\n");
                if (headEnd == std::string::npos)
                    continue;
                if (!parseRequest(data.substr(0, headEnd), request))
                    break;
                // The parser stored the names in lower case. Without this header the body counts
                // as empty.
                const auto it = request.headers.find("content-length");
                wanted = it == request.headers.end() ? 0 : std::strtoul(it->second.c_str(), nullptr, 10);
            }
            // The 4 skips the blank line's "\r\n\r\n": with headEnd 60 and a body of 5, the
            // request is complete at 69 bytes. Anything beyond that is ignored.
            if (data.size() >= headEnd + 4 + wanted) {
                request.body = data.substr(headEnd + 4, wanted);
                haveRequest = true;
                break;
            }
        }
    }
    if (haveRequest) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Recorded before the handler runs, so waitForRequests can return while the answer is
            // still pending.
            requests_.push_back(request);
        }
        changed_.notify_all();
        // Called without the lock, so the handler may query the server itself. Several connection
        // threads can be in it at once, so any state it shares needs its own protection.
        const ScriptedReply reply = handler_(request);
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // Serves as a sleep that stop can interrupt. Notifications for other events only
            // recheck the predicate and do not shorten the delay.
            changed_.wait_for(lock, reply.delay, [this] { return stopping_; });
        }
        if (!reply.dropConnection) {
            std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonOf(reply.status) + "\r\n";
            // Responses with status 204 or 304 carry no body, so the headers describing one are
            // left out too.
            if (reply.status != 204 && reply.status != 304)
                out += "Content-Type: " + reply.contentType + "\r\nContent-Length: " + std::to_string(reply.body.size())
                       + "\r\n";
            for (const auto& [name, value] : reply.headers)
                out += name + ": " + value + "\r\n";
            out += "Connection: close\r\n\r\n";
            if (reply.status != 204 && reply.status != 304)
                out += reply.body;
            std::size_t sent = 0;
            while (sent < out.size()) {
                // A trickled reply goes out in single bytes with a wait after each; otherwise
                // everything left is offered in one write.
                const std::size_t piece = reply.trickle.count() > 0 ? 1 : out.size() - sent;
                const int n = SSL_write(ssl, out.data() + sent, static_cast<int>(piece));
                if (n <= 0)
                    break;
                sent += static_cast<std::size_t>(n);
                if (reply.trickle.count() > 0) {
                    std::unique_lock<std::mutex> lock(mutex_);
                    if (changed_.wait_for(lock, reply.trickle, [this] { return stopping_; }))
                        break;
                }
            }
            // Sends the TLS closing alert, which lets the client tell a finished answer from a cut
            // connection. A dropped reply leaves it out.
            SSL_shutdown(ssl);
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Dropped replies count as well, and so do those ended early by a failed write or by
            // stop.
            ++answered_;
        }
        changed_.notify_all();
    }
    // SSL_set_fd does not pass ownership of the socket, so it is still closed separately below.
    SSL_free(ssl);
    std::lock_guard<std::mutex> lock(mutex_);
    // Removal and close share one lock, so stop cannot shut down a descriptor number that has
    // since been reused.
    openSockets_.erase(std::remove(openSockets_.begin(), openSockets_.end(), fd), openSockets_.end());
    ::close(fd);
}

// Returns a copy, which stays valid while connection threads go on adding requests.
std::vector<RecordedRequest> HttpsTestServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::size_t HttpsTestServer::requestCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_.size();
}

std::size_t HttpsTestServer::answeredCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return answered_;
}

bool HttpsTestServer::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate is tested before waiting, so requests that arrived earlier count and the call
    // may return at once.
    return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

bool HttpsTestServer::waitForAnswers(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return answered_ >= count; });
}

// The zeroed port makes bind pick a free one. The socket never listens, and closing it releases
// the number that is returned.
int HttpsTestServer::closedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

} // namespace orvik::test
