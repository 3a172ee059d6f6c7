// The board's page in the host's pause menu under SDL's dummy drivers: reached from the
// first page, the name typed as text (the text keys type, they never press the
// on-screen keyboard's keys), Backspace and a touch on a key, Return sending the name,
// and the page drawn over the game's picture.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "host/host_board.h"
#include "host/host_pause_picture.h"
#include "host/host_window.h"
#include "platform/kit.h"
#include "shell/menu_palette.h"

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

// Whatever the board says, the board's page stays on its panel: the longest names, a full
// table, the keyboard with a full name, a long refusal and a long reason for an empty
// table are drawn with no text past the band of the chosen row, let alone on the frame.
TEST(HostBoardPage, EveryLineStaysOnThePanel) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlKit kit{SdlKitOptions{}};
    ASSERT_EQ(kit.InitKit(), 0);
    const std::string longest = "WWWWWWWWWWWWWWWW";  // 16 of the widest letter
    const std::string wideJapanese = "ポポポポポポポポポポポポポポポポ";
    const std::string longReason =
        "the run's header claims a clear at pass 123456 that the board's own play of it never reaches, "
        "nor anything like it";
    struct Case {
        const char* what;
        void (*set)(HostBoard&, const std::string&, const std::string&, const std::string&);
    };
    const Case cases[] = {
        {"the page before joining",
         [](HostBoard&, const std::string&, const std::string&, const std::string&) {}},
        {"joined under the longest name, a full table of the longest names, an entry chosen to race",
         [](HostBoard& b, const std::string& name, const std::string& japanese, const std::string&) {
             b.client.settings.name = name;
             b.client.settings.on = true;
             for (int i = 0; i < kTableRows; ++i) {
                 b.client.table.entries.push_back(
                     BoardEntry{9990 + i, i % 2 == 0 ? name : japanese, 999999, 1.0, "", "x"});
             }
             b.page.cursor = kBoardRows + kTableRows - 1;
             b.page.race = true;
         }},
        {"the keyboard with a full name",
         [](HostBoard& b, const std::string&, const std::string& japanese, const std::string&) {
             b.page.keyboard = NameKeyboard{true, japanese, 6, 2};
         }},
        {"a long refusal on the hint line",
         [](HostBoard& b, const std::string&, const std::string&, const std::string& reason) {
             b.client.card = BoardCard{BoardCard::State::Refused, "", "", 0, 0, false, reason};
         }},
        {"a long reason for an empty table and for the replay",
         [](HostBoard& b, const std::string&, const std::string&, const std::string& reason) {
             b.client.table.reason = reason;
             b.note = "the replay cannot be played: " + reason;
         }},
    };
    for (const Case& c : cases) {
        HostBoard board;
        StartHostBoard(board, BoardSettings{}, "http://127.0.0.1:1", "", "", MakeNoNetwork());
        c.set(board, longest, wideJapanese, longReason);
        PausePicture picture;
        DimPausePicture(picture, std::vector<uint32_t>(kScreenWidth * kScreenHeight, 0xFF000000u));
        PauseMenu menu;
        menu.open = true;
        menu.page = MenuPage::Board;
        DrawPausePicture(picture, kit, menu, GameSettings{}, RunsPages{}, &board, 1.0);
        ASSERT_TRUE(picture.drawn) << c.what;
        const MenuPanel panel = PauseMenuPanel(static_cast<int>(DescribeHostBoardPage(board).lines.size()));
        // The strips of the panel beside the band of the chosen row, and the frame's beside
        // and under the panel, hold nothing but the board's green (and its dust) and the wood.
        int off = 0;
        const auto holds = [&](int x, int y, uint32_t a, uint32_t b) {
            const uint32_t p = picture.picture[static_cast<size_t>(y * kScreenWidth + x)] & 0xFFFFFFu;
            off += p == a || p == b ? 0 : 1;
        };
        const uint32_t dust = AddToColor(kMenuBoard, kMenuDust) & 0xFFFFFFu;
        for (int y = panel.firstRowY - 2; y < panel.y + panel.height; ++y) {
            for (int dx = 0; dx < 12; ++dx) {
                holds(panel.x + dx, y, kMenuBoard, dust);
                holds(panel.x + panel.width - 1 - dx, y, kMenuBoard, dust);
            }
            for (int dx = 0; dx < 6; ++dx) {
                holds(panel.x - 1 - dx, y, kMenuWoodDark, kMenuWoodLight);
                holds(panel.x + panel.width + dx, y, kMenuWoodDark, kMenuWoodLight);
            }
        }
        for (int x = panel.x; x < panel.x + panel.width; ++x) {
            for (int dy = 0; dy < 6; ++dy) {
                holds(x, panel.y + panel.height + dy, kMenuWoodDark, kMenuWoodLight);
            }
        }
        EXPECT_EQ(off, 0) << c.what;
    }
    kit.EndKit();
}
