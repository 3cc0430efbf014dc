/*
 * Runs a tiny HTTP server inside the test process: one thread accepts connections, and a worker
 * thread for each reads the request head, records it and calls the handler. Workers, acceptor and
 * test thread share atomic counters, a stop flag and a few vectors under one mutex. Destruction
 * sets the flag, wakes blocked socket calls, joins the threads and closes the descriptors last. A
 * handler therefore has to return soon after Send gives false, or the destructor waits for it.
 */
#pragma once

// A small HTTP server on 127.0.0.1 for the network stream tests: each
// request is handed to the handler on a thread of its own, with the socket to
// answer on. Nothing listens beyond the loopback.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quibtest {

struct HttpRequest {
    std::string path;
    // A header sent twice keeps its last value.
    std::map<std::string, std::string> headers; // names in lower case
};

class LoopbackHttpServer {
public:
    // handler(request, connection): writes the answer with Send, returns when done.
    class Connection;
    using Handler = std::function<void(const HttpRequest&, Connection&)>;

    // Lives on the worker's stack while the handler runs and does not own the socket, so a handler
    // must not keep a reference to it after returning.
    class Connection {
    public:
        Connection(int fd, LoopbackHttpServer& server)
            : fd_(fd)
            , server_(server) {}
        // False once the peer has gone or the server stops.
        bool Send(const std::string& bytes) { return Send(bytes.data(), bytes.size()); }
        bool Send(const void* data, size_t size) {
            const char* at = static_cast<const char*>(data);
            while (size > 0) {
                if (server_.stopping_)
                    return false;
                // send may take part of the data, so the loop moves on by what was accepted.
                // MSG_NOSIGNAL turns a vanished peer into an error return; otherwise SIGPIPE would
                // end the test process.
                const ssize_t n = ::send(fd_, at, size, MSG_NOSIGNAL);
                if (n <= 0)
                    return false;
                // Counts bytes handed to the socket, which the peer may not have read yet.
                server_.bytesSent_ += uint64_t(n);
                at += n;
                size -= size_t(n);
            }
            return true;
        }
        // Waits until the server stops (a station that never answers).
        void Stall() {
            while (!server_.stopping_)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }

    private:
        int fd_;
        LoopbackHttpServer& server_;
    };

    explicit LoopbackHttpServer(Handler handler)
        : handler_(std::move(handler)) {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel choose a free port, which getsockname reads back below, so
        // parallel test runs do not collide.
        addr.sin_port = 0;
        ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listen_, 16);
        socklen_t len = sizeof addr;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last, when the socket listens and the port is known.
        acceptor_ = std::thread([this] { AcceptLoop(); });
    }
    // The order matters. Once the acceptor is joined, no client or worker can be added; shutting
    // the sockets down then wakes workers blocked in recv or send. Descriptors are closed only
    // after the joins, so their numbers cannot be reused while a worker still holds them.
    ~LoopbackHttpServer() {
        stopping_ = true;
        ::shutdown(listen_, SHUT_RDWR);
        acceptor_.join();
        {
            std::lock_guard lock(mutex_);
            for (int fd : clients_)
                ::shutdown(fd, SHUT_RDWR);
        }
        // Joined without the mutex: a worker may still need it in Serve to record its request, and
        // holding it here would deadlock.
        for (std::thread& t : workers_)
            t.join();
        for (int fd : clients_)
            ::close(fd);
        ::close(listen_);
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int Connections() const { return connections_; }
    uint64_t BytesSent() const { return bytesSent_; }
    std::vector<HttpRequest> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    // When each connection was accepted, in order.
    std::vector<std::chrono::steady_clock::time_point> ConnectionTimes() const {
        std::lock_guard lock(mutex_);
        return accepted_;
    }

private:
    void AcceptLoop() {
        for (;;) {
            // The 50 ms timeout bounds how long a stop can go unnoticed.
            pollfd p{listen_, POLLIN, 0};
            if (::poll(&p, 1, 50) < 0 || stopping_)
                return;
            if (!(p.revents & POLLIN))
                continue;
            const int fd = ::accept(listen_, nullptr, nullptr);
            if (fd < 0)
                return;
            ++connections_;
            // Held while the three vectors grow together; a new worker that wants to record its
            // request waits until this is released.
            std::lock_guard lock(mutex_);
            accepted_.push_back(std::chrono::steady_clock::now());
            clients_.push_back(fd);
            workers_.emplace_back([this, fd] { Serve(fd); });
        }
    }
    void Serve(int fd) {
        std::string head;
        char c = 0;
        // Reads one byte at a time so that nothing after the blank line is consumed, and gives up
        // at 16384 bytes.
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384 &&
               ::recv(fd, &c, 1, 0) == 1)
            head += c;
        HttpRequest request;
        const size_t sp1 = head.find(' ');
        const size_t sp2 = head.find(' ', sp1 + 1);
        if (sp1 == std::string::npos || sp2 == std::string::npos)
            return;
        // For "GET /a HTTP/1.1" the spaces are at 3 and 6, which gives the two characters "/a".
        request.path = head.substr(sp1 + 1, sp2 - sp1 - 1);
        for (size_t at = head.find("\r\n") + 2; at < head.size();) {
            const size_t end = head.find("\r\n", at);
            const std::string line = head.substr(at, end - at);
            at = end + 2;
            const size_t colon = line.find(':');
            if (colon == std::string::npos)
                continue;
            // "Range: bytes=100-" is stored under "range" with the value "bytes=100-", so lookups
            // need the lower-case name.
            std::string name = line.substr(0, colon);
            for (char& ch : name)
                ch = char(std::tolower(static_cast<unsigned char>(ch)));
            request.headers[name] = line.substr(line.find_first_not_of(' ', colon + 1));
        }
        {
            std::lock_guard lock(mutex_);
            // Recorded before the handler runs, so a test can see a request whose answer is still
            // being sent or stalled.
            requests_.push_back(request);
        }
        Connection connection(fd, *this);
        handler_(request, connection);
        ::shutdown(fd, SHUT_RDWR);
    }

    Handler handler_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    std::atomic<uint64_t> bytesSent_{0};
    // Guards the clients, requests, accept times and the growth of the workers; mutable so that
    // the const getters can lock it.
    mutable std::mutex mutex_;
    std::vector<int> clients_;
    std::vector<std::thread> workers_;
    std::vector<HttpRequest> requests_;
    std::vector<std::chrono::steady_clock::time_point> accepted_;
    std::thread acceptor_;
};

} // namespace quibtest
