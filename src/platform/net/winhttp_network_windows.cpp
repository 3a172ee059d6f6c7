// The network on WinHTTP (Windows): a few worker threads each run one request at a time
// through WinHTTP's synchronous calls, so that a slow request holds up no frame and no
// other request; the program's thread only moves plain data in and out under a lock, and
// answers a request past its timeout itself. Certificates and host names are checked (WinHTTP's default,
// never turned off), no redirect is followed, every wait is bounded by the request's timeout and an answer
// over its limit is dropped.

#include "platform/network.h"

#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace {

constexpr int kWorkers = 4;       // requests at once
constexpr int kMostWorkers = 16;  // with those still waiting after their timeout

std::wstring Wide(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(std::max(length, 0)), L'\0');
    if (length > 0) {
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    }
    return wide;
}

std::string Narrow(const wchar_t* text, size_t size) {
    if (size == 0) {
        return {};
    }
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(size), nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(std::max(length, 0)), '\0');
    if (length > 0) {
        WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(size), narrow.data(), length, nullptr,
                            nullptr);
    }
    return narrow;
}

std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Why a WinHTTP call failed, in words.
std::string Reason(DWORD code) {
    switch (code) {
    case ERROR_WINHTTP_TIMEOUT: return "the request timed out";
    case ERROR_WINHTTP_CANNOT_CONNECT: return "could not connect to the server";
    case ERROR_WINHTTP_CONNECTION_ERROR: return "the connection was reset or closed";
    case ERROR_WINHTTP_NAME_NOT_RESOLVED: return "the server's name could not be resolved";
    case ERROR_WINHTTP_SECURE_FAILURE:
    case ERROR_WINHTTP_SECURE_INVALID_CA:
    case ERROR_WINHTTP_SECURE_CERT_CN_INVALID:
    case ERROR_WINHTTP_SECURE_CERT_DATE_INVALID:
    case ERROR_WINHTTP_SECURE_INVALID_CERT:
    case ERROR_WINHTTP_SECURE_CERT_REVOKED:
    case ERROR_WINHTTP_SECURE_CHANNEL_ERROR:
        return "the secure connection (TLS) could not be made or its certificate was refused";
    case ERROR_WINHTTP_INVALID_SERVER_RESPONSE: return "the server's answer is not HTTP";
    case ERROR_WINHTTP_OPERATION_CANCELLED: return "the request was cancelled";
    case ERROR_WINHTTP_UNRECOGNIZED_SCHEME:
    case ERROR_WINHTTP_INVALID_URL: return "the address cannot be read";
    default: return "the network failed (WinHTTP error " + std::to_string(code) + ")";
    }
}

// Handles closed in the reverse order of their opening; the request's through
// `closeRequest`, which the network may have closed already.
struct Handles {
    HINTERNET session = nullptr;
    HINTERNET connection = nullptr;
    HINTERNET request = nullptr;
    std::function<void(HINTERNET)> closeRequest;
    Handles() = default;
    Handles(const Handles&) = delete;
    Handles& operator=(const Handles&) = delete;
    ~Handles() {
        if (request != nullptr) {
            closeRequest(request);
        }
        for (HINTERNET handle : {connection, session}) {
            if (handle != nullptr) {
                WinHttpCloseHandle(handle);
            }
        }
    }
};

// The answer's header lines ("Name: value"), names in lower case; the status line and a
// 100 Continue's lines are not among them.
std::vector<NetHeader> ReadHeaders(HINTERNET request) {
    DWORD size = 0;
    WinHttpQueryHeaders(request, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX, nullptr, &size,
                        WINHTTP_NO_HEADER_INDEX);
    std::vector<NetHeader> headers;
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0) {
        return headers;
    }
    std::wstring raw(size / sizeof(wchar_t) + 1, L'\0');
    if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX,
                             raw.data(), &size, WINHTTP_NO_HEADER_INDEX)) {
        return headers;
    }
    const std::string text = Narrow(raw.data(), size / sizeof(wchar_t));
    size_t at = 0;
    while (at < text.size() && headers.size() < 100) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = text.substr(at, end - at);
        at = end + 2;
        if (line.rfind("HTTP/", 0) == 0) {
            headers.clear();
            continue;
        }
        const size_t colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        const size_t start = line.find_first_not_of(" \t", colon + 1);
        headers.emplace_back(Lower(line.substr(0, colon)),
                             start == std::string::npos ? "" : line.substr(start));
    }
    return headers;
}

// The request's address in WinHTTP's parts, or "" with the reason in `error`.
struct Address {
    std::wstring host;
    std::wstring path;  // with its query
    INTERNET_PORT port = 0;
    bool secure = false;
};

bool CrackAddress(const std::string& url, Address& address, std::string& error) {
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        error = "not an http:// or https:// address";
        return false;
    }
    const std::wstring wide = Wide(url);
    URL_COMPONENTS parts = {};
    parts.dwStructSize = sizeof(parts);
    parts.dwHostNameLength = static_cast<DWORD>(-1);
    parts.dwUrlPathLength = static_cast<DWORD>(-1);
    parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!WinHttpCrackUrl(wide.c_str(), static_cast<DWORD>(wide.size()), 0, &parts) ||
        parts.dwHostNameLength == 0) {
        error = "the address cannot be read";
        return false;
    }
    address.host.assign(parts.lpszHostName, parts.dwHostNameLength);
    address.path.assign(parts.lpszUrlPath != nullptr ? parts.lpszUrlPath : L"", parts.dwUrlPathLength);
    if (parts.lpszExtraInfo != nullptr) {
        address.path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    }
    if (address.path.empty()) {
        address.path = L"/";
    }
    address.port = parts.nPort;
    address.secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
    return true;
}

// One request from start to end on the calling thread. `opened` is told of the request's
// handle as soon as it exists (false: the network is ending), so that the network's end
// can close it and so cut the wait short; `closed` closes it unless the end has.
NetAnswer Exchange(const NetRequest& request, const std::function<bool(HINTERNET)>& opened,
                   const std::function<void(HINTERNET)>& closed) {
    NetAnswer answer;
    Address address;
    if (!CrackAddress(request.url, address, answer.error)) {
        return answer;
    }
    const int seconds = request.timeoutSeconds > 0 ? request.timeoutSeconds : 20;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    auto left = [&] {
        const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        return static_cast<int>(std::max<long long>(rest.count(), 1));
    };
    auto failed = [&](DWORD code) {
        NetAnswer failure;
        failure.error = Reason(code);
        return failure;
    };

    Handles h;
    h.closeRequest = closed;
    h.session = WinHttpOpen(L"porukaton", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                            WINHTTP_NO_PROXY_BYPASS, 0);
    if (h.session == nullptr) {
        return failed(GetLastError());
    }
    const int connect = std::min(seconds, 10) * 1000;
    WinHttpSetTimeouts(h.session, connect, connect, seconds * 1000, seconds * 1000);
    h.connection = WinHttpConnect(h.session, address.host.c_str(), address.port, 0);
    if (h.connection == nullptr) {
        return failed(GetLastError());
    }
    const std::wstring method = Wide(request.method);
    HINTERNET handle =
        WinHttpOpenRequest(h.connection, method.c_str(), address.path.c_str(), nullptr, WINHTTP_NO_REFERER,
                           WINHTTP_DEFAULT_ACCEPT_TYPES, address.secure ? WINHTTP_FLAG_SECURE : 0);
    if (handle == nullptr) {
        return failed(GetLastError());
    }
    if (!opened(handle)) {
        WinHttpCloseHandle(handle);
        return failed(ERROR_WINHTTP_OPERATION_CANCELLED);
    }
    h.request = handle;
    // No redirect is followed: a 3xx is the answer. No security flag is ever set, so
    // certificates and host names are checked.
    DWORD never = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
    WinHttpSetOption(h.request, WINHTTP_OPTION_REDIRECT_POLICY, &never, sizeof(never));
    DWORD noCookies = WINHTTP_DISABLE_COOKIES;
    WinHttpSetOption(h.request, WINHTTP_OPTION_DISABLE_FEATURE, &noCookies, sizeof(noCookies));

    std::string lines;
    for (const auto& [name, value] : request.headers) {
        lines += name + ": " + value + "\r\n";
    }
    const std::wstring headers = Wide(lines);
    LPVOID body = request.body.empty() ? WINHTTP_NO_REQUEST_DATA : const_cast<char*>(request.body.data());
    const auto bodySize = static_cast<DWORD>(request.body.size());
    if (!WinHttpSendRequest(h.request, headers.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : headers.c_str(),
                            static_cast<DWORD>(headers.size()), body, bodySize, bodySize, 0)) {
        return failed(GetLastError());
    }
    WinHttpSetTimeouts(h.request, connect, connect, left(), left());
    if (!WinHttpReceiveResponse(h.request, nullptr)) {
        return failed(GetLastError());
    }
    DWORD status = 0;
    DWORD statusSize = sizeof(status);
    if (!WinHttpQueryHeaders(h.request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &statusSize, WINHTTP_NO_HEADER_INDEX)) {
        return failed(GetLastError());
    }
    answer.headers = ReadHeaders(h.request);
    const std::string tooLarge =
        "the answer is larger than " + std::to_string(request.answerLimit) + " bytes";
    const std::string length = AnswerHeader(answer, "content-length");
    if (!length.empty() && std::atoll(length.c_str()) > request.answerLimit) {
        NetAnswer failure;
        failure.error = tooLarge;
        return failure;
    }
    char chunk[16384];
    for (;;) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return failed(ERROR_WINHTTP_TIMEOUT);
        }
        WinHttpSetTimeouts(h.request, connect, connect, left(), left());
        DWORD got = 0;
        if (!WinHttpReadData(h.request, chunk, sizeof(chunk), &got)) {
            return failed(GetLastError());
        }
        if (got == 0) {
            break;
        }
        if (static_cast<long long>(answer.body.size() + got) > request.answerLimit) {
            NetAnswer failure;
            failure.error = tooLarge;
            return failure;
        }
        answer.body.append(chunk, got);
    }
    answer.status = static_cast<int>(status);
    return answer;
}

struct Job {
    long long id = 0;
    NetRequest request;
};

// A request a worker runs: when it must end, and its handle once it has one.
struct Running {
    std::chrono::steady_clock::time_point deadline;
    HINTERNET handle = nullptr;
    bool handleClosed = false;
    bool abandoned = false;  // answered already (timed out, or the network ended): its result is dropped
};

// What the program's thread and the workers share. The workers keep it alive: a worker
// still waiting in WinHTTP when the network ends finishes on its own, and its answer is
// dropped.
struct Shared {
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    int workers = 0;
    std::deque<Job> waiting;
    std::deque<NetAnswer> answers;
    std::map<long long, Running> running;

    // Under the lock: the request gives up its wait (its handle closed, which ends the
    // WinHTTP call that waits on it where the system allows).
    void Abandon(Running& r) {
        r.abandoned = true;
        if (r.handle != nullptr && !r.handleClosed) {
            WinHttpCloseHandle(r.handle);
            r.handleClosed = true;
        }
    }
};

void StartWorker(const std::shared_ptr<Shared>& shared);

void Work(const std::shared_ptr<Shared>& shared) {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(shared->mutex);
            shared->wake.wait(lock, [&] { return shared->stopping || !shared->waiting.empty(); });
            if (shared->stopping) {
                shared->workers -= 1;
                return;
            }
            job = std::move(shared->waiting.front());
            shared->waiting.pop_front();
            const int seconds = job.request.timeoutSeconds > 0 ? job.request.timeoutSeconds : 20;
            shared->running[job.id].deadline =
                std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        }
        const long long id = job.id;
        NetAnswer answer = Exchange(
            job.request,
            [&](HINTERNET handle) {
                std::lock_guard<std::mutex> lock(shared->mutex);
                Running& r = shared->running[id];
                if (r.abandoned) {
                    return false;
                }
                r.handle = handle;
                return true;
            },
            [&](HINTERNET handle) {
                std::lock_guard<std::mutex> lock(shared->mutex);
                Running& r = shared->running[id];
                if (!r.handleClosed) {
                    WinHttpCloseHandle(handle);
                    r.handleClosed = true;
                }
            });
        std::lock_guard<std::mutex> lock(shared->mutex);
        const bool abandoned = shared->running[id].abandoned;
        shared->running.erase(id);
        if (!abandoned) {
            answer.id = id;
            shared->answers.push_back(std::move(answer));
        } else if (shared->workers > kWorkers) {
            shared->workers -= 1;  // one started in this one's place carries on
            return;
        }
    }
}

void StartWorker(const std::shared_ptr<Shared>& shared) {
    shared->workers += 1;
    std::thread([shared] { Work(shared); }).detach();
}

class WinHttpNetwork final : public Network {
public:
    WinHttpNetwork() : shared_(std::make_shared<Shared>()) {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        for (int i = 0; i < kWorkers; ++i) {
            StartWorker(shared_);
        }
    }

    // Never waits: what is under way is abandoned, and its workers end when their call does.
    ~WinHttpNetwork() override {
        {
            std::lock_guard<std::mutex> lock(shared_->mutex);
            shared_->stopping = true;
            shared_->waiting.clear();
            for (auto& [id, r] : shared_->running) {
                shared_->Abandon(r);
            }
        }
        shared_->wake.notify_all();
    }

    WinHttpNetwork(const WinHttpNetwork&) = delete;
    WinHttpNetwork& operator=(const WinHttpNetwork&) = delete;

    long long Send(NetRequest request) override {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        Job job;
        job.id = ++lastId_;
        job.request = std::move(request);
        shared_->waiting.push_back(std::move(job));
        pending_ += 1;
        shared_->wake.notify_one();
        return lastId_;
    }

    // A request past its timeout is answered here, whatever its worker still waits for
    // (some systems do not end a WinHTTP wait at its timeout or when its handle closes);
    // another worker takes that one's place, up to kMostWorkers.
    bool Poll(NetAnswer& answer) override {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        const auto now = std::chrono::steady_clock::now();
        for (auto& [id, r] : shared_->running) {
            if (!r.abandoned && now > r.deadline + std::chrono::milliseconds(500)) {
                shared_->Abandon(r);
                NetAnswer late;
                late.id = id;
                late.error = Reason(ERROR_WINHTTP_TIMEOUT);
                shared_->answers.push_back(std::move(late));
                if (shared_->workers < kMostWorkers) {
                    StartWorker(shared_);
                }
            }
        }
        if (shared_->answers.empty()) {
            return false;
        }
        answer = std::move(shared_->answers.front());
        shared_->answers.pop_front();
        pending_ -= 1;
        return true;
    }

    int Pending() const override {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        return pending_;
    }

private:
    std::shared_ptr<Shared> shared_;
    long long lastId_ = 0;
    int pending_ = 0;
};

}  // namespace

std::unique_ptr<Network> MakeNetwork() {
    return std::make_unique<WinHttpNetwork>();
}
