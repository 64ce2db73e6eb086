// The HTTP client against a small server on 127.0.0.1 run by the test.
#include "engine/Director.h"
#include "engine/HeadlessDriver.h"
#include "engine/HttpClient.h"
#include "engine/Texture2D.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

using namespace engine;

namespace {

// Answers GET /pic.png with a PNG and anything else with 404, one connection at a time.
class TinyServer {
public:
    TinyServer() {
        mSocket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(mSocket, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(mSocket, reinterpret_cast<sockaddr*>(&addr), &len);
        mPort = ntohs(addr.sin_port);
        ::listen(mSocket, 8);
        mPng = encodePng(3, 2, std::vector<std::uint8_t>(3 * 2 * 4, 200));
        mThread = std::thread([this] { serve(); });
    }
    ~TinyServer() {
        mStop = true;
        ::shutdown(mSocket, SHUT_RDWR);
        ::close(mSocket);
        mThread.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(mPort) + path; }

private:
    void serve() {
        while (!mStop) {
            const int client = ::accept(mSocket, nullptr, nullptr);
            if (client < 0) return;
            char buffer[2048];
            const ssize_t n = ::recv(client, buffer, sizeof buffer - 1, 0);
            const std::string request(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
            std::string reply;
            if (request.rfind("GET /pic.png ", 0) == 0) {
                reply = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " + std::to_string(mPng.size()) +
                        "\r\nConnection: close\r\n\r\n" + std::string(mPng.begin(), mPng.end());
            } else {
                reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\nConnection: close\r\n\r\nnope";
            }
            ::send(client, reply.data(), reply.size(), 0);
            ::close(client);
        }
    }

    int mSocket = -1;
    int mPort = 0;
    std::vector<std::uint8_t> mPng;
    std::atomic<bool> mStop{false};
    std::thread mThread;
};

class HttpTest : public ::testing::Test {
protected:
    // Steps frames until the reply arrived or a few seconds passed.
    std::optional<HttpResponse> fetch(const std::string& url) {
        std::optional<HttpResponse> reply;
        std::thread::id calledOn;
        const bool queued = Director::getInstance()->getHttpClient()->get(url, "test", [&](const HttpResponse& r) {
            reply = r;
            calledOn = std::this_thread::get_id();
        });
        EXPECT_TRUE(queued);
        for (int i = 0; i < 500 && !reply; ++i) {
            driver.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (reply) {
            EXPECT_EQ(calledOn, std::this_thread::get_id()) << "replies arrive on the main thread";
        }
        return reply;
    }

    HeadlessDriver driver;
    TinyServer server;
};

TEST_F(HttpTest, PngReplyBecomesATexture) {
    const auto reply = fetch(server.url("/pic.png"));
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->succeeded);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->tag, "test");
    RefPtr<Texture2D> texture = Texture2D::createWithPngData(reply->body.data(), reply->body.size());
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getPixelsWide(), 3);
    EXPECT_EQ(texture->getPixelsHigh(), 2);
}

TEST_F(HttpTest, ErrorReplyIsReportedAsFailed) {
    const auto reply = fetch(server.url("/missing"));
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->succeeded);
    EXPECT_EQ(reply->status, 404);
}

// What a callback captures belongs to the main thread: it is never copied or destroyed on the worker,
// whether the reply is delivered or the client goes while the request is in flight.
TEST_F(HttpTest, CallbackCapturesStayOnTheMainThread) {
    struct Witness {
        std::mutex* lock;
        std::vector<std::thread::id>* seen;
        void note() const {
            std::lock_guard<std::mutex> guard(*lock);
            seen->push_back(std::this_thread::get_id());
        }
        Witness(std::mutex* l, std::vector<std::thread::id>* s) : lock(l), seen(s) {}
        Witness(const Witness& other) : lock(other.lock), seen(other.seen) { note(); }
        ~Witness() { note(); }
    };
    std::mutex lock;
    std::vector<std::thread::id> seen;
    bool delivered = false;
    {
        Witness witness(&lock, &seen);
        Director::getInstance()->getHttpClient()->get(server.url("/pic.png"), "",
                                                      [witness, &delivered](const HttpResponse&) { delivered = true; });
    }
    for (int i = 0; i < 500 && !delivered; ++i) {
        driver.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(delivered);
    {
        HttpClient client(*Director::getInstance()->getScheduler());
        Witness witness(&lock, &seen);
        client.get(server.url("/pic.png"), "", [witness](const HttpResponse&) {});
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // let the worker take it
    }
    driver.step();
    std::lock_guard<std::mutex> guard(lock);
    ASSERT_FALSE(seen.empty());
    for (std::thread::id id : seen) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(HttpTest, OnlyWebAddressesAreFetched) {
    bool called = false;
    HttpClient* http = Director::getInstance()->getHttpClient();
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://x", "", "http://bad host/"}) {
        EXPECT_FALSE(http->get(url, "", [&](const HttpResponse&) { called = true; })) << url;
    }
    driver.step(5);
    EXPECT_FALSE(called);
}

}  // namespace
