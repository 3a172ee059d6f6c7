// porukaton-assetgen: writes the game's asset pack, every picture and sound at the
// path the game loads it from, below the folder given on the command line.
//
//   porukaton-assetgen <folder> [<icon folder>]
//   porukaton-assetgen --web-music <folder>
//
// The high-contrast pictures go below high-contrast/ in the same folder, at
// the same paths and of the same sizes as the pictures they stand in for: the
// enemy bullets and the field's background.
//
// With an icon folder it also writes the desktop's icon of the game there, as
// hicolor/<size>x<size>/apps/porukaton.png in three sizes, and the web page's two
// home-screen icons as web/porukaton-192.png and web/porukaton-512.png. With
// --web-music it writes only the three music tracks, at the browser build's bit rate.
//
// The same program always writes the same bytes.

#include "canvas.h"
#include "pictures.h"
#include "sounds.h"
#include "typeset.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

namespace {

// Ideographic spaces are written as \u3000 so they can be told from ASCII ones.
const char* const kTitlePicture = "イラスト/タイトル画面/背景.png";
const char* const kPlayerSheet = "イラスト/自機/ポコリナ.png";
const char* const kHitOverlay = "イラスト/自機/停学.png";
const char* const kShotPicture = "イラスト/自機の弾/夏VER.png";
const char* const kEnemySheets[kEnemyKinds] = {
    "イラスト/エネミー/さんかくん.png", "イラスト/エネミー/日の丸.png", "イラスト/エネミー/三角フラスコ.png",
    "イラスト/エネミー/アンノウン.png", "イラスト/エネミー/地球儀.png", "イラスト/エネミー/ふらすこ.png",
};
const char* const kBulletSheets[kBulletColourways] = {
    "イラスト/エネミーバレット/真イレイザー.png",
    "イラスト/エネミーバレット/裏イレイザー.png",
};
const char* const kCreditPicture = "イラスト/アイテム/単位.png";
const char* const kFieldBackground = "イラスト/ゲーム画面/1.png";
const char* const kBoardTop = "イラスト/ボード/上.png";
const char* const kBoardBottom = "イラスト/ボード/下.png";
const char* const kBoardLeft = "イラスト/ボード/左.png";
const char* const kBoardRight = "イラスト/ボード/右.png";
const char* const kClearPicture = "イラスト/エンディング/ゲームクリア.png";
const char* const kGameOverPicture = "イラスト/ゲームオーバー/ゲームオーバー.png";

const char* const kConfirmSound = "サウンド/メニュー画面/決定音.WAV";
const char* const kCancelSound = "サウンド/メニュー画面/キャンセル音.WAV";
const char* const kPencilShotSound = "サウンド/ポコリナ/弱ショット(鉛筆).wav";
const char* const kEnemyShotSound = "サウンド/敵機用/ショット2.wav";
const char* const kEnemyDestroyedSound = "サウンド/システム/雑魚撃破音.wav";
const char* const kPlayerHitSound = "サウンド/システム/自機撃墜音.wav";
const char* const kGameOverSound = "サウンド/ゲームオーバー/ゲームオーバー.wav";
const char* const kTitleTheme = "サウンド/タイトル/OP 用\u3000改\u3000ミカリオ  kari.mp3";
const char* const kStageTheme = "サウンド/ステージ/１面\u3000道中（ぽむりん）.mp3";
const char* const kEndingTheme = "サウンド/エンディング/ED修正\u3000\u3000(ぽむりん).mp3";

const char* const kContrastFolder = "high-contrast/";

constexpr int kMusicKbps = 128;
// The browser build's music, which a phone downloads while the title shows. LAME's
// joint stereo at 80 kbit/s keeps everything below 13.5 kHz (17 kHz at the desktop's
// 128), which holds the tracks' instruments and the noise drums' hiss; at 64 kbit/s
// it would cut at 11 kHz, into that hiss. The download is 5/8 of the desktop's.
constexpr int kWebMusicKbps = 80;

std::string g_root;

// Creates the file's folders and returns its full path.
std::string Prepare(const char* relative) {
    const std::filesystem::path full = std::filesystem::path(g_root) / relative;
    std::error_code error;
    std::filesystem::create_directories(full.parent_path(), error);
    if (error) {
        std::fprintf(stderr, "assetgen: cannot create %s: %s\n", full.parent_path().c_str(),
                     error.message().c_str());
    }
    return full.string();
}

bool SavePicture(const char* relative, const Canvas& canvas, bool withAlpha) {
    return SavePng(canvas, Prepare(relative), withAlpha);
}

bool SaveEffect(const char* relative, const Audio& audio) {
    return WriteWav(audio, Prepare(relative));
}

bool MakePictures() {
    bool ok = true;
    ok = SavePicture(kTitlePicture, MakeTitlePicture(), false) && ok;
    ok = SavePicture(kPlayerSheet, MakePlayerSheet(), true) && ok;
    ok = SavePicture(kHitOverlay, MakeHitOverlay(), true) && ok;
    ok = SavePicture(kShotPicture, MakeShotPicture(), true) && ok;
    for (int kind = 0; kind < kEnemyKinds; kind++) {
        ok = SavePicture(kEnemySheets[kind], MakeEnemySheet(kind), true) && ok;
    }
    for (int colourway = 0; colourway < kBulletColourways; colourway++) {
        ok = SavePicture(kBulletSheets[colourway], MakeBulletSheet(colourway), true) && ok;
    }
    ok = SavePicture(kCreditPicture, MakeCreditPicture(), true) && ok;
    ok = SavePicture(kFieldBackground, MakeFieldBackground(), false) && ok;
    // The four frame pictures are cut from one drawing of the whole screen, so
    // they meet without seams.
    const Canvas board = MakeBoardScreen();
    ok = SavePicture(kBoardTop, CropCanvas(board, 0, 0, 416, 23), false) && ok;
    ok = SavePicture(kBoardBottom, CropCanvas(board, 0, 464, 640, 16), false) && ok;
    ok = SavePicture(kBoardLeft, CropCanvas(board, 0, 16, 32, 448), false) && ok;
    ok = SavePicture(kBoardRight, CropCanvas(board, 416, 0, 224, 480), false) && ok;
    ok = SavePicture(kClearPicture, MakeClearPicture(), false) && ok;
    ok = SavePicture(kGameOverPicture, MakeGameOverPicture(), false) && ok;
    return ok;
}

bool MakeHighContrastPictures() {
    const std::string folder = kContrastFolder;
    bool ok = true;
    for (int colourway = 0; colourway < kBulletColourways; colourway++) {
        ok = SavePicture((folder + kBulletSheets[colourway]).c_str(), MakeBulletSheetStandingOut(colourway),
                         true) &&
             ok;
    }
    ok = SavePicture((folder + kFieldBackground).c_str(), MakeFieldBackgroundDarkened(), false) && ok;
    return ok;
}

bool MakeEffects() {
    bool ok = true;
    ok = SaveEffect(kConfirmSound, MakeConfirmSound()) && ok;
    ok = SaveEffect(kCancelSound, MakeCancelSound()) && ok;
    ok = SaveEffect(kPencilShotSound, MakePencilShotSound()) && ok;
    ok = SaveEffect(kEnemyShotSound, MakeEnemyShotSound()) && ok;
    ok = SaveEffect(kEnemyDestroyedSound, MakeEnemyDestroyedSound()) && ok;
    ok = SaveEffect(kPlayerHitSound, MakePlayerHitSound()) && ok;
    Audio sting;
    ok = MakeGameOverSting(&sting) && SaveEffect(kGameOverSound, sting) && ok;
    return ok;
}

// The icon enlarged 1, 2 and 4 times, without smoothing, in an icon theme's folders.
bool MakeIcons(const std::string& folder) {
    const Canvas icon = MakeIcon();
    bool ok = true;
    for (int factor : {1, 2, 4}) {
        const std::string size =
            std::to_string(icon.width * factor) + "x" + std::to_string(icon.height * factor);
        const std::filesystem::path apps = std::filesystem::path(folder) / "hicolor" / size / "apps";
        std::error_code error;
        std::filesystem::create_directories(apps, error);
        ok = SavePng(ScaleCanvas(icon, factor), (apps / "porukaton.png").string(), true) && ok;
    }
    // The web page's icons for a phone's home screen: 192 pixels (four times) and 512
    // pixels (ten times, with a clear margin round it).
    const std::filesystem::path web = std::filesystem::path(folder) / "web";
    std::error_code error;
    std::filesystem::create_directories(web, error);
    ok = SavePng(ScaleCanvas(icon, 4), (web / "porukaton-192.png").string(), true) && ok;
    Canvas large = MakeCanvas(512, 512, kClear);
    const Canvas enlarged = ScaleCanvas(icon, 10);
    Blit(large, enlarged, (512 - enlarged.width) / 2, (512 - enlarged.height) / 2);
    ok = SavePng(large, (web / "porukaton-512.png").string(), true) && ok;
    return ok;
}

bool MakeMusic(bool (*compose)(Audio*), const char* relative, int kbps) {
    Audio audio;
    return compose(&audio) && WriteMp3(audio, Prepare(relative), kbps);
}

// The three tracks, the stage theme in a thread of its own (it takes longest).
bool MakeAllMusic(int kbps) {
    bool stageOk = false;
    std::thread stage([&stageOk, kbps] { stageOk = MakeMusic(MakeStageTheme, kStageTheme, kbps); });
    bool ok = MakeMusic(MakeTitleTheme, kTitleTheme, kbps);
    ok = MakeMusic(MakeEndingTheme, kEndingTheme, kbps) && ok;
    stage.join();
    return ok && stageOk;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--web-music") {
        g_root = argv[2];
        if (!MakeAllMusic(kWebMusicKbps)) {
            std::fprintf(stderr, "assetgen: the music in %s is incomplete\n", g_root.c_str());
            return 1;
        }
        return 0;
    }
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr,
                     "usage: porukaton-assetgen <output folder> [<icon folder>]\n"
                     "       porukaton-assetgen --web-music <output folder>\n");
        return 2;
    }
    g_root = argv[1];

    // The stage theme takes longest; it gets a thread of its own while this one
    // does everything else.
    bool stageOk = false;
    std::thread stage([&stageOk] { stageOk = MakeMusic(MakeStageTheme, kStageTheme, kMusicKbps); });
    bool ok = MakeMusic(MakeTitleTheme, kTitleTheme, kMusicKbps);
    ok = MakeMusic(MakeEndingTheme, kEndingTheme, kMusicKbps) && ok;
    ok = MakeEffects() && ok;
    // The title, clear and game-over pictures carry lines of text set in the face.
    if (OpenTypeface()) {
        ok = MakePictures() && ok;
        ok = MakeHighContrastPictures() && ok;
    } else {
        ok = false;
    }
    CloseTypeface();
    if (argc == 3 && !MakeIcons(argv[2])) {
        std::fprintf(stderr, "assetgen: the icons in %s are incomplete\n", argv[2]);
        ok = false;
    }
    stage.join();
    ok = ok && stageOk;
    if (!ok) {
        std::fprintf(stderr, "assetgen: the asset pack in %s is incomplete\n", g_root.c_str());
        return 1;
    }
    return 0;
}
