/*
 * Fetches web addresses one at a time on a worker thread and hands the responses back on the main
 * thread. queue() puts a request in mQueue; work() takes it out, runs fetch() through libcurl,
 * lets prepare look at a good response while still on the worker, and posts the callback through
 * the Scheduler. mLock guards the queue and the hand-over at shutdown. mAlive, shared with the
 * posted functions, keeps a callback from running once the client is gone.
 */
#include "engine/HttpClient.h"

#include "engine/Application.h"
#include "engine/Scheduler.h"

#include <curl/curl.h>

#include <memory>

namespace engine {

namespace {

constexpr std::size_t kMaxBody = 16u << 20;

struct Transfer {
    std::vector<std::uint8_t>* body;
    const std::atomic<bool>* stopping;
};

// curl may call this many times in one transfer. A return value other than the byte count makes
// curl stop with an error, after which fetch() clears the partial body.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (t->body->size() + n > kMaxBody) return 0;  // too large: abort the transfer
    t->body->insert(t->body->end(), data, data + n);
    return n;
}

// A nonzero return makes curl give up, so the destructor need not wait for a long download to
// finish.
int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->stopping->load() ? 1 : 0;
}

}  // namespace

HttpClient::HttpClient(Scheduler& scheduler, Limits limits)
    : mScheduler(scheduler), mLimits(limits), mAlive(std::make_shared<std::atomic<bool>>(true)) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    mWorker = std::thread([this] { work(); });
}

HttpClient::~HttpClient() {
    mAlive->store(false);
    {
        std::lock_guard<std::mutex> lock(mLock);
        // Set under the lock so that work() cannot miss it between testing its wait condition and
        // going to sleep. The join() below must finish before the members the worker uses are
        // destroyed.
        mStopping = true;
        mQueue.clear();
    }
    mWake.notify_all();
    mWorker.join();
}

bool HttpClient::get(const std::string& url, const std::string& tag, Callback callback) {
    return queue(url, tag, std::move(callback), {});
}

bool HttpClient::queue(const std::string& url, const std::string& tag, Callback callback,
                       std::function<void(const HttpResponse&)> prepare) {
    // A refused address never reaches the queue, so its callback will not run; true only means
    // queued, not fetched.
    if (!isWebAddress(url)) return false;
    {
        std::lock_guard<std::mutex> lock(mLock);
        mQueue.push_back({url, tag, std::move(callback), std::move(prepare)});
    }
    mWake.notify_one();
    return true;
}

void HttpClient::work() {
    for (;;) {
        Request request;
        {
            std::unique_lock<std::mutex> lock(mLock);
            mWake.wait(lock, [this] { return mStopping || !mQueue.empty(); });
            if (mStopping) return;
            request = std::move(mQueue.front());
            mQueue.pop_front();
        }
        auto response = std::make_shared<HttpResponse>(fetch(request));
        if (response->succeeded && request.prepare && !mStopping) request.prepare(*response);
        // Destroys prepare and its captures here on the worker thread, before the callback is
        // handed over.
        request.prepare = nullptr;
        // The callback's captures belong to the main thread: it is only moved here, never copied or
        // destroyed, and one that cannot be delivered is left for the destructor to drop.
        std::lock_guard<std::mutex> lock(mLock);
        // Tested and posted under one lock, so the destructor cannot set mStopping between the
        // two.
        if (mStopping) {
            mAbandoned = std::move(request.callback);
            return;
        }
        mScheduler.performFunctionInMainThread([alive = mAlive, response, callback = std::move(request.callback)] {
            if (alive->load() && callback) callback(*response);
        });
    }
}

HttpResponse HttpClient::fetch(const Request& request) {
    HttpResponse response;
    response.url = request.url;
    response.tag = request.tag;
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        response.error = "cannot start a transfer";
        return response;
    }
    Transfer transfer{&response.body, &mStopping};
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, mLimits.connectSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, mLimits.totalSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, mLimits.lowSpeedBytes);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, mLimits.lowSpeedSeconds);
    // Keeps curl from using signals for timeouts, which do not mix with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    curl_easy_cleanup(curl);
    if (code != CURLE_OK) {
        response.error = curl_easy_strerror(code);
        response.body.clear();
    }
    // A 404 answer is not a curl error: error stays empty and the body is kept, but succeeded is
    // false.
    response.succeeded = code == CURLE_OK && response.status >= 200 && response.status < 300;
    return response;
}

}  // namespace engine
