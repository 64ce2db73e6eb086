// The HTTP client against a small server on 127.0.0.1 run by the test.
#include "engine/Director.h"
#include "engine/HeadlessDriver.h"
#include "engine/HttpClient.h"
#include "engine/Texture2D.h"

#include "LocalHttpServer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <sys/resource.h>

using namespace engine;

namespace {

// Checks what the HTTP client hands back to its caller: the reply, the thread that delivers it,
// and the addresses it refuses. A request is queued with get and transferred on a worker thread,
// and its callback runs while the main thread steps the HeadlessDriver. Tests that wait for a
// reply therefore alternate driver.step() with a short sleep until the callback has filled a local
// variable. Those loops are bounded, so a reply that never comes ends in a failed expectation and
// not in a hang.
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
        // At most 500 rounds of 10 ms, so about five seconds; a reply ends the loop early. Without
        // the step the callback would not run, however long the sleep.
        for (int i = 0; i < 500 && !reply; ++i) {
            driver.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // With no reply calledOn is still the empty id, so comparing it would add a misleading
        // second failure.
        if (reply) {
            EXPECT_EQ(calledOn, std::this_thread::get_id()) << "replies arrive on the main thread";
        }
        return reply;
    }

    // Members are destroyed in reverse order, so the server goes before the driver.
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
    // An error status still reaches the callback: succeeded is false while status keeps the
    // server's 404.
    EXPECT_FALSE(reply->succeeded);
    EXPECT_EQ(reply->status, 404);
}

// What a callback captures belongs to the main thread: it is never copied or destroyed on the worker,
// whether the reply is delivered or the client goes while the request is in flight.
TEST_F(HttpTest, CallbackCapturesStayOnTheMainThread) {
    // Records the thread of each copy and each destruction. The declared copy constructor
    // suppresses the implicit move, so a callback that is moved along copies its Witness and
    // leaves a record too.
    struct Witness {
        std::mutex* lock;
        std::vector<std::thread::id>* seen;
        void note() const {
            // If a copy were made on the worker, two threads could append at once, hence the lock.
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
        // The local witness ends with this block, so later records come from the copies held by
        // the callback.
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
        // This client has its own, shorter life: at the end of the block the witness goes first,
        // then the client, with its request possibly still under way.
        HttpClient client(*Director::getInstance()->getScheduler());
        Witness witness(&lock, &seen);
        client.get(server.url("/pic.png"), "", [witness](const HttpResponse&) {});
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // let the worker take it
    }
    driver.step();
    std::lock_guard<std::mutex> guard(lock);
    // Without any record the loop below would pass while checking nothing.
    ASSERT_FALSE(seen.empty());
    for (std::thread::id id : seen) EXPECT_EQ(id, std::this_thread::get_id());
}

// Work on a reply (decoding a picture) is done off the main thread, and only for a reply that succeeded.
TEST_F(HttpTest, PreparedRepliesAreWorkedOnByTheWorker) {
    struct Size2 {
        int width = 0;
        std::thread::id decodedOn;
    };
    HttpClient::Prepare<Size2> prepare = [](const HttpResponse& reply) -> std::unique_ptr<Size2> {
        int w = 0, h = 0;
        std::vector<std::uint8_t> rgba;
        // A picture that cannot be decoded gives width -1, which the check for 3 below tells apart
        // from a good one.
        if (!decodePng(reply.body.data(), reply.body.size(), w, h, rgba)) w = -1;
        return std::make_unique<Size2>(Size2{w, std::this_thread::get_id()});
    };
    // Filled only by the callbacks on the main thread, so it needs no lock. The pair holds whether
    // the reply succeeded and what prepare returned, null when it was not run.
    std::map<std::string, std::pair<bool, std::unique_ptr<Size2>>> got;
    HttpClient* http = Director::getInstance()->getHttpClient();
    for (const char* path : {"/pic.png", "/missing"}) {
        http->get<Size2>(server.url(path), "", prepare,
                         [&got, path](const HttpResponse& reply, std::unique_ptr<Size2> result) {
                             got[path] = {reply.succeeded, std::move(result)};
                         });
    }
    for (int i = 0; i < 500 && got.size() < 2; ++i) {
        driver.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(got.size(), 2u);
    ASSERT_TRUE(got["/pic.png"].second);
    EXPECT_EQ(got["/pic.png"].second->width, 3);
    EXPECT_NE(got["/pic.png"].second->decodedOn, std::this_thread::get_id());
    EXPECT_FALSE(got["/missing"].first);
    EXPECT_FALSE(got["/missing"].second) << "a failed reply is not worked on";
}

// One worker serves every request in turn: a server that stops sending mid-body gives up after the
// stall limit, long before the overall timeout, and the request queued behind it gets its reply.
TEST(HttpStall, AStalledTransferGivesUpAndTheNextOneGoesThrough) {
    HeadlessDriver driver;
    testsupport::LocalHttpServer server{
        {{"/slow", {200, std::string(600, 'x'), true}}, {"/pic.png", {200, smallPng()}}}};
    HttpClient::Limits limits;
    // The wait below lasts about 1000 * 10 ms = 10 s. With 120 s overall, only the one-second
    // stall limit can let both replies arrive in time.
    limits.totalSeconds = 120;
    limits.lowSpeedSeconds = 1;
    HttpClient http(*Director::getInstance()->getScheduler(), limits);
    std::map<std::string, HttpResponse> got;
    for (const char* path : {"/slow", "/pic.png"})
        http.get(server.url(path), "", [&got, path](const HttpResponse& reply) { got[path] = reply; });
    // Far less than the overall timeout.
    for (int i = 0; i < 1000 && got.size() < 2; ++i) {
        driver.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(got.size(), 2u);
    EXPECT_FALSE(got["/slow"].succeeded);
    // The part of the body that came before the stall is not handed on.
    EXPECT_TRUE(got["/slow"].body.empty());
    EXPECT_TRUE(got["/pic.png"].succeeded);
}

// A sender just above the slow-transfer floor is cut off by the bound on a reply's time: at 300 bytes a
// second this 4,500-byte reply would take 15 s, and once held the one worker for all of it.
TEST(HttpTrickle, AReplyThatTakesTooLongGivesUpAndTheNextOneGoesThrough) {
    HeadlessDriver driver;
    testsupport::LocalHttpServer server{
        {{"/trickle", {200, std::string(4500, 'x'), false, 300}}, {"/pic.png", {200, smallPng()}}}};
    HttpClient http(*Director::getInstance()->getScheduler());
    std::map<std::string, HttpResponse> got;
    for (const char* path : {"/trickle", "/pic.png"})
        http.get(server.url(path), "", [&got, path](const HttpResponse& reply) { got[path] = reply; });
    for (int i = 0; i < 3000 && got.size() < 2; ++i) {
        driver.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(got.size(), 2u);
    EXPECT_FALSE(got["/trickle"].succeeded);
    EXPECT_TRUE(got["/trickle"].body.empty());
    EXPECT_TRUE(got["/pic.png"].succeeded);
}

TEST_F(HttpTest, OnlyWebAddressesAreFetched) {
    bool called = false;
    HttpClient* http = Director::getInstance()->getHttpClient();
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://x", "", "http://bad host/"}) {
        // Refusal is immediate: get returns false and the callback is dropped. The last address
        // has an accepted scheme but a space in its host, so looking at the scheme alone is not
        // enough.
        EXPECT_FALSE(http->get(url, "", [&](const HttpResponse&) { called = true; })) << url;
    }
    // Stepping afterwards shows that a refused request is not reported later as a failed reply
    // either.
    driver.step(5);
    EXPECT_FALSE(called);
}

}  // namespace

namespace {

void appendChunk(std::string& png, const char* type, const std::string& data) {
    const auto be32 = [&png](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((v >> shift) & 0xFF);
    };
    be32(static_cast<std::uint32_t>(data.size()));
    const std::string body = type + data;
    png += body;
    be32(static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// An interlaced RGBA picture of the size given, all transparent; with `pixels` false its data holds
// nothing at all, so a few dozen bytes claim the whole size.
std::string interlacedPng(std::uint32_t width, std::uint32_t height, bool pixels) {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) header += static_cast<char>((v >> shift) & 0xFF);
    header += std::string("\x08\x06\x00\x00\x01", 5);  // 8 bits, RGBA, deflate, no filter, Adam7
    appendChunk(png, "IHDR", header);
    // Adam7's seven passes, each a picture of its own rows with a filter byte in front of each row.
    std::size_t raw = 0;
    const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                              {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    for (const auto& p : passes) {
        const std::size_t w = width > static_cast<std::uint32_t>(p[0]) ? (width - p[0] + p[2] - 1) / p[2] : 0;
        const std::size_t h = height > static_cast<std::uint32_t>(p[1]) ? (height - p[1] + p[3] - 1) / p[3] : 0;
        if (w > 0 && h > 0) raw += h * (1 + w * 4);
    }
    const std::string rows(pixels ? raw : 0, '\0');
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(rows.data()),
             static_cast<uLong>(rows.size()));
    packed.resize(size);
    appendChunk(png, "IDAT", packed);
    appendChunk(png, "IEND", "");
    return png;
}

long peakResidentKb() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

// An interlaced picture cannot be scaled down row by row as it arrives, so all of it is decoded at once;
// one that claims far more than an avatar is shown at is refused from its header. The 68-byte picture
// that claims 8192 x 8192 once made the download thread take a quarter of a gigabyte.
TEST_F(HttpTest, InterlacedPicturesAreDecodedOnlyWhenTheirSizeIsSane) {
    struct Case {
        const char* path;
        std::string body;
        int width;  // of the decoded picture; 0: refused
    };
    const Case cases[] = {
        {"/bomb.png", interlacedPng(8192, 8192, false), 0},
        {"/large.png", interlacedPng(3000, 3000, true), 0},
        {"/fair.png", interlacedPng(1200, 600, true), 512},
        {"/small.png", interlacedPng(40, 30, true), 40},
    };
    ASSERT_LT(cases[0].body.size(), 80u);
    std::map<std::string, testsupport::LocalHttpServer::Reply> routes;
    for (const Case& c : cases) routes[c.path] = {200, c.body};
    testsupport::LocalHttpServer pictures{routes};

    struct Decoded {
        int width = 0;
    };
    HttpClient::Prepare<Decoded> prepare = [](const HttpResponse& reply) -> std::unique_ptr<Decoded> {
        int w = 0, h = 0;
        std::vector<std::uint8_t> rgba;
        if (!decodeImage(reply.body.data(), reply.body.size(), 512, w, h, rgba)) return nullptr;
        return std::make_unique<Decoded>(Decoded{w});
    };
    const long before = peakResidentKb();
    std::map<std::string, int> got;
    for (const Case& c : cases) {
        Director::getInstance()->getHttpClient()->get<Decoded>(
            pictures.url(c.path), "", prepare,
            [&got, path = std::string(c.path)](const HttpResponse&, std::unique_ptr<Decoded> result) {
                got[path] = result ? result->width : 0;
            });
    }
    for (int i = 0; i < 1000 && got.size() < std::size(cases); ++i) {
        driver.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(got.size(), std::size(cases));
    for (const Case& c : cases) EXPECT_EQ(got[c.path], c.width) << c.path;
    // The fair one needs 1200 x 600 x 4 bytes, under 3 MB, while it is decoded; the bomb alone once took 256 MiB.
    EXPECT_LT(peakResidentKb() - before, 40 * 1024) << "peak grew by " << (peakResidentKb() - before) << " KiB";
}
