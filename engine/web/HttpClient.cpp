// The HTTP client in a browser, where there are no threads: the browser's fetch does the transfer with the
// limits the desktop's worker has (only http and https, the body capped, a transfer that stalls or takes
// too long given up), and the reply's preparation runs on the main thread before its callback.
#include "engine/HttpClient.h"

#include "engine/Application.h"
#include "engine/Scheduler.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

namespace engine {

namespace {

constexpr long kMaxBody = 16L << 20;

// One request on its way; the browser hands it back to orvello_http_done.
struct Pending {
    std::shared_ptr<std::atomic<bool>> alive;
    Scheduler* scheduler;
    std::string url;
    std::string tag;
    HttpClient::Callback callback;
    std::function<void(const HttpResponse&)> prepare;
};

// clang-format off
EM_JS(void, orvello_http_start, (void* pending, const char* url, int connectMs, int totalMs, int lowBytes,
                                 int lowMs, int maxBytes), {
    const address = UTF8ToString(url);
    const control = new AbortController();
    let why = "";
    const stop = (reason) => { if (!why) why = reason; control.abort(); };
    const total = setTimeout(() => stop("the transfer took too long"), totalMs);
    const connect = setTimeout(() => stop("no answer in time"), connectMs);
    let received = 0;
    let windowStart = 0;
    const stall = setInterval(() => {
        if (received - windowStart < lowBytes * lowMs / 1000) stop("the transfer stalled");
        windowStart = received;
    }, lowMs);
    const finish = (status, bytes, error) => {
        clearTimeout(total);
        clearTimeout(connect);
        clearInterval(stall);
        let ptr = 0;
        if (bytes && bytes.length) {
            ptr = _malloc(bytes.length);
            HEAPU8.set(bytes, ptr);
        }
        const message = error ? allocateUTF8(error) : 0;
        _orvello_http_done(pending, status, ptr, bytes ? bytes.length : 0, message);
    };
    fetch(address, {signal: control.signal, redirect: "follow", credentials: "omit"}).then(async (response) => {
        clearTimeout(connect);
        if (!/^https?:/.test(response.url || address)) throw new Error("redirected away from the web");
        const reader = response.body.getReader();
        const parts = [];
        for (;;) {
            const {done, value} = await reader.read();
            if (done) break;
            received += value.length;
            if (received > maxBytes) { stop("the reply is too large"); throw new Error(why); }
            parts.push(value);
        }
        const body = new Uint8Array(received);
        let at = 0;
        for (const part of parts) { body.set(part, at); at += part.length; }
        finish(response.status, body, "");
    }).catch((error) => finish(0, null, why || String(error && error.message || error)));
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void orvello_http_done(void* handle, int status, std::uint8_t* body, int size,
                                                       char* error) {
    std::unique_ptr<Pending> pending(static_cast<Pending*>(handle));
    auto response = std::make_shared<HttpResponse>();
    response->url = pending->url;
    response->tag = pending->tag;
    response->status = status;
    response->succeeded = error == nullptr && status >= 200 && status < 300;
    if (error != nullptr) response->error = error;
    if (error == nullptr && body != nullptr) response->body.assign(body, body + size);
    std::free(body);
    std::free(error);
    if (!pending->alive->load()) return;
    if (response->succeeded && pending->prepare) pending->prepare(*response);
    // As on the desktop, the reply reaches its callback in a frame of the game.
    pending->scheduler->performFunctionInMainThread(
        [alive = pending->alive, response, callback = std::move(pending->callback)] {
            if (alive->load() && callback) callback(*response);
        });
}

HttpClient::HttpClient(Scheduler& scheduler, Limits limits)
    : mScheduler(scheduler), mLimits(limits), mAlive(std::make_shared<std::atomic<bool>>(true)) {}

// Transfers still in flight finish in the browser; their replies find the client gone and are dropped.
HttpClient::~HttpClient() { mAlive->store(false); }

bool HttpClient::get(const std::string& url, const std::string& tag, Callback callback) {
    return queue(url, tag, std::move(callback), {});
}

bool HttpClient::queue(const std::string& url, const std::string& tag, Callback callback,
                       std::function<void(const HttpResponse&)> prepare) {
    if (!isWebAddress(url)) return false;
    auto* pending = new Pending{mAlive, &mScheduler, url, tag, std::move(callback), std::move(prepare)};
    orvello_http_start(pending, url.c_str(), static_cast<int>(mLimits.connectSeconds * 1000),
                       static_cast<int>(mLimits.totalSeconds * 1000), static_cast<int>(mLimits.lowSpeedBytes),
                       static_cast<int>(mLimits.lowSpeedSeconds * 1000), static_cast<int>(kMaxBody));
    return true;
}

void HttpClient::work() {}

HttpResponse HttpClient::fetch(const Request&) { return {}; }

}  // namespace engine
