#pragma once

// A small HTTP server on 127.0.0.1 for tests: it answers GET requests for the paths it was given with
// their status and body, anything else with 404, one connection at a time, and counts the requests. A
// stalling reply sends its headers and half its body, then holds the connection open until the server goes;
// a trickling one sends its body a little at a time.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

class LocalHttpServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        bool stall = false;
        int bytesPerSecond = 0;  // above 0: the body trickles out at this rate, in tenths of a second
    };

    explicit LocalHttpServer(std::map<std::string, Reply> routes) : mRoutes(std::move(routes)) {
        mSocket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        socklen_t len = sizeof addr;
        // A server that is not listening would leave its tests waiting on a port nobody answers.
        if (mSocket < 0 || ::bind(mSocket, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::getsockname(mSocket, reinterpret_cast<sockaddr*>(&addr), &len) != 0 || ::listen(mSocket, 8) != 0) {
            const std::string cause = std::strerror(errno);
            if (mSocket >= 0) ::close(mSocket);
            throw std::runtime_error("local HTTP server: " + cause);
        }
        mPort = ntohs(addr.sin_port);
        mThread = std::thread([this] { serve(); });
    }
    ~LocalHttpServer() {
        mStop = true;
        ::shutdown(mSocket, SHUT_RDWR);
        ::close(mSocket);
        mThread.join();
        for (int held : mHeld) ::close(held);
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // What a path answers from the next request on.
    void setReply(const std::string& path, Reply reply) {
        std::lock_guard<std::mutex> lock(mRoutesLock);
        mRoutes[path] = std::move(reply);
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(mPort) + path; }
    int requests() const { return mRequests.load(); }

private:
    void serve() {
        while (!mStop) {
            const int client = ::accept(mSocket, nullptr, nullptr);
            if (client < 0) return;
            char buffer[2048];
            const ssize_t n = ::recv(client, buffer, sizeof buffer - 1, 0);
            const std::string request(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
            ++mRequests;
            Reply reply{404, "nope"};
            if (request.rfind("GET ", 0) == 0) {
                const std::string path = request.substr(4, request.find(' ', 4) - 4);
                std::lock_guard<std::mutex> lock(mRoutesLock);
                if (auto it = mRoutes.find(path); it != mRoutes.end()) reply = it->second;
            }
            const std::string text =
                "HTTP/1.1 " + std::to_string(reply.status) + (reply.status == 200 ? " OK" : " Error") +
                "\r\nContent-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" +
                (reply.stall                ? reply.body.substr(0, reply.body.size() / 2)
                 : reply.bytesPerSecond > 0 ? std::string()
                                            : reply.body);
            ::send(client, text.data(), text.size(), MSG_NOSIGNAL);
            // Until the body is out, the client gives up or the server goes.
            const std::size_t piece = std::max(1, reply.bytesPerSecond / 10);
            for (std::size_t sent = 0; reply.bytesPerSecond > 0 && sent < reply.body.size() && !mStop; sent += piece) {
                const std::string part = reply.body.substr(sent, piece);
                if (::send(client, part.data(), part.size(), MSG_NOSIGNAL) < 0) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            if (reply.stall)
                mHeld.push_back(client);
            else
                ::close(client);
        }
    }

    std::mutex mRoutesLock;
    std::map<std::string, Reply> mRoutes;
    int mSocket = -1;
    int mPort = 0;
    std::atomic<int> mRequests{0};
    std::atomic<bool> mStop{false};
    std::vector<int> mHeld;  // stalled connections, touched by the serving thread until it is joined
    std::thread mThread;
};

}  // namespace testsupport
