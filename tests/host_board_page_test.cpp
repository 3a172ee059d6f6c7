// The board's page in the host's pause menu under SDL's dummy drivers: reached from the
// first page, the name typed as text (the text keys type, they never press the
// on-screen keyboard's keys), Backspace and a touch on a key, Return sending the name,
// and the page drawn over the game's picture.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "host/host_board.h"
#include "host/host_window.h"
#include "platform/kit.h"

namespace {

SDL_Event KeyDown(SDL_Scancode scancode) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    return e;
}

void Push(SDL_Event e) {
    SDL_PushEvent(&e);
}

void PushKeys(std::initializer_list<SDL_Scancode> keys) {
    for (const SDL_Scancode key : keys) {
        Push(KeyDown(key));
    }
}

void PushText(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, text, sizeof e.text.text - 1);
    Push(e);
}

TEST(HostBoardPage, ReachedFromTheMenuTypedAsTextTouchedAndSent) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    HostBoard board;
    StartHostBoard(board, BoardSettings{}, "http://127.0.0.1:1", "", "", MakeNoNetwork());
    HostWindowOptions options;
    options.kit.paced = false;
    HostWindow window{options};
    window.board = &board;
    SdlKit& kit = window.kit;
    ASSERT_EQ(kit.InitKit(), 0);
    ASSERT_EQ(kit.SetDrawTarget(kDrawTargetBackBuffer), 0);
    ASSERT_EQ(kit.ProcessMessages(), 0);

    // Escape, up past Quit and the controls to the board's row; take part: the name first.
    PushKeys({SDL_SCANCODE_ESCAPE, SDL_SCANCODE_UP, SDL_SCANCODE_UP, SDL_SCANCODE_UP, SDL_SCANCODE_RETURN});
    EXPECT_TRUE(HoldsStill(window));
    ASSERT_EQ(window.pause.menu.page, MenuPage::Board);
    PushKeys({SDL_SCANCODE_RETURN});
    EXPECT_TRUE(HoldsStill(window));
    ASSERT_TRUE(board.page.keyboard.open);

    // Z is the shot (Confirm elsewhere): here its key types only its text, once.
    PushKeys({SDL_SCANCODE_R});
    PushText("R");
    PushKeys({SDL_SCANCODE_Z});
    PushText("z");
    PushText("\xE3\x81\x82\xE2\x80\xAE");  // あ and a direction override, which never gets in
    PushKeys({SDL_SCANCODE_BACKSPACE});
    EXPECT_TRUE(HoldsStill(window));
    EXPECT_EQ(board.page.keyboard.text, "Rz");

    // A touch on the keyboard's い, where the picture draws it.
    const MenuPanel panel = PauseMenuPanel(static_cast<int>(DescribeHostBoardPage(board).lines.size()));
    const KeyBox key = NameKeyBox(panel, 5, 1);
    TapPicture(window, key.x + key.width / 2.0f, key.y + key.height / 2.0f);
    EXPECT_EQ(board.page.keyboard.text, "Rzい");
    EXPECT_TRUE(HoldsStill(window));
    EXPECT_NE(kit.ReadPixel(320, 240), 0xFFFFFFu);

    // Return sends the name; this board is off the air, and the page says why.
    PushKeys({SDL_SCANCODE_RETURN});
    EXPECT_TRUE(HoldsStill(window));
    EXPECT_FALSE(board.page.keyboard.open);
    PumpHostBoard(board, 0);
    EXPECT_FALSE(board.client.joining);
    EXPECT_NE(board.client.joinReason.find("no network"), std::string::npos) << board.client.joinReason;
    EXPECT_FALSE(BoardReady(board.client));

    // Back to the first page on the board's row, and Escape resumes.
    PushKeys({SDL_SCANCODE_BACKSPACE});
    EXPECT_TRUE(HoldsStill(window));
    EXPECT_EQ(window.pause.menu.page, MenuPage::Main);
    EXPECT_EQ(window.pause.menu.cursor, kRowBoard);
    PushKeys({SDL_SCANCODE_ESCAPE});
    EXPECT_FALSE(HoldsStill(window));
    kit.EndKit();
}

}  // namespace
