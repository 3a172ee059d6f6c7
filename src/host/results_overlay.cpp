/*
 * Shows the card that sums up a finished game, and reads what the player answers to it.
 * StartResults resets the state for a run, then FollowResults takes each pass's view, notices when
 * the watch has ended another game, and raises or hides the card. DrawResults turns the stored
 * card and hint into rows. It can be drawn over a running game or by WaitingResultsPass, which
 * presents the picture and polls keys and pad itself. The waiting flag links these: it keeps the
 * card up and widens what the buttons and the hint offer.
 */
#include "host/results_overlay.h"

#include <algorithm>
#include <cstring>

#include "core/game_numbers.h"
#include "platform/key_codes.h"
#include "platform/kit.h"
#include "platform/pad_bits.h"
#include "platform/sdl/sdl_kit.h"
#include "shell/menu_palette.h"

namespace {

constexpr int kFrame = 6;
constexpr int kPadding = 10;
constexpr int kHeadingHeight = 30;
constexpr int kLineHeight = 34;
constexpr int kHintLineHeight = 16;
constexpr int kGameShotBit = 4;    // the game's shot as the kit gives it (MapGamePad)
constexpr int kGameCancelBit = 5;  // and its cancel

// Splits a hint at its "  " into lines that fit the card.
std::vector<std::string> HintLines(const std::string& hint) {
    // An empty hint still gives one empty line, and so does a gap at the very end: start may equal
    // the size, where substr is valid and returns "". "a  b" gives "a" and "b".
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= hint.size()) {
        const size_t gap = hint.find("  ", start);
        lines.push_back(hint.substr(start, gap == std::string::npos ? std::string::npos : gap - start));
        if (gap == std::string::npos) {
            break;
        }
        start = gap + 2;
    }
    return lines;
}

void OpenFonts(SdlKit& sdl, ResultsOverlay& overlay) {
    // The flag is set before the fonts are made, so a failed attempt is not repeated on every
    // drawn frame.
    if (!overlay.fontsTried) {
        overlay.fontsTried = true;
        overlay.font = sdl.CreateFontToHandle("メイリオ", 16, 3, kFontAntialiasedEdge, -1, 1, 0, -1);
        overlay.smallFont = sdl.CreateFontToHandle("メイリオ", 12, 3, kFontAntialiasedEdge, -1, 1, 0, -1);
    }
}

}  // namespace

void StartResults(ResultsOverlay& overlay, const RunRecords& records) {
    overlay.watch = GameWatch{};
    overlay.before = records;
    overlay.shown = false;
    overlay.waiting = false;
}

// A game has ended when WatchPass makes the list of games longer, so the count is taken before the
// call.
void FollowResults(ResultsOverlay& overlay, const PassView& view, int speed) {
    const size_t ended = overlay.watch.games.size();
    WatchPass(overlay.watch, view);
    if (overlay.watch.games.size() != ended) {
        const GameRecord& game = overlay.watch.games.back();
        if (game.end == GameEnd::Cleared || game.end == GameEnd::GameOver) {
            // The card must be made before AddGames below: it is measured against the records as
            // they stood without this game.
            overlay.card = MakeResultsCard(game, overlay.before, speed);
            overlay.shown = true;
            // These lines belong to the game before; left in place, they would appear under the
            // new card.
            overlay.note.clear();
            overlay.boardLine.clear();
            overlay.ghostLine.clear();
        }
        // A game that ended in another way raises no card but still counts here, so the next card
        // in this run is compared with it too. The return keeps a card just raised from being
        // hidden in the same pass, when the scene may not yet be an outcome scene.
        AddGames(overlay.before, {game}, speed);
        return;
    }
    const bool outcome =
        view.scene == SceneNumber(SceneId::SceneGameOver) || view.scene == SceneNumber(SceneId::SceneEnding);
    // Once the game leaves its game over or ending scene the card goes, unless the host is waiting
    // on it.
    if (!outcome && !overlay.waiting) {
        overlay.shown = false;
    }
}

CardChoice CardChoiceOfKey(bool waiting, int key) {
    if (key == kKeyR) {
        return CardChoice::AnotherYear;
    }
    if (key == kKeyS) {
        return CardChoice::Share;
    }
    if (!waiting) {
        return CardChoice::None;  // the game's own buttons are the game's
    }
    if (key == kKeyZ) {
        return CardChoice::AnotherYear;  // the shot, as the player has it bound, and Enter and Space
    }
    if (key == kKeyX) {
        return CardChoice::Quit;
    }
    return CardChoice::None;
}

// Takes a bit's index, not a mask. While the game still runs only the north button answers, since
// shot and cancel are then the game's.
CardChoice CardChoiceOfPad(bool waiting, int bit) {
    if (!waiting) {
        return bit == kPadNorth ? CardChoice::AnotherYear : CardChoice::None;
    }
    switch (bit) {
    case kGameShotBit:
    case kPadNorth: return CardChoice::AnotherYear;
    case kGameCancelBit: return CardChoice::Quit;
    case kPadWest: return CardChoice::Share;
    default: return CardChoice::None;
    }
}

// The layout relies on the punctuation: two spaces separate the hints for HintLines, and the first
// ": " in each separates keys from meaning for DrawResults.
std::string ResultsHint(bool waiting, const KeyBindings& bindings) {
    if (waiting) {
        const char* cancel = KeyName(bindings.keys[static_cast<int>(Action::Cancel)]);
        return ShotKeyNames(bindings) + " / R: もう1年 another year  " + (cancel != nullptr ? cancel : "X") +
               ": おわる quit  S: 共有 share (the link)";
    }
    return "R: もう1年 another year  S: 共有 share (the link)";
}

// The first line is drawn as the heading, so the optional ones are added at the end; an empty one
// takes no row.
std::vector<RecordLine> ResultsLines(const ResultsOverlay& overlay, const KeyBindings& bindings) {
    (void)bindings;
    std::vector<RecordLine> lines = DescribeResultsCard(overlay.card);
    if (!overlay.ghostLine.empty()) {
        lines.push_back({"ゴースト", "Ghost", overlay.ghostLine});
    }
    if (!overlay.boardLine.empty()) {
        lines.push_back({"ランキング", "Board", overlay.boardLine});
    }
    if (!overlay.note.empty()) {
        lines.push_back({"共有", "Share", overlay.note});
    }
    return lines;
}

void DrawResults(SdlKit& sdl, ResultsOverlay& overlay, const KeyBindings& bindings) {
    if (!overlay.shown) {
        return;
    }
    const std::vector<RecordLine> lines = ResultsLines(overlay, bindings);
    OpenFonts(sdl, overlay);
    std::vector<std::string> hints;
    // A hint too wide for the card is broken after its colon: "S: share" would become "S:" and an
    // indented "share". One without ": " stays whole, however wide.
    for (const std::string& hint : HintLines(ResultsHint(overlay.waiting, bindings))) {
        const size_t colon = hint.find(": ");
        if (sdl.TextWidth(hint.c_str(), overlay.smallFont) <= kCardWidth - 2 * kPadding ||
            colon == std::string::npos) {
            hints.push_back(hint);
            continue;
        }
        hints.push_back(hint.substr(0, colon + 1));  // the keys, then what they do under them
        hints.push_back("    " + hint.substr(colon + 2));
    }
    // A line without a value (the heading, "New record!") takes half a row.
    int height = 2 * kPadding + kHeadingHeight + static_cast<int>(hints.size()) * kHintLineHeight;
    // These heights must match the steps of rowY below, or the text leaves the card. With two
    // valued rows, one without a value and two hints: 20 + 30 + 2 * 34 + 21 + 2 * 16 = 171.
    for (size_t i = 1; i < lines.size(); ++i) {
        height += lines[i].value.empty() ? kLineHeight / 2 + 4 : kLineHeight;
    }
    // The card stands on kCardBottom and grows upwards; one too tall starts at 0 and reaches below
    // that edge instead.
    const int y = std::max(0, kCardBottom - height);
    const int x = kCardX;
    // Painted from back to front: the light box is inset by 2, leaving a dark rim of 2 and a light
    // band of 4 around the board.
    sdl.FillBox(x - kFrame, y - kFrame, kCardWidth + 2 * kFrame, height + 2 * kFrame, kMenuWoodDark);
    sdl.FillBox(x - kFrame + 2, y - kFrame + 2, kCardWidth + 2 * kFrame - 4, height + 2 * kFrame - 4,
                kMenuWoodLight);
    sdl.FillBox(x, y, kCardWidth, height, kMenuBoard);
    const unsigned edge = 0x000000;
    const unsigned title = MenuTextColor(MenuText::Title, false);
    const unsigned label = MenuTextColor(MenuText::Label, false);
    const unsigned caption = MenuTextColor(MenuText::Caption, false);
    const unsigned value = MenuTextColor(MenuText::Value, false);
    const unsigned hint = MenuTextColor(MenuText::Hint, false);
    int rowY = y + kPadding;
    if (!lines.empty()) {
        const RecordLine& heading = lines.front();
        sdl.DrawTextWithFont(x + kPadding, rowY, heading.japanese.c_str(), title, overlay.font, edge, 0);
        const int width = sdl.TextWidth(heading.japanese.c_str(), overlay.font);
        sdl.DrawTextWithFont(x + kPadding + width + 8, rowY + 4, heading.english.c_str(), caption,
                             overlay.smallFont, edge, 0);
        sdl.FillBox(x + kPadding, rowY + kHeadingHeight - 6, kCardWidth - 2 * kPadding, 2, kMenuChalkLine);
    }
    rowY += kHeadingHeight;
    for (size_t i = 1; i < lines.size(); ++i) {
        const RecordLine& line = lines[i];
        const int width = sdl.TextWidth(line.japanese.c_str(), overlay.smallFont);
        sdl.DrawTextWithFont(x + kPadding, rowY, line.japanese.c_str(), line.value.empty() ? title : label,
                             overlay.smallFont, edge, 0);
        sdl.DrawTextWithFont(x + kPadding + width + 6, rowY, line.english.c_str(), caption, overlay.smallFont,
                             edge, 0);
        if (line.value.empty()) {
            rowY += kLineHeight / 2 + 4;
            continue;
        }
        // The value is right-aligned under its label. One too wide for the normal font falls back
        // to the small one, and is measured again so that its right edge stays at the padding.
        const int valueWidth = sdl.TextWidth(line.value.c_str(), overlay.font);
        const bool fits = valueWidth <= kCardWidth - 2 * kPadding;
        const int font = fits ? overlay.font : overlay.smallFont;
        const int shownWidth = fits ? valueWidth : sdl.TextWidth(line.value.c_str(), overlay.smallFont);
        sdl.DrawTextWithFont(x + kCardWidth - kPadding - shownWidth, rowY + 14, line.value.c_str(), value,
                             font, edge, 0);
        rowY += kLineHeight;
    }
    for (const std::string& text : hints) {
        sdl.DrawTextWithFont(x + kPadding, rowY, text.c_str(), hint, overlay.smallFont, edge, 0);
        rowY += kHintLineHeight;
    }
}

// One pass of the wait, without a loop of its own: the caller repeats it until the choice is not
// None. A nonzero result from the flip or the messages counts as Quit, before any input is read.
CardChoice WaitingResultsPass(SdlKit& sdl, ResultsOverlay& overlay, const KeyBindings& bindings) {
    DrawResults(sdl, overlay, bindings);
    if (sdl.FlipScreen() != 0 || sdl.ProcessMessages() != 0) {
        return CardChoice::Quit;
    }
    char keys[256];
    sdl.ReadAllKeys(keys);
    const int pad = sdl.ReadPadButtons(kInputPad1);
    CardChoice choice = CardChoice::None;
    for (int k = 0; k < 256 && choice == CardChoice::None; ++k) {
        // Only a press that is new since the last pass counts, so a key held down chooses once.
        // With several new keys the lowest code that means something wins, and the pad is asked
        // only if no key chose.
        if (keys[k] != 0 && overlay.lastKeys[k] == 0) {
            choice = CardChoiceOfKey(true, k);
        }
    }
    for (int bit = 0; bit < 16 && choice == CardChoice::None; ++bit) {
        if ((pad & (1 << bit)) != 0 && (overlay.lastPad & (1 << bit)) == 0) {
            choice = CardChoiceOfPad(true, bit);
        }
    }
    // Stored even when a choice was made, so the same press is not taken again if another pass
    // follows.
    std::memcpy(overlay.lastKeys, keys, sizeof keys);
    overlay.lastPad = pad;
    return choice;
}
