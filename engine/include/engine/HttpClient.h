#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class Scheduler;

struct HttpResponse {
    std::string url;
    std::string tag;
    bool succeeded = false;  // a reply with a 2xx status arrived
    long status = 0;         // the HTTP status, 0 when no reply came
    std::vector<std::uint8_t> body;
    std::string error;
};

// Fetches web addresses on a worker thread and hands each reply to its callback on the main thread.
// Only http and https are fetched, redirects included; bodies are capped at 16 MiB. In a browser, which has
// no threads, its fetch does the transfer with the same limits and the preparation runs on the main thread.
class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;
    // Work on a reply done on the worker before the callback, so that it costs no frame (decoding a
    // picture); it gets only the reply and must touch nothing of the main thread's.
    template <class T>
    using Prepare = std::function<std::unique_ptr<T>(const HttpResponse&)>;
    template <class T>
    using PreparedCallback = std::function<void(const HttpResponse&, std::unique_ptr<T>)>;

    // When a transfer gives up. One worker serves every request in turn, so a server that stalls must
    // not hold it long: below lowSpeedBytes a second for lowSpeedSeconds, the transfer fails, and so does
    // one that trickles just above that for longer than totalSeconds (the game fetches small pictures).
    struct Limits {
        long connectSeconds = 10;
        long totalSeconds = 10;
        long lowSpeedBytes = 256;
        long lowSpeedSeconds = 5;
    };

    explicit HttpClient(Scheduler& scheduler) : HttpClient(scheduler, Limits{}) {}
    HttpClient(Scheduler& scheduler, Limits limits);
    // Abandons what is still in flight; no callback runs after this.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Queues a GET; false (and no callback ever) when the address is not http or https.
    bool get(const std::string& url, const std::string& tag, Callback callback);
    // As get(), with prepare run on the worker on a reply that succeeded; its result reaches the callback
    // (null when the reply failed or prepare gave nothing).
    template <class T>
    bool get(const std::string& url, const std::string& tag, Prepare<T> prepare, PreparedCallback<T> callback) {
        // Written on the worker before the reply is queued, read on the main thread after.
        auto result = std::make_shared<std::unique_ptr<T>>();
        return queue(
            url, tag,
            [result, callback = std::move(callback)](const HttpResponse& reply) {
                if (callback) callback(reply, std::move(*result));
            },
            [result, prepare = std::move(prepare)](const HttpResponse& reply) {
                if (prepare) *result = prepare(reply);
            });
    }

private:
    struct Request {
        std::string url;
        std::string tag;
        Callback callback;
        // Lives and dies on the worker.
        std::function<void(const HttpResponse&)> prepare;
    };
    bool queue(const std::string& url, const std::string& tag, Callback callback,
               std::function<void(const HttpResponse&)> prepare);
    void work();
    HttpResponse fetch(const Request& request);

    Scheduler& mScheduler;
    const Limits mLimits;
    std::mutex mLock;
    std::condition_variable mWake;
    std::deque<Request> mQueue;
    Callback mAbandoned;  // the callback of a reply that came while stopping; dropped on the main thread
    std::atomic<bool> mStopping{false};
    std::shared_ptr<std::atomic<bool>> mAlive;  // cleared when the client goes; queued replies check it
    std::thread mWorker;
};

}  // namespace engine
