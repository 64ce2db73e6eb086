#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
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
// Only http and https are fetched, redirects included; bodies are capped at 16 MiB.
class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    explicit HttpClient(Scheduler& scheduler);
    // Abandons what is still in flight; no callback runs after this.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Queues a GET; false (and no callback ever) when the address is not http or https.
    bool get(const std::string& url, const std::string& tag, Callback callback);

private:
    struct Request {
        std::string url;
        std::string tag;
        Callback callback;
    };
    void work();
    HttpResponse fetch(const Request& request);

    Scheduler& mScheduler;
    std::mutex mLock;
    std::condition_variable mWake;
    std::deque<Request> mQueue;
    Callback mAbandoned;  // the callback of a reply that came while stopping; dropped on the main thread
    std::atomic<bool> mStopping{false};
    std::shared_ptr<std::atomic<bool>> mAlive;  // cleared when the client goes; queued replies check it
    std::thread mWorker;
};

}  // namespace engine
