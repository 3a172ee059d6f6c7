/*
 * Builds and draws what the host lays over the game's picture: the offer on the title, the
 * countdown over the field, and a replay's bar and notice. Each drawing function opens its font on
 * first use and keeps the handle in the struct it is passed. DrawTitleOffer and DrawTheatreOverlay
 * only draw and leave the flip to their caller, while CountdownPass flips the screen and handles
 * the window's messages itself. The wording comes from functions that need no kit.
 */
#include "host/first_minute.h"

#include <algorithm>

#include "core/game_numbers.h"
#include "platform/kit.h"
#include "platform/sdl/sdl_kit.h"
#include "shell/menu_palette.h"
#include "shell/replay_store.h"
#include "shell/results_card.h"

namespace {

constexpr const char* kFace = "メイリオ";
constexpr int kCountSteps = 3;
constexpr unsigned kBandColor = 0x14141C;
constexpr unsigned kBarText = 0xFAF0A0;
constexpr int kNoticeLineHeight = 16;

std::string Clock(long long passes) {
    // Counts 60 passes to the second and drops the remainder; a negative count reads as 0:00. For
    // example, 3930 passes are 65 seconds, written 1:05.
    const long long seconds = std::max(0ll, passes) / 60;
    return std::to_string(seconds / 60) + ":" + (seconds % 60 < 10 ? "0" : "") + std::to_string(seconds % 60);
}

int OpenFont(SdlKit& sdl, int& font, bool& tried, int size) {
    // The flag is set before the attempt, so the font is requested once even if that fails, not on
    // every frame. The size therefore matters only in the first call for a given handle.
    if (!tried) {
        tried = true;
        font = sdl.CreateFontToHandle(kFace, size, 3, kFontAntialiasedEdge, -1, 1, 0, -1);
    }
    return font;
}

}  // namespace

ContinueOffer FindTitleOffer(const std::string& dataFolder) {
    // With no data folder there is nowhere to look for kept replays, so a default offer is
    // returned without listing any.
    if (dataFolder.empty()) {
        return ContinueOffer{};
    }
    return FindContinueOffer(ListKeptReplays(ReplaysFolderOf(dataFolder)));
}

// Coming back to the title shows the offer again only while it has not been taken and no game has
// been played.
bool OfferStands(const TitleOffer& title, const PassView& view, bool gamePlayed) {
    return title.offer.offered && !title.taken && !gamePlayed &&
           view.scene == SceneNumber(SceneId::SceneTitle);
}

std::string TitleOfferLine(const ContinueOffer& offer) {
    return offer.offered ? "C: " + ContinueOfferText(offer) : "";
}

void DrawTitleOffer(SdlKit& sdl, TitleOffer& title) {
    const int font = OpenFont(sdl, title.font, title.fontTried, 14);
    // Its Japanese and its English on two lines, centred over the chalk tray.
    const std::string line = TitleOfferLine(title.offer);
    // Without the separator the whole line becomes the first part and the second stays empty. The
    // 3 added below is the separator's length.
    const size_t split = line.find(" / ");
    const std::string first = line.substr(0, split);
    const std::string second = split == std::string::npos ? "" : "   " + line.substr(split + 3);
    // The wider line sets the box and both lines start at the same x. A width of 200 gives a dark
    // box of 220 with a board of 216 inside it, which leaves a rim of 2 pixels on each side.
    const int width = std::max(sdl.TextWidth(first.c_str(), font), sdl.TextWidth(second.c_str(), font));
    const int x = (kScreenWidth - width) / 2;
    sdl.FillBox(x - 10, kOfferY - 6, width + 20, 48, kMenuWoodDark);
    sdl.FillBox(x - 8, kOfferY - 4, width + 16, 44, kMenuBoard);
    const unsigned chalk = MenuTextColor(MenuText::Label, false);
    sdl.DrawTextWithFont(x, kOfferY, first.c_str(), chalk, font, 0, 0);
    sdl.DrawTextWithFont(x, kOfferY + 19, second.c_str(), MenuTextColor(MenuText::Caption, false), font, 0,
                         0);
}

void StartCountdown(Countdown& countdown) {
    countdown.left = kCountdownPasses;
}

std::string CountdownText(int left) {
    if (left <= 0) {
        return "";
    }
    // Rounds up, so each digit stands for one full step and 1 stays until the last pass. The cap
    // covers a total that 3 does not divide: 100 passes would give a step of 33 and (100 + 32) /
    // 33 = 4, shown as 3.
    const int step = kCountdownPasses / kCountSteps;
    return std::to_string(std::min(kCountSteps, (left + step - 1) / step));
}

bool CountdownPass(SdlKit& sdl, Countdown& countdown) {
    const int font = OpenFont(sdl, countdown.font, countdown.fontTried, 48);
    const std::string text = CountdownText(countdown.left);
    // Over the middle of the field (23 + 375 / 2, 23 + 400 / 2).
    sdl.FillBox(170, 188, 82, 74, kMenuWoodDark);
    sdl.FillBox(173, 191, 76, 68, kMenuBoard);
    // 211 is the middle of the box (170 + 82 / 2), so a digit 30 wide starts at 196.
    const int width = sdl.TextWidth(text.c_str(), font);
    sdl.DrawTextWithFont(211 - width / 2, 196, text.c_str(), MenuTextColor(MenuText::Title, false), font, 0,
                         0);
    // Lowered after the drawing, so the first picture shows the full count.
    --countdown.left;
    // A failed flip is the only case that returns false. The end of the count is read from
    // countdown.left instead.
    if (sdl.FlipScreen() != 0) {
        return false;
    }
    if (sdl.ProcessMessages() != 0) {
        // The window was closed: the game's next pass meets it, as any closing, so that the
        // run's last pass is the one that saw it.
        countdown.left = 0;
    }
    return true;
}

TheatreNotice NoticeOfReplay(const Replay& replay, ControlsDevice device) {
    TheatreNotice notice;
    const std::vector<GameRecord>& games = replay.header.games;
    std::string japanese = "リプレイ";
    std::string english = "A replay";
    // Only the last game is described, however many the replay holds; with none, the plain wording
    // above stays.
    if (!games.empty()) {
        const GameRecord& last = games.back();
        switch (last.end) {
        case GameEnd::Cleared:
            japanese = "リプレイ：進級した1年 " + Clock(last.yearPasses);
            english = "A replay of a cleared year, " + Clock(last.yearPasses);
            break;
        case GameEnd::GameOver:
            japanese = "リプレイ：留年の1年（" + std::to_string(last.credits) + "単位）";
            english = "A replay of a year short of 48 (" + std::to_string(last.credits) + ")";
            break;
        case GameEnd::Past48:
            japanese = "リプレイ：48をこえた1年";
            english = "A replay of a year past 48";
            break;
        case GameEnd::Closed:
            japanese = "リプレイ：途中でおしまいの1年";
            english = "A replay of a year closed midway";
            break;
        }
    }
    notice.about = japanese + " / " + english;
    // Takes the first ten characters of the date; a shorter one is left out altogether.
    if (replay.header.date.size() >= 10) {
        notice.about += " (" + replay.header.date.substr(0, 10) + ")";
    }
    if (device == ControlsDevice::Touch) {
        notice.controls = {"ショット: 再生/一時停止 play/pause   キャンセル: ここから遊ぶ take over",
                           "←/→: 10秒 back/on   ↑/↓: 速く/遅く faster/slower"};
    } else {
        notice.controls = {"Space/Z: 再生/一時停止 play/pause   T/X: ここから遊ぶ take over   R: race",
                           "PgUp/PgDn ←/→: 10 s   [ ]: month   1-6: speed   .: step   B: bar",
                           "Pad: A play/pause   B take over   ←/→ 10 s   ↑/↓ faster/slower"};
    }
    return notice;
}

void DrawTheatreOverlay(SdlKit& sdl, TheatreOverlay& overlay, const Theatre& theatre, unsigned keys,
                        unsigned pad) {
    const int font = OpenFont(sdl, overlay.font, overlay.fontTried, 13);
    // Measuring text is needed only when the total changes. The pieces are then drawn at these
    // stored positions, so they don't shift as their text changes from pass to pass.
    if (overlay.laidOutFor != theatre.total) {
        overlay.laidOutFor = theatre.total;
        overlay.layout = LayOutTheatreBar(
            theatre.total, [&](const std::string& text) { return sdl.TextWidth(text.c_str(), font); });
    }
    const BarLayout& layout = overlay.layout;
    sdl.FillBox(layout.bandX, layout.bandY, layout.bandWidth, layout.bandHeight, kBandColor);
    const std::array<std::string, kBarSlots> pieces = TheatreBarPieces(theatre, keys, pad);
    for (int slot = 0; slot < kBarSlots; ++slot) {
        if (layout.shown[static_cast<size_t>(slot)] && !pieces[static_cast<size_t>(slot)].empty()) {
            sdl.DrawTextWithFont(layout.x[static_cast<size_t>(slot)], layout.bandY + 2,
                                 pieces[static_cast<size_t>(slot)].c_str(), kBarText, font, 0, 0);
        }
    }
    // The bar above is drawn on every call, the notice only up to pass kNoticePasses and whenever
    // the replay is paused.
    if (theatre.pass > kNoticePasses && !theatre.paused) {
        return;
    }
    std::vector<std::string> lines = {overlay.notice.about};
    lines.insert(lines.end(), overlay.notice.controls.begin(), overlay.notice.controls.end());
    // The notice grows upwards from the bar. For touch it has three lines, so 3 * 16 + 8 = 56
    // pixels; otherwise four, so 72.
    const int height = static_cast<int>(lines.size()) * kNoticeLineHeight + 8;
    const int top = layout.bandY - height;
    sdl.FillBox(0, top, kScreenWidth, height, kBandColor);
    int y = top + 4;
    for (size_t i = 0; i < lines.size(); ++i) {
        sdl.DrawTextWithFont(8, y, lines[i].c_str(), i == 0 ? kBarText : MenuTextColor(MenuText::Hint, false),
                             font, 0, 0);
        y += kNoticeLineHeight;
    }
}
