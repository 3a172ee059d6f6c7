/*
 * Builds the pause menu pages for records and kept replays as MenuPicture values, and turns a
 * chosen row back into a file path. ListRunsPage fills the replay list and the menu's row count;
 * ReplaysPicture and ChosenRunPath then read that same list, so it has to be refreshed before a
 * page is drawn from it. On the replays page row 0 is Back and replay i is row i + 1, while
 * ChosenRunPath takes the replay's own index. DescribeMenu passes the remaining pages on to
 * DescribePauseMenu.
 */
#include "shell/runs_pages.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kPassesPerSecond = 60;

// Whole seconds, with the remainder dropped: 4321 passes are 72 seconds, "1:12". Minutes are not
// carried into hours.
std::string Length(long long passes) {
    const long long seconds = passes / kPassesPerSecond;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
    return text;
}

// The last game's outcome: "cleared June 14", "game over, 31 credits", "past 48 (49)",
// "closed at 12"; how many games the run held when more than one.
std::string OutcomeText(const ReplayHeader& header) {
    if (header.games.empty()) {
        return header.present ? "no game" : "an old replay";
    }
    const GameRecord& game = header.games.back();
    std::string text;
    switch (game.end) {
    case GameEnd::Cleared: {
        // YearDateText gives "6月14日 / June 14"; the part after "/ " is the English date, so this
        // depends on that separator staying as it is.
        const std::string date = YearDateText(game.yearPasses);
        text = "cleared " + date.substr(date.find("/ ") + 2);
        break;
    }
    case GameEnd::GameOver: text = "game over, " + std::to_string(game.credits) + " credits"; break;
    case GameEnd::Past48: text = "past 48 (" + std::to_string(game.credits) + ")"; break;
    case GameEnd::Closed: text = "closed at " + std::to_string(game.credits); break;
    }
    if (header.games.size() > 1) {
        text += ", game " + std::to_string(header.games.size());
    }
    return text;
}

MenuPicture RecordsPicture(const RunsPages& pages, const KeyBindings& bindings) {
    MenuPicture picture;
    picture.titleJapanese = "記録";
    picture.titleEnglish = "Records";
    if (pages.dataFolder.empty()) {
        picture.lines.push_back({"記録なし", "Nothing is kept in this run (--no-save)", "", false});
    }
    for (const RecordLine& line : DescribeRecords(pages.records)) {
        picture.lines.push_back({line.japanese, line.english, line.value, false});
    }
    // The only selected row, as the records above it are there to be read, not chosen.
    picture.lines.push_back({"戻る", "Back", "", true});
    picture.hint = MenuConfirmNames(bindings) + " or " + MenuBackNames(bindings) + ": back   Esc: resume";
    return picture;
}

MenuPicture ReplaysPicture(const PauseMenu& menu, const RunsPages& pages, const KeyBindings& bindings) {
    MenuPicture picture;
    picture.titleJapanese = "リプレイ";
    picture.titleEnglish = "Replays, newest first";
    picture.lines.push_back(
        {"戻る", "Back", std::to_string(pages.replays.size()) + " kept", menu.cursor == 0});
    const int count = static_cast<int>(pages.replays.size());
    // Centres the window on the chosen replay and stops it at both ends of the list. With 20
    // replays and the cursor at 10, 10 - 1 - 4 = 5, so indexes 5 to 13 show and the chosen one, 9,
    // is in the middle. The inner max keeps the upper bound from going below 0 on a short list,
    // which std::clamp does not allow.
    const int first =
        std::clamp(menu.cursor - 1 - kReplayRowsShown / 2, 0, std::max(0, count - kReplayRowsShown));
    for (int i = first; i < std::min(count, first + kReplayRowsShown); ++i) {
        MenuLine line = KeptReplayLine(pages.replays[static_cast<size_t>(i)]);
        if (!pages.underWay.empty() && pages.replays[static_cast<size_t>(i)].name == pages.underWay) {
            line.english = "プレイ中 / the run under way";  // its last year has not ended
        }
        line.selected = menu.cursor == i + 1;
        // A damaged replay can be selected but gets no action tag, matching ChosenRunPath, which
        // gives no path for it.
        if (line.selected && pages.replays[static_cast<size_t>(i)].error.empty()) {
            line.value += menu.race ? "  < race >" : "  < watch >";
        }
        picture.lines.push_back(line);
    }
    if (count == 0) {
        picture.lines.push_back(
            {"まだない",
             pages.dataFolder.empty() ? "Nothing is kept in this run (--no-save)" : "No game kept yet", "",
             false});
    }
    picture.hint = MenuConfirmNames(bindings) + ": " + (menu.race ? "race" : "watch") +
                   "  ←→: " + (menu.race ? "watch" : "race") + "  " + MenuBackNames(bindings) + ": back";
    return picture;
}

}  // namespace

void ListRunsPage(RunsPages& pages, PauseMenu& menu) {
    pages.replays = ListKeptReplays(ReplaysFolderOf(pages.dataFolder));
    menu.listRows = static_cast<int>(pages.replays.size());
    // The list may have shrunk since the cursor was set. listRows itself is a valid position, the
    // last replay, because Back takes row 0.
    menu.cursor = std::min(menu.cursor, menu.listRows);
}

MenuLine KeptReplayLine(const KeptReplay& kept) {
    MenuLine line;
    if (!kept.error.empty()) {
        line.japanese = "壊れている";
        line.english = kept.name;
        line.value = "damaged";
        return line;
    }
    // 2026-12-16T20:25:01Z -> 12/16 20:25
    const std::string& date = kept.header.date;
    // The date is cut at fixed positions, and 16 characters reach to the end of the minutes;
    // substr throws if it starts past the end, so a shorter date falls back to the file name up to
    // its first dot.
    line.japanese = date.size() >= 16 ? date.substr(5, 2) + "/" + date.substr(8, 2) + " " + date.substr(11, 5)
                                      : kept.name.substr(0, kept.name.find('.'));
    line.english = OutcomeText(kept.header);
    line.value = Length(kept.passes);
    return line;
}

std::string ChosenRunPath(const RunsPages& pages, int chosen) {
    // Any index outside the current list, negative ones included, means no run is chosen.
    if (chosen < 0 || chosen >= static_cast<int>(pages.replays.size())) {
        return "";
    }
    const KeptReplay& kept = pages.replays[static_cast<size_t>(chosen)];
    return kept.error.empty() ? kept.path : "";
}

MenuPicture DescribeMenu(const PauseMenu& menu, const GameSettings& settings, const RunsPages& pages) {
    switch (menu.page) {
    case MenuPage::Records: return RecordsPicture(pages, settings.bindings);
    case MenuPage::Replays: return ReplaysPicture(menu, pages, settings.bindings);
    default: return DescribePauseMenu(menu, settings);
    }
}
