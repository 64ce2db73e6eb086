// The HTTP client against a small server on 127.0.0.1 run by the test.
#include "engine/Director.h"
#include "engine/HeadlessDriver.h"
#include "engine/HttpClient.h"
#include "engine/Texture2D.h"

#include "LocalHttpServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

using namespace engine;

namespace {

std::string smallPng() {
    const std::vector<std::uint8_t> png = encodePng(3, 2, std::vector<std::uint8_t>(3 * 2 * 4, 200));
    return std::string(png.begin(), png.end());
}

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
    testsupport::LocalHttpServer server{{{"/pic.png", {200, smallPng()}}}};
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
