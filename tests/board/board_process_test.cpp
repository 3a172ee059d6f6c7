// The real porukaton-board program: an entry kept through a SIGKILL right after its 201,
// two board processes on one database seeing each other's entries, and SIGTERM
// finishing the request under way.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <memory>
#include <string>
#include <thread>

#include "board_support.h"

namespace {

// The parameter names the engine. Each test has its own database, held by the fixture so that it
// outlasts the board processes a test starts and stops on it.
class BoardProgram : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        database = std::make_unique<TestDatabase>(GetParam());
        if (database->url.empty()) {
            // A skip in SetUp keeps the test body from running, so the tests can count on a usable
            // `url`.
            GTEST_SKIP() << database->why;
        }
    }
    std::vector<std::string> Args() const { return {"--database", database->url, "--verifiers", "2"}; }
    std::unique_ptr<TestDatabase> database;
};

// Gives 0 for any reply but 200 too, so a failed request looks like an empty board; the tests here
// expect 1, which a failure can't satisfy.
size_t Entries(unsigned short port, const std::string& board = "clear") {
    const Reply reply = Send(port, "GET", "/api/v1/boards/" + board);
    return reply.status == 200 ? reply.json.at("entries").as_array().size() : 0;
}

TEST_P(BoardProgram, AnEntryOutlivesASigkillRightAfterIts201) {
    std::string id;
    {
        // The inner block ends this process before the second one opens the same database.
        BoardProcess board(Args(), database->folder + "/first.log");
        ASSERT_NE(board.port, 0) << "the board did not start; see " << board.log;
        const std::string token = Register(board.port, "kept");
        const Reply reply = Send(board.port, "POST", "/api/v1/runs", HeadedClear(41), token);
        // Sent before any check of the reply, so the board gets as little time as possible after
        // its answer to write anything more.
        board.Kill(SIGKILL);
        ASSERT_EQ(reply.status, 201) << reply.body;
        id = std::to_string(reply.json.at("id").as_int64());
        // A killed child still yields a wait status; -1 would mean it hadn't ended within 5
        // seconds.
        EXPECT_NE(board.Wait(5000), -1);
    }
    BoardProcess again(Args(), database->folder + "/second.log");
    ASSERT_NE(again.port, 0) << "the board did not start again; see " << again.log;
    const Reply page = Send(again.port, "GET", "/api/v1/boards/clear");
    ASSERT_EQ(page.status, 200);
    ASSERT_EQ(page.json.at("entries").as_array().size(), 1u) << page.body;
    EXPECT_EQ(std::to_string(page.json.at("entries").as_array()[0].at("id").as_int64()), id);
    // HeadedClear builds the same text again for the same seed and speed, so the stored replay can
    // be compared byte for byte.
    EXPECT_EQ(Send(again.port, "GET", "/api/v1/runs/" + id + "/replay").body, HeadedClear(41));
}

TEST_P(BoardProgram, TwoBoardsOnOneDatabaseSeeEachOthersEntries) {
    // Both processes run at the same time, so what one stores must be visible to the other without
    // a restart.
    BoardProcess one(Args(), database->folder + "/one.log");
    BoardProcess two(Args(), database->folder + "/two.log");
    ASSERT_NE(one.port, 0) << one.log;
    ASSERT_NE(two.port, 0) << two.log;
    const std::string token = Register(one.port, "both");
    // Registered on one, known to the other: a ticket there, a run sent there.
    const Reply ticket = Send(two.port, "POST", "/api/v1/tickets", "", token);
    EXPECT_EQ(ticket.status, 201) << ticket.body;
    EXPECT_EQ(Send(two.port, "POST", "/api/v1/players", "{\"name\": \"both\"}").status, 409);
    ASSERT_EQ(Send(two.port, "POST", "/api/v1/runs", HeadedClear(42), token).status, 201);
    EXPECT_EQ(Entries(one.port), 1u);
    // The same run, already accepted by the other process, must be refused here as a duplicate.
    EXPECT_EQ(Send(one.port, "POST", "/api/v1/runs", HeadedClear(42), token).status, 409);
    // The second argument is the speed: a run at 50 percent is listed under "assisted-clear" and
    // not under "clear".
    ASSERT_EQ(Send(one.port, "POST", "/api/v1/runs", HeadedClear(43, 50), token).status, 201);
    EXPECT_EQ(Entries(two.port, "assisted-clear"), 1u);
}

TEST_P(BoardProgram, SigtermFinishesTheRequestUnderWay) {
    BoardProcess board(Args(), database->folder + "/drain.log");
    ASSERT_NE(board.port, 0) << board.log;
    const std::string token = Register(board.port, "draining");
    const std::string text = HeadedClear(44);
    Reply reply;
    // Send blocks until the answer arrives, so it needs its own thread for the signal to be sent
    // meanwhile. `reply` is read only after the join.
    std::thread sender([&] { reply = Send(board.port, "POST", "/api/v1/runs", text, token); });
    // Once the run is being played (its request is under way), ask the board to stop.
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    board.Kill(SIGTERM);
    sender.join();
    const int status = board.Wait(10000);
    ASSERT_NE(status, -1) << "the board did not stop";
    // A process killed by the signal itself would fail WIFEXITED, so this shows that the board
    // handled SIGTERM and left with code 0.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(reply.status, 201) << reply.body;
    // A new process reads the entry back, which shows that the run was stored as well as answered.
    BoardProcess again(Args(), database->folder + "/after.log");
    ASSERT_NE(again.port, 0) << again.log;
    EXPECT_EQ(Entries(again.port), 1u);
}

TEST(BoardProgramOptions, BadOptionsAreRefusedWithTheUsage) {
    // An unknown database scheme, a zero count, and an option lacking its value. BoardProcess puts
    // these after its own --listen pair, so the bare --listen comes last. The port stays 0 because
    // the process ends without announcing one.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--database", "mysql://x"}, {"--verifiers", "0"}, {"--listen"}}) {
        const std::string folder = ::testing::TempDir() + "board-options";
        BoardProcess board(args, folder + ".log");
        EXPECT_EQ(board.port, 0);
    }
}

// Runs each TEST_P once for each engine, with the engine's name as the suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, BoardProgram, testing::Values("sqlite", "postgresql"),
                         [](const testing::TestParamInfo<std::string>& engine) { return engine.param; });

}  // namespace
