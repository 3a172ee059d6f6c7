#pragma once

// The game's numbers that the house around it reads: the scene numbers, the term
// clock's phases, the frames of a month and a year and the credits that clear it. The
// game defines them here (core/scenes.h and play/term_clock.h read them); the shell,
// the host, the ghost, the runner and the board include this header, the one of the
// game's that they may (it includes nothing), and the page's copy of them (rules.js)
// is made from it when the page is built (tools/page_rules.cpp). One frame of the game
// is one pass of the loop: the house counts the same frames as passes.

// The scene numbers: traces, replays' checks and the page name scenes by them.
enum class SceneId : int {
    SceneTitle = 0,
    ScenePlay = 2,
    SceneEnding = 9,  // the clear screen
    SceneGameOver = 10,
    SceneNone = 11,  // no pending request; never a current scene
};

constexpr int SceneNumber(SceneId id) {
    return static_cast<int>(id);
}

// The term clock's phase (TermClock::YearPhase).
enum YearPhaseValue : int {
    YearNotStarted = 0,  // before the first game of a run
    YearRunning = 1,
    YearCleared = 7,       // 48 credits held before the year end
    YearClearedLate = 77,  // exactly 48 credits held at a tick just after the year end
};

constexpr int kFramesPerMonth = 600;
constexpr int kMonthsPerYear = 12;
constexpr int kFramesPerYear = kFramesPerMonth * kMonthsPerYear;  // 7200
constexpr int kCreditsToClear = 48;
