// The player's settings file: what it holds, every kind of damage, where it
// lives, and writing it so that a failure never leaves a damaged file.

#include "shell/settings_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "test_files.h"

namespace {

const std::string kHeader = "[porukaton]\nversion = 1\n";

// Besides being something to save, this serves as a recognisable starting value for output
// arguments. Its music volume of 0 differs from the default 10, so a test can tell an untouched
// result from one reset to defaults.
GameSettings ChangedSettings() {
    GameSettings s;
    s.musicVolume = 0;
    s.effectsVolume = 7;
    s.windowScale = 3;
    s.fullscreen = true;
    BindKey(s.bindings, Action::Shot, kKeyA);
    // The arrow is taken by the other direction, which receives A's former neighbour in exchange:
    // the written file must hold both key_left = Right and key_right = Left.
    BindKey(s.bindings, Action::Left, kKeyRight);  // left and right swap
    BindPadButton(s.bindings, false, kPadEast);    // shot and cancel swap
    // Must be a speed the reader accepts: 50, 60 and 70 are read, while 40, 55 and 110 are
    // refused.
    s.gameSpeed = 60;
    s.toggledFire = true;
    s.highContrast = true;
    s.ghost = GhostChoice::MyBest;
    return s;
}

// Binary mode keeps CR LF pairs and NUL bytes exactly as given. The unnamed stream closes at the
// end of the statement, so the text is on disk before the next call reads it. The folder must
// already exist, because opening a stream makes none.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(SettingsFile, WhatIsWrittenReadsBackTheSame) {
    GameSettings later = ChangedSettings();
    // The second value holds an equals sign itself, so the reader has to split at the first one
    // and keep "chalk = green" whole.
    later.unknown = {{"language", "ja"}, {"colour_scheme", "chalk = green"}};
    for (const GameSettings& s : {GameSettings{}, ChangedSettings(), later}) {
        const std::string text = WriteSettings(s);
        GameSettings read;
        // None of the three settings has a music volume of 5 (they have 10, 0 and 0), so a reader
        // that left the old value in place would fail the comparison.
        read.musicVolume = 5;
        std::string error;
        ASSERT_TRUE(ReadSettings(text, read, error)) << error << "\n" << text;
        EXPECT_EQ(read, s) << text;
        // The second writing must match byte for byte, which also fixes the order and spacing of
        // the lines.
        EXPECT_EQ(WriteSettings(read), text);
    }
    const std::string text = WriteSettings(ChangedSettings());
    // Reading back alone would still pass if a name or word changed in both the writer and the
    // reader, though files already saved would then be refused or misread. Each text ends in its
    // line end, so "game_speed = 60" cannot match the start of a longer number.
    for (const char* line :
         {"music_volume = 0\n", "effects_volume = 7\n", "window_scale = 3\n", "fullscreen = yes\n",
          "key_shot = A\n", "key_left = Right\n", "key_right = Left\n", "pad_shot = B\n", "pad_cancel = A\n",
          "game_speed = 60\n", "toggled_fire = yes\n", "high_contrast = yes\n", "ghost = best\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    }
}

TEST(SettingsFile, HandWrittenFilesAreReadLeniently) {
    struct Case {
        const char* what;
        std::string text;
        int music;  // the music volume read
        int scale;
    };
    // Rows that leave a setting out expect its default, a music volume of 10 and a window scale of
    // 1, so one missing line is never an error.
    const Case cases[] = {
        {"only the version: all defaults", kHeader, 10, 1},
        {"CR LF line ends", "[porukaton]\r\nversion = 1\r\nmusic_volume = 4\r\n", 4, 1},
        {"spaces and tabs", "  [porukaton]  \n\tversion=1\nwindow_scale\t=  2 \n", 10, 2},
        {"comments and blank lines", "# mine\n\n[porukaton]\n; hi\nversion = 1\n\nmusic_volume = 3", 3, 1},
        {"a byte-order mark", "\xEF\xBB\xBF" + kHeader + "music_volume = 2\n", 2, 1},
        {"no last line end", kHeader + "window_scale = 8", 10, 8},
    };
    for (const Case& c : cases) {
        GameSettings read;
        std::string error;
        ASSERT_TRUE(ReadSettings(c.text, read, error)) << c.what << ": " << error;
        EXPECT_EQ(read.musicVolume, c.music) << c.what;
        EXPECT_EQ(read.windowScale, c.scale) << c.what;
    }
}

// An absent line means speed 100 and both switches off, so older files load without conversion.
TEST(SettingsFile, TheAssistsReadFromTheFileAndFilesWithoutThemReadAsOff) {
    struct Case {
        const char* what;
        std::string text;
        int speed;
        bool toggledFire, highContrast;
    };
    const Case cases[] = {
        {"a file written before the assists", kHeader + "music_volume = 4\nfullscreen = no\n", 100, false,
         false},
        {"half speed", kHeader + "game_speed = 50\n", 50, false, false},
        {"every speed step", kHeader + "game_speed = 70\n", 70, false, false},
        {"toggled fire", kHeader + "toggled_fire = yes\n", 100, true, false},
        {"high contrast", kHeader + "high_contrast = yes\ntoggled_fire = no\n", 100, false, true},
    };
    for (const Case& c : cases) {
        // A fresh object for each row keeps an assist switched on by one row from passing as the
        // result of the next.
        GameSettings read;
        std::string error;
        ASSERT_TRUE(ReadSettings(c.text, read, error)) << c.what << ": " << error;
        EXPECT_EQ(read.gameSpeed, c.speed) << c.what;
        EXPECT_EQ(read.toggledFire, c.toggledFire) << c.what;
        EXPECT_EQ(read.highContrast, c.highContrast) << c.what;
    }
}

TEST(SettingsFile, TheGhostReadsFromTheFileAndFilesWithoutItReadAsOff) {
    const struct {
        const char* what;
        std::string text;
        // The expected return value of ReadSettings, not a state of the file.
        bool read;
        GhostChoice ghost;
    } cases[] = {
        {"a file written before the ghost", kHeader + "toggled_fire = yes\n", true, GhostChoice::Off},
        {"off", kHeader + "ghost = off\n", true, GhostChoice::Off},
        {"my best", kHeader + "ghost = best\n", true, GhostChoice::MyBest},
        {"the last run", kHeader + "ghost = last\n", true, GhostChoice::LastRun},
        {"another word", kHeader + "ghost = yes\n", false, GhostChoice::Off},
    };
    for (const auto& c : cases) {
        GameSettings read;
        std::string error;
        EXPECT_EQ(ReadSettings(c.text, read, error), c.read) << c.what << ": " << error;
        // In the refused row, Off is simply what the fresh object started with, since a refused
        // file changes nothing. The word "yes" serves the switches but is no ghost choice.
        EXPECT_EQ(read.ghost, c.ghost) << c.what;
    }
    GameSettings changed;
    changed.ghost = GhostChoice::LastRun;
    GameSettings saved;
    // The ghost differs between the first two arguments, Off against LastRun, so it has to be
    // carried into the third, which starts at Off.
    CarryChangedSettings(GameSettings{}, changed, saved);
    EXPECT_EQ(saved.ghost, GhostChoice::LastRun);
}

TEST(SettingsFile, UnknownNamesAreKeptInOrderAndWrittenBack) {
    const std::string text = kHeader + "zoom = 3\nmusic_volume = 6\nlanguage = ja\n";
    GameSettings read;
    std::string error;
    ASSERT_TRUE(ReadSettings(text, read, error)) << error;
    // Stops the test when an entry is missing, because indexing past the end of the vector below
    // would be undefined.
    ASSERT_EQ(read.unknown.size(), 2u);
    EXPECT_EQ(read.unknown[0].first, "zoom");
    EXPECT_EQ(read.unknown[1].second, "ja");
    EXPECT_EQ(read.musicVolume, 6);
    const std::string written = WriteSettings(read);
    // The input has music_volume between these two lines, yet they are expected side by side:
    // unknown names keep their order among themselves, not their place among the known ones.
    EXPECT_NE(written.find("zoom = 3\nlanguage = ja\n"), std::string::npos) << written;
    // A known name written twice is damage; so is an unknown one.
    EXPECT_FALSE(ReadSettings(kHeader + "zoom = 3\nzoom = 4\n", read, error));
}

TEST(SettingsFile, EveryKindOfDamageGivesNothingAndSaysWhy) {
    struct Case {
        std::string text;
        const char* reason;  // part of the error
    };
    // Most rows have one defect. Keys clash with defaults too: key_left = Up fails although the
    // file never mentions key_up. A swap such as key_left = Right with key_right = Left is still
    // accepted by the first test, so clashes have to be judged once all lines are read, not line
    // by line. The last row is one long comment that would be harmless but for its size: the
    // header's 24 bytes take it over the limit.
    const Case cases[] = {
        {"", "empty"},
        {"\n\n# nothing\n", "empty"},
        {"music_volume = 3\n", "not this game's settings"},
        {"[other game]\nversion = 1\n", "not this game's settings"},
        {"<html><body>settings</body></html>\n", "not this game's settings"},
        {"[porukaton]\n", "no version"},
        {"[porukaton]\nmusic_volume = 3\n", "the version must come first"},
        {"[porukaton]\nversion = 2\n", "version 2 is not 1"},
        {"[porukaton]\nversion = one\n", "version one is not 1"},
        {kHeader + "music_volume = 11\n", "bad value '11' for music_volume"},
        {kHeader + "music_volume = -1\n", "bad value '-1'"},
        {kHeader + "music_volume = 5.0\n", "bad value '5.0'"},
        {kHeader + "music_volume = 0x5\n", "bad value '0x5'"},
        {kHeader + "music_volume =\n", "bad value ''"},
        {kHeader + "effects_volume = 99999999999999999999\n", "bad value"},
        {kHeader + "window_scale = 0\n", "bad value '0' for window_scale"},
        {kHeader + "window_scale = 9\n", "bad value '9'"},
        {kHeader + "fullscreen = maybe\n", "bad value 'maybe' for fullscreen"},
        {kHeader + "fullscreen = 1\n", "bad value '1'"},
        {kHeader + "key_shot = Escape\n", "bad value 'Escape' for key_shot"},
        {kHeader + "key_shot = F11\n", "bad value 'F11'"},
        {kHeader + "key_shot = z\n", "bad value 'z'"},
        {kHeader + "key_up = Banana\n", "bad value 'Banana' for key_up"},
        {kHeader + "pad_shot = Start\n", "bad value 'Start' for pad_shot"},
        {kHeader + "game_speed = 55\n", "bad value '55' for game_speed"},
        {kHeader + "game_speed = 40\n", "bad value '40'"},
        {kHeader + "game_speed = 110\n", "bad value '110'"},
        {kHeader + "game_speed = 50 %\n", "bad value '50 %'"},
        {kHeader + "toggled_fire = on\n", "bad value 'on' for toggled_fire"},
        {kHeader + "high_contrast = 1\n", "bad value '1' for high_contrast"},
        {kHeader + "game_speed = 50\ngame_speed = 60\n", "game_speed is given twice"},
        {kHeader + "key_shot = X\n", "given to two buttons"},
        {kHeader + "key_left = Up\n", "given to two buttons"},
        {kHeader + "pad_cancel = A\n", "given to two buttons"},
        {kHeader + "music_volume = 3\nmusic_volume = 4\n", "music_volume is given twice"},
        {kHeader + "version = 1\n", "version is given twice"},
        {kHeader + "just words\n", "line 3: 'just words' is not NAME = VALUE"},
        {kHeader + "= 4\n", "a value without a name"},
        {kHeader + "[porukaton]\n", "is not NAME = VALUE"},
        {kHeader + "music_vol", "is not NAME = VALUE"},  // cut off in the middle
        {kHeader + "music_volume = 3" + std::string(6, '\0'), "not UTF-8 text"},
        {kHeader + "music_volume = \xff\n", "not UTF-8 text"},
        {kHeader + "key_shot = \xE3\x81", "not UTF-8 text"},  // a character cut in half
        {kHeader + std::string(kMaxSettingsBytes, '#'), "larger than 64 KiB"},
    };
    for (const Case& c : cases) {
        // Starting from changed values exposes a partial read. With game_speed = 50 followed by
        // game_speed = 60, the first line is fine by itself, and storing it at once would leave 50
        // instead of the 60 set here.
        GameSettings read = ChangedSettings();
        std::string error;
        EXPECT_FALSE(ReadSettings(c.text, read, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << "'" << error << "' lacks '" << c.reason << "'";
        EXPECT_EQ(read, ChangedSettings()) << "changed by a refused file: " << c.text;
    }
}

TEST(SettingsFile, ItsPlaceFollowsTheDesktopsRules) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* path;
    };
    // An absolute first folder wins, even without a home. When it is null, empty or relative, the
    // home folder's .config is used, and with no usable home either the result is an empty path.
    const Case cases[] = {
        {"/x/config", "/home/a", "/x/config/porukaton/settings.ini"},
        {nullptr, "/home/a", "/home/a/.config/porukaton/settings.ini"},
        {"", "/home/a", "/home/a/.config/porukaton/settings.ini"},
        {"relative/config", "/home/a", "/home/a/.config/porukaton/settings.ini"},
        {"/x/設定", nullptr, "/x/設定/porukaton/settings.ini"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    for (const Case& c : cases) {
        // The third argument is the same for every row and appears in no expected path, so the
        // rows also show that it has no influence here, even when the other two are missing.
        EXPECT_EQ(SettingsFilePath(c.xdg, c.home, "C:\\Users\\a\\AppData\\Roaming"), c.path);
    }
}

// Gives each test its own fixture object. The settings path lies two folders below the base
// folder, and its non-ASCII letters and space run through every disk test.
class SettingsFileOnDisk : public ::testing::Test {
protected:
    AssetFolder folder{false};
    // Has to stay below the folder member: members are initialised in the order they are declared,
    // and this one calls folder.Path().
    std::string path = folder.Path() + "/設定 フォルダ/porukaton/settings.ini";

    // The names in the settings file's folder.
    std::vector<std::string> FilesBeside() const {
        std::vector<std::string> names;
        // The iterator throws when the folder does not exist, so call this after a save or after
        // making the folder.
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(path).parent_path())) {
            names.push_back(entry.path().filename().string());
        }
        // A directory lists its entries in no particular order, so they are sorted to compare
        // equal to a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(SettingsFileOnDisk, SavingMakesTheFolderAndLoadingReadsItBack) {
    GameSettings loaded = ChangedSettings();
    std::string error;
    // No file yet is the ordinary first start. It has a result of its own, apart from Refused, and
    // leaves the error text empty.
    EXPECT_EQ(LoadSettingsFile(path, loaded, error), SettingsLoad::Missing);
    EXPECT_EQ(loaded, GameSettings{}) << "a missing file gives the defaults";
    EXPECT_EQ(error, "");

    ASSERT_TRUE(SaveSettingsFile(path, ChangedSettings(), error)) << error;
    EXPECT_EQ(ReadFile(path), WriteSettings(ChangedSettings()));
    EXPECT_EQ(FilesBeside(), std::vector<std::string>{"settings.ini"}) << "the temporary file is left behind";
    EXPECT_EQ(LoadSettingsFile(path, loaded, error), SettingsLoad::Read) << error;
    EXPECT_EQ(loaded, ChangedSettings());

    // The first save had to make the folder and the file; this one has to replace a file that
    // already exists.
    GameSettings louder = ChangedSettings();
    louder.musicVolume = 9;
    ASSERT_TRUE(SaveSettingsFile(path, louder, error)) << error;
    EXPECT_EQ(LoadSettingsFile(path, loaded, error), SettingsLoad::Read);
    EXPECT_EQ(loaded.musicVolume, 9);
}

TEST_F(SettingsFileOnDisk, DamagedOrUnreadableFilesGiveTheDefaultsAndStayAsTheyWere) {
    // WriteText cannot make folders, and no save has run here to make them.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    // The binary row gives its length of 10 explicitly, since a plain literal would end at the
    // first NUL. Its first byte, 0x89, cannot begin a UTF-8 character, so the text check refuses
    // it before any line is looked at, and the message has no line number.
    const Case cases[] = {
        {"damaged", kHeader + "music_volume = loud\n",
         "is damaged (line 3: bad value 'loud' for music_volume)"},
        {"foreign", "[Desktop Entry]\nName=Other\n", "is damaged (line 1: not this game's settings"},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10), "is damaged (not UTF-8 text)"},
    };
    for (const Case& c : cases) {
        WriteText(path, c.text);
        GameSettings loaded = ChangedSettings();
        std::string error;
        EXPECT_EQ(LoadSettingsFile(path, loaded, error), SettingsLoad::Refused) << c.what;
        // Here loading differs from ReadSettings: a refused file resets the settings to the
        // defaults instead of leaving the caller's values alone.
        EXPECT_EQ(loaded, GameSettings{}) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_NE(error.find(path), std::string::npos) << "the message names the file: " << error;
        // Loading must not repair or overwrite what it refuses, so the player can still mend the
        // file by hand.
        EXPECT_EQ(ReadFile(path), c.text) << c.what;
    }
    // A folder where the file should be cannot be read.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    GameSettings loaded = ChangedSettings();
    std::string error;
    EXPECT_EQ(LoadSettingsFile(path, loaded, error), SettingsLoad::Refused);
    EXPECT_EQ(loaded, GameSettings{});
    EXPECT_NE(error.find("cannot read the settings file"), std::string::npos) << error;
}

TEST_F(SettingsFileOnDisk, AFullDiskLeavesTheOldFile) {
    std::string error;
    ASSERT_TRUE(SaveSettingsFile(path, GameSettings{}, error)) << error;
    const std::string before = ReadFile(path);
    {
        // Room for a few bytes of the new file, not for all of it.
        const DiskWithoutRoom full(16);
        // The guard lives for this block alone, so the reads and checks after it run without the
        // limit. The expected wording is the system's text for EFBIG, a write past the file size
        // limit, not the one for a device with no space left.
        EXPECT_FALSE(SaveSettingsFile(path, ChangedSettings(), error));
    }
    EXPECT_NE(error.find("cannot save the settings file '" + path + "': cannot write it: File too large"),
              std::string::npos)
        << error;
    // The old file holds the defaults and the refused save held changed settings, so even a partly
    // replaced file would differ from this copy.
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(FilesBeside(), std::vector<std::string>{"settings.ini"}) << "the temporary file is left behind";
}

// Nothing but a regular file (or a link, replaced as a link) is written over; what
// the game finds there instead is left as it was and the message says what it is.
TEST_F(SettingsFileOnDisk, WhatIsNotARegularFileIsNeitherReadNorReplaced) {
    const std::string settingsFolder = std::filesystem::path(path).parent_path().string();
    struct Case {
        const char* what;
        // Makes the obstacle at the settings path. ASSERT_EQ can be used inside because the
        // function returns void; a failure there leaves the lambda, not the test.
        std::function<void()> make;
        // Compared with status(), which follows links, so the link to /dev/null counts as a
        // character device.
        std::filesystem::file_type type;
        const char* reason;
    };
    const Case cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, std::filesystem::file_type::fifo,
         "it is a FIFO (a named pipe), not a regular file"},
        {"a folder", [&] { std::filesystem::create_directory(path); }, std::filesystem::file_type::directory,
         "it is a folder, not a regular file"},
        {"a link to a device", [&] { std::filesystem::create_symlink("/dev/null", path); },
         std::filesystem::file_type::character, "it is a device, not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row needs the name free, as mkfifo and create_symlink fail on an existing entry.
        // Removing a link removes the link itself, not the device it points to.
        std::filesystem::remove_all(settingsFolder);
        std::filesystem::create_directories(settingsFolder);
        c.make();
        GameSettings loaded = ChangedSettings();
        std::string error;
        // The kind of file has to be found out before an ordinary open: opening a FIFO for reading
        // waits until somebody opens it for writing, and this test would hang.
        EXPECT_EQ(LoadSettingsFile(path, loaded, error), SettingsLoad::Refused);
        EXPECT_EQ(error, "cannot read the settings file '" + path + "': " + c.reason);
        EXPECT_EQ(loaded, GameSettings{});
        EXPECT_FALSE(SaveSettingsFile(path, ChangedSettings(), error));
        EXPECT_EQ(error,
                  "cannot save the settings file '" + path + "': " + c.reason + "; it is left as it is");
        // A save that renamed its new file over the entry would leave a regular file here, also in
        // place of the link.
        EXPECT_EQ(std::filesystem::status(path).type(), c.type);
        EXPECT_EQ(FilesBeside(), std::vector<std::string>{"settings.ini"});
    }
}

TEST_F(SettingsFileOnDisk, AFolderThatCannotBeWrittenLeavesTheOldFile) {
    std::string error;
    ASSERT_TRUE(SaveSettingsFile(path, GameSettings{}, error)) << error;
    const std::string before = ReadFile(path);
    const std::string settingsFolder = std::filesystem::path(path).parent_path().string();
    // Permissions bind every user but root: the save runs in a child process
    // that, under root, becomes the unprivileged user owning the folder.
    const uid_t nobody = 65534;
    if (geteuid() == 0) {
        // Walks upwards from the file and stops once the path is shorter than the base folder's,
        // so four entries change owner: the file, its two folders and the base folder itself.
        for (std::filesystem::path p = path; p.string().size() >= folder.Path().size(); p = p.parent_path()) {
            ASSERT_EQ(chown(p.c_str(), nobody, nobody), 0) << p;
        }
    }
    // Takes the write permission from the owner too, so no entry can be made or renamed in the
    // folder. The file's own mode is unchanged. This comes before the fork so that the child meets
    // the folder already closed.
    ASSERT_EQ(chmod(settingsFolder.c_str(), 0555), 0);
    // Giving up root cannot be undone, so it happens in a child; the parent keeps its rights for
    // restoring the folder and checking the result.
    const pid_t child = fork();
    if (child == 0) {
        // The group goes first: once setuid has given up root, the process may no longer change
        // its group.
        if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0)) {
            _exit(3);
        }
        std::string childError;
        const bool saved = SaveSettingsFile(path, ChangedSettings(), childError);
        const bool named = childError.find("Permission denied") != std::string::npos;
        // The child's memory is separate from the parent's, so the outcome travels in the exit
        // code: 0 means refused with the system's reason. _exit skips destructors and exit
        // handlers, which belong to the parent's run of the test.
        _exit(saved ? 1 : (named ? 0 : 2));
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Restored before any check, because a failing ASSERT returns at once and would leave a folder
    // whose contents cannot be deleted.
    chmod(settingsFolder.c_str(), 0755);
    // The exit code below has a meaning only if the child ended by itself and not through a
    // signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "1: saved into a read-only folder, 2: no reason given, 3: setuid failed";
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(FilesBeside(), std::vector<std::string>{"settings.ini"});
}

TEST_F(SettingsFileOnDisk, AFileWhereTheFolderShouldBeFailsWithAReason) {
    // Makes just the upper folder, so that the name porukaton is free for the regular file that
    // blocks the way.
    std::filesystem::create_directories(folder.Path() + "/設定 フォルダ");
    WriteText(folder.Path() + "/設定 フォルダ/porukaton", "not a folder");
    std::string error;
    EXPECT_FALSE(SaveSettingsFile(path, GameSettings{}, error));
    EXPECT_NE(error.find("cannot save the settings file"), std::string::npos) << error;
    // The save must not clear its own way by removing or overwriting the file that stands where
    // its folder belongs.
    EXPECT_EQ(ReadFile(folder.Path() + "/設定 フォルダ/porukaton"), "not a folder");
}

}  // namespace
