// A network that is not there: the Windows and browser builds have none yet, and tests use
// it for a board off the air. Every request is answered at once with status 0 and
// kNoNetwork, so the board's runs simply wait in their queue.

#include "platform/network.h"

#include <deque>

namespace {

class NoNetwork final : public Network {
public:
    long long Send(NetRequest request) override {
        (void)request;
        NetAnswer answer;
        answer.id = ++lastId_;
        answer.error = kNoNetwork;
        answers_.push_back(answer);
        return answer.id;
    }

    bool Poll(NetAnswer& answer) override {
        if (answers_.empty()) {
            return false;
        }
        answer = answers_.front();
        answers_.pop_front();
        return true;
    }

    int Pending() const override { return static_cast<int>(answers_.size()); }

private:
    long long lastId_ = 0;
    std::deque<NetAnswer> answers_;
};

}  // namespace

std::unique_ptr<Network> MakeNoNetwork() {
    return std::make_unique<NoNetwork>();
}

#if defined(_WIN32) || defined(__EMSCRIPTEN__)
std::unique_ptr<Network> MakeNetwork() {
    return MakeNoNetwork();
}
#endif
