/*
 * Reads, checks and writes the player's settings as one INI-style section, and works out where
 * that file lives. ReadSettings checks the text as a whole, then goes line by line: ApplySetting
 * parses the known names, unknown ones are kept as they are, and WriteSettings puts them back.
 * LoadSettingsFile and SaveSettingsFile wrap the two with file access and messages that name the
 * file. Nothing reaches the caller's settings until a file has passed every check.
 * CarryChangedSettings stands apart from the file format and merges one session's changes into
 * another set of settings.
 */
#include "shell/settings_file.h"

#include <cstdlib>
#include <filesystem>

#include "platform/system/file_access.h"
#include "platform/system/text_fields.h"
#include "platform/system/utf16.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace {

constexpr const char* kSection = "[porukaton]";

// Indexed by action, in step with the bindings' keys array; changing the order would swap the
// meaning of keys in files already saved.
constexpr const char* kKeyNames[kActionCount] = {"key_shot", "key_cancel", "key_up",
                                                 "key_down", "key_left",   "key_right"};

// The names this version reads, besides `version`.
constexpr const char* kKnownNames[] = {
    "music_volume", "effects_volume", "window_scale", "fullscreen",   "key_shot",
    "key_cancel",   "key_up",         "key_down",     "key_left",     "key_right",
    "pad_shot",     "pad_cancel",     "game_speed",   "toggled_fire", "high_contrast",
    "ghost",        "board",          "board_url",    "board_name",   "board_token",
};

// ApplySetting finds a choice by comparing the text with GhostChoiceName of each entry, so a new
// choice must be added here as well or its saved name is refused.
constexpr GhostChoice kGhostChoices[] = {GhostChoice::Off, GhostChoice::MyBest, GhostChoice::LastRun};

// True for text made of whole UTF-8 sequences, with no control characters but tab, CR and LF.
bool PlainUtf8(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        int follow = 0;
        // The first byte tells how many must follow: 月 is E6 9C 88, so E6 asks for two more. Bytes
        // 80 to BF only continue a sequence, C0 and C1 could only begin overlong forms, and F5 and
        // up lie beyond Unicode, so none of them may start one.
        if (c < 0x80) {
            if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7f) {
                return false;
            }
        } else if (c >= 0xc2 && c <= 0xdf) {
            follow = 1;
        } else if (c >= 0xe0 && c <= 0xef) {
            follow = 2;
        } else if (c >= 0xf0 && c <= 0xf4) {
            follow = 3;
        } else {
            return false;
        }
        ++i;
        // Moves `i` along with the count, so the outer loop resumes at the next first byte. Text
        // that ends inside a sequence is refused.
        for (int k = 0; k < follow; ++k, ++i) {
            if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xc0) != 0x80) {
                return false;
            }
        }
    }
    return true;
}

bool ParseYesNo(const std::string& text, bool& value) {
    // Only these two exact words are accepted, and `value` stays untouched for anything else.
    if (text != "yes" && text != "no") {
        return false;
    }
    value = text == "yes";
    return true;
}

const char* YesNo(bool on) {
    return on ? "yes" : "no";
}

// Text on one line: no control character at all (the file is checked to be UTF-8).
bool PlainLine(const std::string& text) {
    for (char c : text) {
        const auto unit = static_cast<unsigned char>(c);
        if (unit < 0x20 || unit == 0x7f) {
            return false;
        }
    }
    return true;
}

// Separates names to keep from names to check: an unknown name is carried along, while a known
// name with a bad value makes ReadSettings refuse the file.
bool KnownName(const std::string& name) {
    for (const char* known : kKnownNames) {
        if (name == known) {
            return true;
        }
    }
    return false;
}

// Sets one known setting; false for a bad value.
bool ApplySetting(const std::string& name, const std::string& value, GameSettings& s) {
    if (name == "music_volume") {
        return ParseDecimal(value, 0, kMaxVolume, s.musicVolume);
    }
    if (name == "effects_volume") {
        return ParseDecimal(value, 0, kMaxVolume, s.effectsVolume);
    }
    if (name == "window_scale") {
        return ParseDecimal(value, 1, kMaxWindowScale, s.windowScale);
    }
    if (name == "fullscreen") {
        return ParseYesNo(value, s.fullscreen);
    }
    if (name == "toggled_fire") {
        return ParseYesNo(value, s.toggledFire);
    }
    if (name == "high_contrast") {
        return ParseYesNo(value, s.highContrast);
    }
    if (name == "ghost") {
        for (const GhostChoice choice : kGhostChoices) {
            if (value == GhostChoiceName(choice)) {
                s.ghost = choice;
                return true;
            }
        }
        return false;
    }
    if (name == "board") {
        return ParseYesNo(value, s.board.on);
    }
    if (name == "board_url") {
        // Stored before it is checked, as with several settings below, so `s` can hold a bad value
        // when false comes back. ReadSettings allows for that by passing a local that it drops on
        // failure.
        s.board.url = value;
        return BoardUrlValid(value);
    }
    if (name == "board_name") {
        s.board.name = value;
        return PlainLine(value) && !value.empty();
    }
    if (name == "board_token") {
        s.board.token = value;
        return BoardTokenValid(value);
    }
    if (name == "game_speed") {
        // Being in range is not enough: GameSpeedValid must accept the number too, and only then
        // is it stored.
        int speed = 0;
        if (!ParseDecimal(value, kSlowestSpeed, kFullSpeed, speed) || !GameSpeedValid(speed)) {
            return false;
        }
        s.gameSpeed = speed;
        return true;
    }
    if (name == "pad_shot" || name == "pad_cancel") {
        // PadButtonOfName's result is stored for whichever of the two buttons was named, and a
        // negative one is then reported as a bad value.
        const int bit = PadButtonOfName(value.c_str());
        (name == "pad_shot" ? s.bindings.padShot : s.bindings.padCancel) = bit;
        return bit >= 0;
    }
    for (int i = 0; i < kActionCount; ++i) {
        if (name == kKeyNames[i]) {
            const int key = KeyOfName(value.c_str());
            s.bindings.keys[i] = key;
            return KeyBindable(key);
        }
    }
    // A name listed in kKnownNames but given no branch above ends here and is refused as a bad
    // value, so the two must grow together.
    return false;
}

#if defined(_WIN32)
std::filesystem::path FilePath(const std::string& path) {
    // On Windows a path made from a narrow string is read in the system's code page, so the UTF-8
    // is widened first to keep other characters in a user's folder name intact.
    return std::filesystem::path(WideFromUtf8(path));
}
#else
std::filesystem::path FilePath(const std::string& path) {
    return std::filesystem::path(path);
}
#endif

}  // namespace

// Used both to write a choice and to recognise it when reading, so these words are part of the
// file format. Any value without a case of its own becomes "off".
const char* GhostChoiceName(GhostChoice choice) {
    switch (choice) {
    case GhostChoice::MyBest: return "best";
    case GhostChoice::LastRun: return "last";
    case GhostChoice::Off: break;
    }
    return "off";
}

bool BoardUrlValid(const std::string& url) {
    const bool scheme = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    if (!scheme || url.size() > 512) {
        return false;
    }
    for (char c : url) {
        const auto unit = static_cast<unsigned char>(c);
        // Lets through printable ASCII only, without spaces, quotes, angle brackets or
        // backslashes; an address with other characters has to be percent-encoded first.
        if (unit <= 0x20 || unit >= 0x7f || c == '"' || c == '<' || c == '>' || c == '\\') {
            return false;
        }
    }
    return url.size() > (url[4] == 's' ? 8u : 7u);
}

bool BoardTokenValid(const std::string& token) {
    if (token.empty() || token.size() > 256) {
        return false;
    }
    for (char c : token) {
        // Letters, digits and seven punctuation marks pass; spaces, quotes and line breaks do not,
        // so a token always fits on one line of the file.
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!letter && c != '-' && c != '_' && c != '.' && c != '~' && c != '+' && c != '/' && c != '=') {
            return false;
        }
    }
    return true;
}

bool operator==(const BoardSettings& a, const BoardSettings& b) {
    return a.on == b.on && a.url == b.url && a.name == b.name && a.token == b.token;
}

// The unknown entries are compared as well, so two settings that differ only in lines this version
// does not understand are not equal.
bool operator==(const GameSettings& a, const GameSettings& b) {
    return a.musicVolume == b.musicVolume && a.effectsVolume == b.effectsVolume &&
           a.windowScale == b.windowScale && a.fullscreen == b.fullscreen && a.bindings == b.bindings &&
           a.gameSpeed == b.gameSpeed && a.toggledFire == b.toggledFire && a.highContrast == b.highContrast &&
           a.ghost == b.ghost && a.board == b.board && a.unknown == b.unknown;
}

// Copies a setting only where `after` differs from `before`, and leaves the rest of `saved` alone.
// With a music volume of 5 before, 3 after and 8 saved, saved becomes 3; had it stayed 5, the 8
// would remain. Unknown entries are not carried over, so `saved` keeps its own. A new setting
// needs its own test here or its changes are lost.
void CarryChangedSettings(const GameSettings& before, const GameSettings& after, GameSettings& saved) {
    if (after.musicVolume != before.musicVolume) {
        saved.musicVolume = after.musicVolume;
    }
    if (after.effectsVolume != before.effectsVolume) {
        saved.effectsVolume = after.effectsVolume;
    }
    if (after.windowScale != before.windowScale) {
        saved.windowScale = after.windowScale;
    }
    if (after.fullscreen != before.fullscreen) {
        saved.fullscreen = after.fullscreen;
    }
    // The bindings move as one set: merging single keys could leave one key on two buttons, which
    // ReadSettings refuses.
    if (!(after.bindings == before.bindings)) {
        saved.bindings = after.bindings;
    }
    if (after.gameSpeed != before.gameSpeed) {
        saved.gameSpeed = after.gameSpeed;
    }
    if (after.toggledFire != before.toggledFire) {
        saved.toggledFire = after.toggledFire;
    }
    if (after.highContrast != before.highContrast) {
        saved.highContrast = after.highContrast;
    }
    if (after.ghost != before.ghost) {
        saved.ghost = after.ghost;
    }
    if (!(after.board == before.board)) {
        saved.board = after.board;
    }
}

std::string WriteSettings(const GameSettings& s) {
    std::string text = "# ポルカトン！！ settings, written by the game when a setting changes\n";
    text += std::string(kSection) + "\n";
    // Has to come straight after the section, because ReadSettings refuses any other entry before
    // the version.
    text += "version = " + std::to_string(kSettingsVersion) + "\n";
    text += "music_volume = " + std::to_string(s.musicVolume) + "\n";
    text += "effects_volume = " + std::to_string(s.effectsVolume) + "\n";
    text += "window_scale = " + std::to_string(s.windowScale) + "\n";
    text += std::string("fullscreen = ") + YesNo(s.fullscreen) + "\n";
    for (int i = 0; i < kActionCount; ++i) {
        const char* name = KeyName(s.bindings.keys[i]);
        // A key without a name gives null, and a std::string cannot be built from null, so an
        // empty value is written instead.
        text += std::string(kKeyNames[i]) + " = " + (name != nullptr ? name : "") + "\n";
    }
    const char* shot = PadButtonName(s.bindings.padShot);
    const char* cancel = PadButtonName(s.bindings.padCancel);
    text += std::string("pad_shot = ") + (shot != nullptr ? shot : "") + "\n";
    text += std::string("pad_cancel = ") + (cancel != nullptr ? cancel : "") + "\n";
    text += "game_speed = " + std::to_string(s.gameSpeed) + "\n";
    text += std::string("toggled_fire = ") + YesNo(s.toggledFire) + "\n";
    text += std::string("high_contrast = ") + YesNo(s.highContrast) + "\n";
    text += std::string("ghost = ") + GhostChoiceName(s.ghost) + "\n";
    if (s.board.on) {
        text += "board = yes\n";
    }
    const std::pair<const char*, const std::string*> boardLines[] = {
        {"board_url", &s.board.url}, {"board_name", &s.board.name}, {"board_token", &s.board.token}};
    for (const auto& [name, value] : boardLines) {
        // An empty value is left out rather than written, since ApplySetting refuses an empty
        // address, name or token and the whole file would then be refused.
        if (!value->empty()) {
            text += std::string(name) + " = " + *value + "\n";
        }
    }
    // Settings this version does not know go back out as they came in, so saving here does not
    // erase them.
    for (const auto& [name, value] : s.unknown) {
        text += name + " = " + value + "\n";
    }
    return text;
}

bool ReadSettings(const std::string& text, GameSettings& settings, std::string& error) {
    if (text.size() > kMaxSettingsBytes) {
        error = "larger than " + std::to_string(kMaxSettingsBytes / 1024) + " KiB";
        return false;
    }
    if (!PlainUtf8(text)) {
        error = "not UTF-8 text";
        return false;
    }
    GameSettings read;
    bool inSection = false;
    // A byte-order mark, as some Windows editors write one.
    const size_t bom = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    bool versionSeen = false;
    std::vector<std::string> seen;
    size_t start = bom;
    int lineNumber = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a newline is still read; `start` then lands past the end and stops
        // the loop.
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        line = std::string(Trim(line));
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        if (line.empty() || line[0] == '#' || line[0] == ';') {
            continue;
        }
        if (!inSection) {
            // Until the section line has been seen, only blank lines and comments may come before
            // it, so another program's file is refused at its first entry.
            if (line != kSection) {
                error = where + "not this game's settings (the first entry is not " + kSection + ")";
                return false;
            }
            inSection = true;
            continue;
        }
        // Splits at the first '=', so a value may hold more of them, as a token ending in "="
        // does. A second section header is refused here too.
        const size_t equals = line.find('=');
        if (line[0] == '[' || equals == std::string::npos) {
            error = where + "'" + line + "' is not NAME = VALUE";
            return false;
        }
        const std::string name(Trim(std::string_view(line).substr(0, equals)));
        const std::string value(Trim(std::string_view(line).substr(equals + 1)));
        if (name.empty()) {
            error = where + "a value without a name";
            return false;
        }
        // Covers unknown names and the version as well as the known settings, so no entry can
        // quietly override an earlier one.
        for (const std::string& earlier : seen) {
            if (earlier == name) {
                error = where + name + " is given twice";
                return false;
            }
        }
        seen.push_back(name);
        if (name == "version") {
            int version = 0;
            if (!ParseDecimal(value, 1, 999, version) || version != kSettingsVersion) {
                error = where + "version " + value + " is not " + std::to_string(kSettingsVersion) +
                        ", the version this game reads";
                return false;
            }
            versionSeen = true;
        } else if (!versionSeen) {
            error = where + "the version must come first";
            return false;
        } else if (!KnownName(name)) {
            read.unknown.emplace_back(name, value);
        } else if (!ApplySetting(name, value, read)) {
            error = where + "bad value '" + value + "' for " + name;
            return false;
        }
    }
    if (!versionSeen) {
        error = inSection ? "no version" : "empty";
        return false;
    }
    // Checked only after the last line, because swapping two keys looks like a clash halfway
    // through: the first line gives a button the key that the other one still has by default. It
    // also catches a clash with the default of a button the file does not mention.
    if (!BindingsValid(read.bindings)) {
        error = "a key or joypad button is given to two buttons";
        return false;
    }
    settings = read;
    return true;
}

SettingsLoad LoadSettingsFile(const std::string& path, GameSettings& settings, std::string& error) {
    // The defaults go in first, and ReadSettings changes nothing on failure, so both Missing and
    // Refused leave usable default settings. `error` is set only for Refused.
    settings = GameSettings{};
    if (FileIsMissing(path)) {
        return SettingsLoad::Missing;
    }
    std::string text;
    std::string reason;
    if (!ReadLimitedFile(path, kMaxSettingsBytes, text, reason)) {
        error = "cannot read the settings file '" + path + "': " + reason;
        return SettingsLoad::Refused;
    }
    if (!ReadSettings(text, settings, reason)) {
        error = "the settings file '" + path + "' is damaged (" + reason + ")";
        return SettingsLoad::Refused;
    }
    return SettingsLoad::Read;
}

bool SaveSettingsFile(const std::string& path, const GameSettings& settings, std::string& error) {
    const std::filesystem::path folder = FilePath(path).parent_path();
    std::error_code made;
    if (!folder.empty()) {
        // A failure here does not stop the save; the write below then decides, and if it fails
        // too, the folder's error is the one reported, as the more likely cause.
        std::filesystem::create_directories(folder, made);
    }
    std::string reason;
    // The text can contain the board token, which is why OwnerOnly is asked for here.
    if (!WriteFileAtomically(path, WriteSettings(settings), reason, FileReaders::OwnerOnly)) {
        error = "cannot save the settings file '" + path + "': " + (made ? made.message() : reason);
        return false;
    }
    return true;
}

// Takes the environment's values as arguments instead of reading them, so the choice of folder
// depends on nothing else. An empty result means that no usable folder was given.
std::string SettingsFilePath(const char* xdgConfigHome, const char* home, const char* appData) {
#if defined(_WIN32)
    (void)xdgConfigHome;
    (void)home;
    if (appData == nullptr || appData[0] == '\0') {
        return "";
    }
    return std::string(appData) + "\\porukaton\\settings.ini";
#else
    (void)appData;
    // Only an absolute path is taken; an unset, empty or relative one falls through to .config in
    // the home folder.
    if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/') {
        return std::string(xdgConfigHome) + "/porukaton/settings.ini";
    }
    if (home == nullptr || home[0] == '\0') {
        return "";
    }
    return std::string(home) + "/.config/porukaton/settings.ini";
#endif
}

std::string DefaultSettingsFilePath() {
#if defined(_WIN32)
    // Read as UTF-16 because the narrow call would give the system's code page. It is turned into
    // UTF-8, the form FilePath widens again.
    const wchar_t* appData = _wgetenv(L"APPDATA");
    const std::string utf8 = appData != nullptr ? Utf8FromWide(appData) : "";
    return SettingsFilePath(nullptr, nullptr, utf8.c_str());
#else
    // Either variable may be unset and give null, which SettingsFilePath tests for.
    return SettingsFilePath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"), nullptr);
#endif
}
