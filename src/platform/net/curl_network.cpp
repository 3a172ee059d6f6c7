// The network on libcurl: one worker thread runs every request through one multi handle,
// so that many go at once and none waits for another; the program's thread only moves
// plain data in and out under a lock.

#include "platform/network.h"

#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace {

// libcurl's global state is made once, before any thread of ours uses it, and kept.
void StartCurlOnce() {
    // A static local is initialised by the first call alone, and C++ makes other threads wait for
    // it, so several networks share one initialisation.
    static const CURLcode started = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)started;
}

std::string Lower(std::string text) {
    for (char& c : text) {
        // tolower is undefined for negative values, which a plain char above 127 can be; hence the
        // cast to unsigned char first.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// One request under way: its easy handle and what has come so far.
struct Transfer {
    long long id = 0;
    NetRequest request;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    NetAnswer answer;
    bool tooLarge = false;
    // libcurl writes here while the transfer runs. It starts empty, so an empty text afterwards
    // means libcurl left no details.
    char errorText[CURL_ERROR_SIZE] = {};
};

size_t TakeBody(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // With a limit of 1000 and 900 bytes held, a piece of 200 is refused whole, while one of 100
    // just fits. Returning fewer bytes than were given is how a callback makes libcurl fail the
    // transfer; `tooLarge` lets Collect tell this from other write errors.
    if (transfer.answer.body.size() + bytes > static_cast<size_t>(transfer.request.answerLimit)) {
        transfer.tooLarge = true;
        return 0;  // libcurl ends the transfer
    }
    transfer.answer.body.append(data, bytes);
    return bytes;
}

// One header line of the answer ("Name: value\r\n"); a new status line (after a 100
// Continue) starts the list again.
size_t TakeHeader(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    std::string line(data, bytes);
    // The blank line that ends the headers becomes empty here, holds no colon and is passed over.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    if (line.rfind("HTTP/", 0) == 0) {
        transfer.answer.headers.clear();
        return bytes;
    }
    const size_t colon = line.find(':');
    // Headers past the hundredth are dropped, but the transfer goes on.
    if (colon != std::string::npos && transfer.answer.headers.size() < 100) {
        // "Content-Type: text/html" becomes "content-type" and "text/html". A header with no value
        // has no start, and substr would throw on it, inside a call from libcurl.
        const size_t start = line.find_first_not_of(" \t", colon + 1);
        transfer.answer.headers.emplace_back(Lower(line.substr(0, colon)),
                                             start == std::string::npos ? "" : line.substr(start));
    }
    return bytes;
}

void SetUp(Transfer& t) {
    CURL* easy = t.easy;
    curl_easy_setopt(easy, CURLOPT_URL, t.request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect comes back as an ordinary answer with its 3xx status.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for timeouts, which does not go with running it on a worker
    // thread.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Certificates and host names are always checked.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // A timeout of 0 or less means 20 seconds. Connecting may take at most 10 of them: 60 gives
    // 10, 5 gives 5.
    const long timeout = t.request.timeoutSeconds > 0 ? t.request.timeoutSeconds : 20;
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, timeout);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, timeout < 10 ? timeout : 10L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, TakeBody);
    // libcurl keeps this address, and that of `errorText`, until the handle is cleaned up, so the
    // Transfer must not move; it lives behind a unique_ptr for that reason.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, TakeHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "porukaton");
    if (t.request.method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // POSTFIELDS does not copy the body, which is why the request stays in the Transfer. The
        // size is given apart because the body may hold zero bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t.request.body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.request.body.size()));
    } else if (t.request.method != "GET") {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, t.request.method.c_str());
    }
    // No "Expect: 100-continue" wait before a body.
    t.headerList = curl_slist_append(t.headerList, "Expect:");
    for (const auto& [name, value] : t.request.headers) {
        t.headerList = curl_slist_append(t.headerList, (name + ": " + value).c_str());
    }
    // The strings were copied into the list, but the list itself is only pointed to, so it is
    // freed in Finish and not here.
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headerList);
}

// A request goes from Send into `waiting_`, through Start into `running_`, through Collect into
// `answers_`, and out by Poll. The mutex guards the two queues, the id counter and `pending_`.
// Other threads may only wake the multi handle; all other use of it is the worker's, or the
// destructor's after the join.
class CurlNetwork final : public Network {
public:
    CurlNetwork() {
        StartCurlOnce();
        multi_ = curl_multi_init();
        // Started in the body, when every member exists: `worker_` is declared before the mutex
        // and the queues, so starting it in the initialiser list would let Work use them too
        // early.
        worker_ = std::thread([this] { Work(); });
    }

    ~CurlNetwork() override {
        // The flag is set before the wake-up, so the worker finds it when its poll returns. Only
        // after the join may this thread touch `running_`. Requests still under way get no answer.
        stopping_ = true;
        curl_multi_wakeup(multi_);
        worker_.join();
        for (auto& [easy, transfer] : running_) {
            curl_multi_remove_handle(multi_, easy);
            Finish(*transfer);
        }
        curl_multi_cleanup(multi_);
    }

    CurlNetwork(const CurlNetwork&) = delete;
    CurlNetwork& operator=(const CurlNetwork&) = delete;

    long long Send(NetRequest request) override {
        auto transfer = std::make_unique<Transfer>();
        std::lock_guard<std::mutex> lock(mutex_);
        transfer->id = ++lastId_;
        transfer->answer.id = transfer->id;
        transfer->request = std::move(request);
        // Copied out now, since the next line gives the transfer away.
        const long long id = transfer->id;
        waiting_.push_back(std::move(transfer));
        pending_ += 1;
        // Cuts short the worker's wait, so a new request need not sit out the rest of the 200 ms.
        curl_multi_wakeup(multi_);
        return id;
    }

    bool Poll(NetAnswer& answer) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (answers_.empty()) {
            return false;
        }
        answer = std::move(answers_.front());
        answers_.pop_front();
        // Lowered only here, so Pending also counts answers that have come but have not been
        // taken.
        pending_ -= 1;
        return true;
    }

    int Pending() const override {
        std::lock_guard<std::mutex> lock(mutex_);
        return pending_;
    }

private:
    static void Finish(Transfer& t) {
        // The easy handle goes before the header list it points to.
        curl_easy_cleanup(t.easy);
        curl_slist_free_all(t.headerList);
        t.easy = nullptr;
        t.headerList = nullptr;
    }

    void Answer(Transfer& t) {
        std::lock_guard<std::mutex> lock(mutex_);
        answers_.push_back(std::move(t.answer));
    }

    void Start(std::unique_ptr<Transfer> t) {
        const std::string& url = t->request.url;
        if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
            // Refusals take the same road as real answers, so the caller hears of them from Poll
            // under the id that Send returned.
            t->answer.error = "not an http:// or https:// address";
            Answer(*t);
            return;
        }
        t->easy = curl_easy_init();
        if (t->easy == nullptr) {
            t->answer.error = "the network library could not start a request";
            Answer(*t);
            return;
        }
        SetUp(*t);
        curl_multi_add_handle(multi_, t->easy);
        CURL* easy = t->easy;
        running_[easy] = std::move(t);
    }

    void Collect() {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            // Both values are copied out first, because removing the handle from the multi handle
            // makes `message` invalid.
            CURL* easy = message->easy_handle;
            const CURLcode result = message->data.result;
            auto found = running_.find(easy);
            if (found == running_.end()) {
                continue;
            }
            std::unique_ptr<Transfer> t = std::move(found->second);
            running_.erase(found);
            curl_multi_remove_handle(multi_, easy);
            if (result == CURLE_OK) {
                // CURLE_OK means that an answer came, not that the server agreed: a 404 arrives
                // here with its status and body.
                long status = 0;
                curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
                t->answer.status = static_cast<int>(status);
            } else {
                // A part of an answer is never passed on: status 0 goes with an empty body, no
                // headers and an error text.
                t->answer.status = 0;
                t->answer.body.clear();
                t->answer.headers.clear();
                if (t->tooLarge) {
                    t->answer.error =
                        "the answer is larger than " + std::to_string(t->request.answerLimit) + " bytes";
                } else {
                    t->answer.error = t->errorText[0] != '\0' ? t->errorText : curl_easy_strerror(result);
                }
            }
            Finish(*t);
            Answer(*t);
        }
    }

    void Work() {
        while (!stopping_) {
            std::deque<std::unique_ptr<Transfer>> fresh;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // The queue is taken whole so that Start runs without the lock. Start may call
                // Answer, which locks the same mutex, and would deadlock if it were still held.
                fresh.swap(waiting_);
            }
            for (auto& t : fresh) {
                Start(std::move(t));
            }
            int still = 0;
            curl_multi_perform(multi_, &still);
            Collect();
            // Waits for network activity or a wake-up, 200 ms at most, before the stop flag is
            // looked at again.
            curl_multi_poll(multi_, nullptr, 0, 200, nullptr);
        }
    }

    CURLM* multi_ = nullptr;
    std::thread worker_;
    // Atomic because the worker reads it without taking the lock.
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    long long lastId_ = 0;
    int pending_ = 0;
    std::deque<std::unique_ptr<Transfer>> waiting_;
    std::deque<NetAnswer> answers_;
    std::map<CURL*, std::unique_ptr<Transfer>> running_;  // the worker's alone
};

}  // namespace

std::unique_ptr<Network> MakeNetwork() {
    return std::make_unique<CurlNetwork>();
}
