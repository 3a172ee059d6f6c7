// A network that is not there, for a board off the air (the tests use it, and the program
// when no board is set). Every request is answered at once with status 0 and kNoNetwork,
// so the board's runs simply wait in their queue.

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
