// The real kit under SDL's invisible "dummy" video driver and its silent
// "dummy" audio driver: pictures drawn and read back pixel by pixel, text,
// sound buffers, the joypad through a virtual controller, closing the window.

#include "platform/sdl/sdl_kit.h"
#include "platform/raster/letterbox.h"
#include "platform/raster/raster.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_text.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Colours are written 0xRRGGBB with an empty top byte, the form ReadPixel returns, so they can be
// compared with it directly.
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0xFF0000;

// One pixel of a test picture, straight alpha.
struct Rgba {
    uint8_t r, g, b, a;
};

// Keeps an environment variable set for the life of the object, then puts it back.
class ScopedEnv {
public:
    // The old value is copied before the variable is changed, because the pointer from getenv may
    // not outlive a setenv. A null value removes the variable instead of setting it.
    ScopedEnv(const char* variable, const char* value) : name(variable) {
        const char* old = std::getenv(variable);
        hadOld = old != nullptr;
        if (hadOld) {
            oldValue = old;
        }
        if (value != nullptr) {
            setenv(variable, value, 1);
        } else {
            unsetenv(variable);
        }
    }
    // Objects in one scope are destroyed in reverse order, so two of them on the same variable
    // would still unwind to the value found first.
    ~ScopedEnv() {
        if (hadOld) {
            setenv(name.c_str(), oldValue.c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }

private:
    std::string name;
    std::string oldValue;
    // Tells a variable that was not set from one that was set to an empty text; the first must be
    // removed again, not set to nothing.
    bool hadOld = false;
};

// The process id keeps test programs running side by side apart, and the clock's count keeps the
// tests of one process apart.
fs::path MakeTempFolder() {
    fs::path folder = fs::temp_directory_path() /
                      ("sdl_kit_test_" + std::to_string(getpid()) + "_" +
                       std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(folder);
    return folder;
}

// Writes a PNG with an alpha channel (RGBA) or without one (RGB).
void WritePng(const fs::path& path, int width, int height, const std::vector<Rgba>& pixels, bool alpha) {
    // Both formats are named by the order of their bytes in memory, so red, green, blue and alpha
    // can be written at rising addresses on a machine of either byte order.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
        0, width, height, alpha ? 32 : 24, alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24);
    // An ASSERT in a helper leaves the helper alone; the calling test goes on and has to notice by
    // its own checks that the file is not there.
    ASSERT_NE(surface, nullptr);
    for (int y = 0; y < height; ++y) {
        // Rows are reached through the pitch, as a surface may pad them: three bytes a pixel at a
        // width of 9 make 27 bytes, which need not be the distance between rows.
        auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < width; ++x) {
            const Rgba p = pixels[y * width + x];
            uint8_t* at = row + x * (alpha ? 4 : 3);
            at[0] = p.r;
            at[1] = p.g;
            at[2] = p.b;
            if (alpha) {
                at[3] = p.a;
            }
        }
    }
    ASSERT_EQ(IMG_SavePNG(surface, path.string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
}

void WriteSolidPng(const fs::path& path, int width, int height, Rgba color) {
    // Written without an alpha channel, so the alpha of the given colour is dropped and the
    // picture is opaque.
    WritePng(path, width, height, std::vector<Rgba>(static_cast<size_t>(width) * height, color), false);
}

// A mono 16-bit WAV of `seconds` of a 440 Hz tone.
void WriteWav(const fs::path& path, double seconds) {
    const int rate = 22050;
    // A part of a sample is cut off: 0.05 seconds at 22050 a second are 1102.5 samples, so 1102
    // are written, 2204 bytes of sound.
    const int samples = static_cast<int>(rate * seconds);
    std::vector<int16_t> data(samples);
    for (int i = 0; i < samples; ++i) {
        data[i] = static_cast<int16_t>(8000 * std::sin(6.283185307 * 440 * i / rate));
    }
    // WAV numbers are little-endian, and these two write a number's bytes as they lie in memory,
    // so the tests count on a little-endian machine.
    auto put32 = [](std::ofstream& out, uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [](std::ofstream& out, uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream out(path, std::ios::binary);
    const uint32_t bytes = samples * 2;
    out.write("RIFF", 4);
    // The size after RIFF leaves out the first eight bytes: 4 for WAVE, 24 for the format chunk
    // and 8 for the data chunk's head make 36, plus the samples. A tone of 2204 bytes gives 2240.
    put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    // The format chunk is 16 bytes long: plain PCM, one channel, the rate, the bytes a second
    // (22050 * 2 = 44100), the bytes of one sample frame and the bits of a sample. The order and
    // widths are fixed by the format.
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, rate);
    put32(out, rate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, bytes);
    out.write(reinterpret_cast<const char*>(data.data()), bytes);
}

void WriteGarbage(const fs::path& path) {
    // The file exists and can be read, so a load of it fails in the decoder, a different path from
    // a file that is missing.
    std::ofstream out(path, std::ios::binary);
    out << "this is not a picture nor a sound, only some text";
}

uint32_t Channel(uint32_t color, int shift) {
    return (color >> shift) & 0xFF;
}

// Compares red, green and blue one by one and ignores the top byte, so a pixel with alpha can be
// held against one without. The casts to int matter: an unsigned 0x10 - 0x11 would wrap to a huge
// number instead of giving -1.
bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16}) {
        if (std::abs(static_cast<int>(Channel(a, shift)) - static_cast<int>(Channel(b, shift))) > tolerance) {
            return false;
        }
    }
    return true;
}

// The files a test says are still on their way, as a browser's page would.
std::set<std::string>& FilesOnTheirWay() {
    // Static because the kit asks through a plain function that is handed nothing but the path.
    // The set outlives a test, so a test that fills it has to empty it before it ends.
    static std::set<std::string> files;
    return files;
}

bool TestFileOnItsWay(const char* path) {
    // The match is on the exact text, so a path must be entered just as it is given to the load
    // call.
    return FilesOnTheirWay().count(path) != 0;
}

// Gives each test a folder of its own and a started kit whose back buffer is selected and cleared.
// Tests that need other options call StartKit again, which replaces the kit; handles got from the
// earlier one must then be loaded anew.
class SdlKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = MakeTempFolder();
        SdlKitOptions options;
        options.paced = false;
        StartKit(options);
    }

    // Starts a kit with the given options in place of the running one. The ASSERTs leave this
    // helper and not the test that called it, so a failed start shows up as a failure here first
    // and then in the test's own checks.
    void StartKit(const SdlKitOptions& options) {
        if (kit) {
            // Ended by hand, because the assignment below builds the new kit before it destroys
            // the old one, and the two would otherwise overlap while the old one still held its
            // window and sound.
            kit->EndKit();
        }
        kit = std::make_unique<SdlKit>(options);
        // The title is given before InitKit, so the kit has to accept it while there is no window
        // yet.
        ASSERT_EQ(kit->SetWindowTitle("ポルカトン！！"), 0);
        ASSERT_EQ(kit->InitKit(), 0);
        ASSERT_EQ(kit->SetDrawTarget(kDrawTargetBackBuffer), 0);
        ASSERT_EQ(kit->ClearScreen(), 0);
    }

    // Also runs when SetUp stopped at a failed ASSERT, hence the test for a kit. The kit is ended
    // before the folder goes, so no file in it is still in use by a streamed sound.
    void TearDown() override {
        if (kit) {
            kit->EndKit();
        }
        std::error_code ignored;
        // The form with an error code does not throw, so a folder that cannot be removed does not
        // fail the test.
        fs::remove_all(folder, ignored);
    }

    // Returns a new string, so a c_str() taken straight from the call is good until the end of
    // that statement and must not be kept longer.
    std::string PathOf(const char* name) const { return (folder / name).string(); }

    // A white picture over the whole screen, drawn opaque.
    void DrawWhiteBackground() {
        const std::string path = PathOf("white.png");
        // The file is written once per folder, but the picture is loaded on every call, which
        // keeps this usable after StartKit has replaced the kit. A test that writes a smaller
        // white.png of its own must not call this, since the file found here would be reused.
        if (!fs::exists(path)) {
            WriteSolidPng(path, kScreenWidth, kScreenHeight, Rgba{255, 255, 255, 255});
        }
        const int white = kit->LoadImage(path.c_str(), 0);
        ASSERT_NE(white, kFailureHandle);
        kit->DrawImage(0, 0, white, 0);
    }

    // Pixels in the box that are none of the given colours.
    int CountOtherThan(int x0, int y0, int x1, int y1, const std::set<uint32_t>& colors) const {
        // The right and bottom edges are not part of the box, and the colours must match exactly,
        // so a pixel off by one in a single channel is counted.
        int count = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                if (colors.count(kit->ReadPixel(x, y)) == 0) {
                    ++count;
                }
            }
        }
        return count;
    }

    ScopedEnv video{"SDL_VIDEODRIVER", "dummy"};
    ScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
    fs::path folder;
    std::unique_ptr<SdlKit> kit;
};

// ---------------------------------------------------------------------------
// Pictures

TEST_F(SdlKitTest, OpensWithARendererAndABlackBackBuffer) {
    // The fixture has already cleared the frame, so the first and the last pixel of the 640 x 480
    // frame must be black before anything is drawn.
    EXPECT_STRNE(kit->RendererName(), "");
    EXPECT_EQ(kit->ReadPixel(0, 0), kBlack);
    EXPECT_EQ(kit->ReadPixel(639, 479), kBlack);
    EXPECT_EQ(kit->FlipScreen(), 0);
    EXPECT_EQ(kit->ProcessMessages(), 0);
}

struct PixelCase {
    const char* name;
    bool alphaFile;   // the PNG has an alpha channel
    int transparent;  // DrawImage's transparency flag
    // One colour for each of the four pixels, from left to right.
    uint32_t expected[4];
};

// Four pixels drawn over white: with alpha the file holds opaque red, clear
// green, half-covering blue and opaque black; without alpha, black, a dark
// grey, blue and a red of 1 that is almost black.
const PixelCase kPixelCases[] = {
    {"alpha file, transparent", true, 1, {kRed, kWhite, 0x7F7FFF, kBlack}},
    {"alpha file, opaque", true, 0, {kRed, 0x00FF00, 0x0000FF, kBlack}},
    {"no alpha, transparent", false, 1, {kWhite, 0x0A141E, 0x0000FF, 0x010000}},
    {"no alpha, opaque", false, 0, {kBlack, 0x0A141E, 0x0000FF, 0x010000}},
};

// The half-covering blue has alpha 128, so white keeps 127 of 255 in red and green: 0x7F7FFF. An
// opaque draw ignores alpha, and the clear green comes out full. In a file without alpha, pure
// black is what a transparent draw leaves out, while a red of 1 is still drawn.
TEST_F(SdlKitTest, DrawsPngPixelsWithAndWithoutTransparency) {
    const std::vector<Rgba> withAlpha = {{255, 0, 0, 255}, {0, 255, 0, 0}, {0, 0, 255, 128}, {0, 0, 0, 255}};
    const std::vector<Rgba> withoutAlpha = {
        {0, 0, 0, 255}, {10, 20, 30, 255}, {0, 0, 255, 255}, {1, 0, 0, 255}};
    WritePng(PathOf("alpha.png"), 4, 1, withAlpha, true);
    WritePng(PathOf("solid.png"), 4, 1, withoutAlpha, false);

    // The files are what the cases say they are.
    SDL_Surface* check = IMG_Load(PathOf("solid.png").c_str());
    ASSERT_NE(check, nullptr);
    // If the writer had added an alpha channel after all, the cases without alpha would pass or
    // fail for the wrong reason.
    EXPECT_EQ(check->format->Amask, 0u);
    SDL_FreeSurface(check);

    const int alphaImage = kit->LoadImage(PathOf("alpha.png").c_str(), 0);
    const int solidImage = kit->LoadImage(PathOf("solid.png").c_str(), 0);
    ASSERT_NE(alphaImage, kFailureHandle);
    ASSERT_NE(solidImage, kFailureHandle);
    DrawWhiteBackground();
    // Starting at 10 and going down by two leaves a white row between the cases, so one case
    // cannot colour the pixels another reads.
    int row = 10;
    for (const PixelCase& c : kPixelCases) {
        kit->DrawImage(20, row, c.alphaFile ? alphaImage : solidImage, c.transparent);
        for (int i = 0; i < 4; ++i) {
            // A tolerance of 1 leaves room for how the blend rounds, as 128 of 255 is not an exact
            // half.
            EXPECT_TRUE(Near(kit->ReadPixel(20 + i, row), c.expected[i], 1))
                << c.name << ", pixel " << i << ": " << std::hex << kit->ReadPixel(20 + i, row);
        }
        // The picture covers columns 20 to 23, so the columns on both sides must still be white.
        EXPECT_EQ(kit->ReadPixel(19, row), kWhite) << c.name;
        EXPECT_EQ(kit->ReadPixel(24, row), kWhite) << c.name;
        row += 2;
    }
}

// Loads that fail, numbers that were not handed out and handles of other kinds must all be refused
// by the draws without touching the frame.
TEST_F(SdlKitTest, FailedAndUnknownHandlesDrawNothing) {
    WriteGarbage(PathOf("garbage.png"));
    const int missing = kit->LoadImage(PathOf("missing.png").c_str(), 0);
    const int unreadable = kit->LoadImage(PathOf("garbage.png").c_str(), 0);
    EXPECT_EQ(missing, kFailureHandle);
    EXPECT_EQ(unreadable, kFailureHandle);

    WriteSolidPng(PathOf("white.png"), 8, 8, Rgba{255, 255, 255, 255});
    const int white = kit->LoadImage(PathOf("white.png").c_str(), 0);
    ASSERT_NE(white, kFailureHandle);
    // The font and the sound give real handles of other kinds, so a draw has to check what a
    // handle stands for and not merely that it was issued.
    const int font = kit->CreateFontToHandle("メイリオ", 20, 3, kFontAntialiasedEdge, -1, -1, 0, -1);
    WriteWav(PathOf("tone.wav"), 0.1);
    const int sound = kit->LoadSound(PathOf("tone.wav").c_str(), 3, -1);

    // Never issued: 0, neighbours of a real handle, handles of other kinds.
    for (int handle : {kFailureHandle, 0, 1, white + 1, white - 1, font, sound, 12345}) {
        // A non-zero result reports the refusal. The straight, the turned and the enlarged draw
        // are tried separately, since each could look its handle up in its own way.
        EXPECT_NE(kit->DrawImage(100, 100, handle, 1), 0) << handle;
        EXPECT_NE(kit->DrawImageRotatedF(100.5f, 100.5f, 1.0, 0.5, handle, 1, 0), 0) << handle;
        EXPECT_NE(kit->DrawImageRotatedF(100.5f, 100.5f, 2.0, 0.0, handle, 0, 0), 0) << handle;
    }
    // The whole frame is searched, so a stray draw is caught wherever it lands.
    EXPECT_EQ(CountOtherThan(0, 0, kScreenWidth, kScreenHeight, {kBlack}), 0);
}

TEST_F(SdlKitTest, GridCellsAreCutRowByRow) {
    // 3 x 2 cells of 2 x 2 pixels, each cell its own colour.
    const uint32_t cellColors[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};
    std::vector<Rgba> pixels(6 * 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            // Whole-number division finds the cell: pixel (5, 3) is in cell row 1 and column 2, so
            // it takes colour 1 * 3 + 2 = 5.
            const uint32_t c = cellColors[(y / 2) * 3 + x / 2];
            pixels[y * 6 + x] = Rgba{static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                                     static_cast<uint8_t>(c), 255};
        }
    }
    WritePng(PathOf("grid.png"), 6, 4, pixels, true);
    // The 7 is a marker: a place the load writes loses it, and a place it leaves alone keeps it.
    int handles[6] = {7, 7, 7, 7, 7, 7};
    // Asks for five cells of a grid that holds six, so the last place must stay as it was.
    ASSERT_EQ(kit->LoadImageGrid(PathOf("grid.png").c_str(), 5, 3, 2, 2, 2, handles, 0), 0);
    EXPECT_EQ(handles[5], 7) << "only the asked number of cells is written";
    for (int k = 0; k < 5; ++k) {
        ASSERT_NE(handles[k], kFailureHandle);
        // Cells are drawn ten pixels apart, which leaves black beside each one; a cell cut too
        // wide would bring its neighbour's colour into the third column.
        kit->DrawImage(10 * k, 0, handles[k], 1);
        EXPECT_EQ(kit->ReadPixel(10 * k, 0), cellColors[k]) << "cell " << k;
        EXPECT_EQ(kit->ReadPixel(10 * k + 1, 1), cellColors[k]) << "cell " << k;
        EXPECT_EQ(kit->ReadPixel(10 * k + 2, 0), kBlack) << "cell " << k << " is 2 pixels wide";
    }
}

struct GridFailure {
    const char* name;
    const char* file;
    // The numbers go to LoadImageGrid in this order: how many cells, the cells across and down,
    // then the size of one cell.
    int count, across, down, width, height;
};

// The picture is 6 x 4. Four cells of 2 across need 8 columns, three down need 6 rows, two of 4
// across need 8 columns, and seven cells do not fit in 3 x 2.
const GridFailure kGridFailures[] = {
    {"missing file", "missing.png", 6, 3, 2, 2, 2}, {"unreadable file", "garbage.png", 6, 3, 2, 2, 2},
    {"too narrow", "grid.png", 4, 4, 1, 2, 2},      {"too low", "grid.png", 6, 2, 3, 2, 2},
    {"cells too large", "grid.png", 2, 2, 1, 4, 4}, {"more cells than the grid", "grid.png", 7, 3, 2, 2, 2},
};

// A file on its way gets its handles at once, the same as when it is at hand; its
// pictures draw nothing and a play of its sound waits until it arrives, and the kit
// says it waits for files while a picture is missing.
TEST_F(SdlKitTest, FilesOnTheirWayGetTheirHandlesAtOnceAndWorkWhenTheyArrive) {
    const std::string red = PathOf("red.png");
    const std::string grid = PathOf("grid.png");
    const std::string music = PathOf("music.wav");
    const std::string stopped = PathOf("stopped.wav");
    const std::string never = PathOf("never.png");
    // The order fixes the places used below: 0 the red picture, 1 the grid call's result, 2 and 3
    // its cells, 4 the looping music, 5 the stopped sound, 6 the picture that does not come. The
    // handles are compared at the end, so both rounds must load in this same order.
    auto loadAll = [&](std::vector<int>& handles) {
        handles.push_back(kit->LoadImage(red.c_str(), 0));
        int cells[2] = {0, 0};
        handles.push_back(kit->LoadImageGrid(grid.c_str(), 2, 2, 1, 2, 2, cells, 0));
        handles.insert(handles.end(), cells, cells + 2);
        handles.push_back(kit->LoadSound(music.c_str(), 3, -1));
        handles.push_back(kit->LoadSound(stopped.c_str(), 3, -1));
        handles.push_back(kit->LoadImage(never.c_str(), 0));
    };
    // The grid's left cell is blue and its right one green, which tells the two cells apart after
    // they arrive late.
    auto writeFiles = [&] {
        WriteSolidPng(red, 4, 4, Rgba{255, 0, 0, 255});
        WritePng(grid, 4, 2,
                 {{0, 0, 255, 255},
                  {0, 0, 255, 255},
                  {0, 255, 0, 255},
                  {0, 255, 0, 255},
                  {0, 0, 255, 255},
                  {0, 0, 255, 255},
                  {0, 255, 0, 255},
                  {0, 255, 0, 255}},
                 false);
        WriteWav(music, 0.05);
        WriteWav(stopped, 0.05);
    };

    SdlKitOptions options;
    options.paced = false;
    options.fileOnItsWay = TestFileOnItsWay;
    StartKit(options);
    // None of these files exists yet; the entries are what makes the loads below count as late and
    // not as failed.
    FilesOnTheirWay() = {red, grid, music, stopped, never};
    std::vector<int> late;
    loadAll(late);
    for (const int handle : late) {
        EXPECT_NE(handle, kFailureHandle);
    }
    EXPECT_TRUE(kit->WaitsForFiles());
    kit->DrawImage(0, 0, late[0], 0);
    EXPECT_EQ(kit->ReadPixel(0, 0), kBlack) << "a picture on its way draws nothing";
    // Both plays are loops, because a sound of 50 ms played once could be over before its plays
    // are counted.
    kit->PlaySound(late[4], kPlayLoop, 1);
    kit->PlaySound(late[5], kPlayLoop, 1);
    // A stop has to cancel the play that is still waiting, or the sound would start by itself on
    // arrival with nothing left to stop it.
    kit->StopSound(late[5]);
    EXPECT_EQ(kit->CountSoundPlays(late[4]), 0);

    // The files are written before their names leave the set, since the kit may open a file as
    // soon as it is no longer said to be on its way.
    writeFiles();
    FilesOnTheirWay().erase(red);
    FilesOnTheirWay().erase(music);
    FilesOnTheirWay().erase(stopped);
    EXPECT_TRUE(kit->WaitsForFiles()) << "the grid is still on its way";
    EXPECT_EQ(kit->CountSoundPlays(late[4]), 1) << "the play asked for before the sound arrived";
    EXPECT_EQ(kit->CountSoundPlays(late[5]), 0) << "a play stopped before the sound arrived";
    FilesOnTheirWay().clear();  // the grid arrives; the last picture never does
    // The last picture is no longer on its way but is not on disk either. The kit must give it up
    // here, or a caller that waits for files would wait for good.
    EXPECT_FALSE(kit->WaitsForFiles());
    kit->DrawImage(0, 0, late[0], 0);
    kit->DrawImage(10, 0, late[2], 0);
    kit->DrawImage(20, 0, late[3], 0);
    kit->DrawImage(30, 0, late[6], 0);
    // The missing picture is tried turned as well, over the same place as the straight draw, so
    // neither may leave a mark at (30, 0).
    kit->DrawImageRotatedF(32.0f, 2.0f, 1.0, 0.5, late[6], 1, 0);
    EXPECT_EQ(kit->ReadPixel(3, 3), kRed);
    EXPECT_EQ(kit->ReadPixel(11, 1), 0x0000FFu);
    EXPECT_EQ(kit->ReadPixel(21, 1), 0x00FF00u);
    EXPECT_EQ(kit->ReadPixel(30, 0), kBlack) << "a file that never came is left out";

    // The same loads with every file at hand give the same handles.
    options.fileOnItsWay = nullptr;
    StartKit(options);
    // The missing picture is now written, so its load takes a handle like the others.
    WriteSolidPng(never, 4, 4, Rgba{255, 255, 255, 255});
    std::vector<int> atHand;
    loadAll(atHand);
    // Equal lists mean that handles depend on the order of the loads and not on when the files
    // arrive.
    EXPECT_EQ(atHand, late);
}

// With the high-contrast assist on, a picture whose file was on its way is drawn
// from its high-contrast second once it arrives, cell by cell, as one at hand is.
TEST_F(SdlKitTest, LatePicturesGetTheirHighContrastSecondsWhenTheyArrive) {
    // The current folder belongs to the whole process and is put back at the end, before the
    // test's folder is removed. The body uses EXPECT throughout, because an ASSERT would return
    // early and skip that step.
    const fs::path previous = fs::current_path();
    fs::current_path(folder);  // the seconds are found below high-contrast/ beside the game's paths
    fs::create_directories("high-contrast");
    const uint32_t kGreen = 0x00FF00;
    const uint32_t kBlue = 0x0000FF;
    // The first place takes the single picture and the next two the cells of the grid, so the
    // array must hold three handles.
    auto load = [&](int handles[3]) {
        handles[0] = kit->LoadImage("field.png", 0);
        kit->LoadImageGrid("bullets.png", 2, 2, 1, 2, 2, handles + 1, 0);
    };
    auto drawn = [&](const int handles[3]) {
        kit->ClearScreen();
        kit->DrawImage(0, 0, handles[0], 0);
        kit->DrawImage(10, 0, handles[1], 0);
        kit->DrawImage(20, 0, handles[2], 0);
        return std::vector<uint32_t>{kit->ReadPixel(1, 1), kit->ReadPixel(11, 1), kit->ReadPixel(21, 1)};
    };

    SdlKitOptions options;
    options.paced = false;
    options.fileOnItsWay = TestFileOnItsWay;
    options.highContrast = true;
    StartKit(options);
    // Just the game's own paths are entered here; the high-contrast files are not announced, and
    // they are written before the set is emptied.
    FilesOnTheirWay() = {"field.png", "bullets.png"};
    int late[3] = {};
    load(late);
    // The colours tell which file was drawn: the plain files are red and blue, their seconds white
    // and green with red. A cell taken from the wrong half of the second grid would swap green and
    // red.
    WriteSolidPng("field.png", 4, 4, Rgba{255, 0, 0, 255});
    WriteSolidPng("high-contrast/field.png", 4, 4, Rgba{255, 255, 255, 255});
    WriteSolidPng("bullets.png", 4, 2, Rgba{0, 0, 255, 255});
    WritePng("high-contrast/bullets.png", 4, 2,
             {{0, 255, 0, 255},
              {0, 255, 0, 255},
              {255, 0, 0, 255},
              {255, 0, 0, 255},
              {0, 255, 0, 255},
              {0, 255, 0, 255},
              {255, 0, 0, 255},
              {255, 0, 0, 255}},
             false);
    FilesOnTheirWay().clear();
    EXPECT_FALSE(kit->WaitsForFiles());
    // WaitsForFiles has been called with the set empty by now, so the draws find the pictures
    // arrived.
    const std::vector<uint32_t> arrived = drawn(late);
    EXPECT_EQ(arrived, (std::vector<uint32_t>{kWhite, kGreen, kRed}));

    options.fileOnItsWay = nullptr;
    StartKit(options);
    int atHand[3] = {};
    load(atHand);
    EXPECT_EQ(drawn(atHand), arrived) << "the same as with the files at hand";
    // The high-contrast files are still on disk, so this shows that the option decides and not
    // their being there.
    options.highContrast = false;
    StartKit(options);
    load(atHand);
    EXPECT_EQ(drawn(atHand), (std::vector<uint32_t>{kRed, kBlue, kBlue})) << "the assist off";
    // Must come before TearDown, which removes the folder the process is standing in.
    fs::current_path(previous);
}

TEST_F(SdlKitTest, FailedGridGivesTheFailureHandleInEveryCell) {
    WriteSolidPng(PathOf("grid.png"), 6, 4, Rgba{255, 255, 255, 255});
    WriteGarbage(PathOf("garbage.png"));
    for (const GridFailure& c : kGridFailures) {
        // Filled with a marker first, so a cell the failed load did not write would be seen. Eight
        // places are enough for the largest count, 7.
        int handles[8] = {7, 7, 7, 7, 7, 7, 7, 7};
        EXPECT_NE(kit->LoadImageGrid(PathOf(c.file).c_str(), c.count, c.across, c.down, c.width, c.height,
                                     handles, 0),
                  0)
            << c.name;
        // Runs to the asked count even where the grid has fewer cells: a caller may go on to draw
        // any of the handles it asked for, and they must be ones that draw nothing.
        for (int k = 0; k < c.count; ++k) {
            EXPECT_EQ(handles[k], kFailureHandle) << c.name << ", cell " << k;
        }
    }
}

struct CentreCase {
    float cx, cy;
    int left, top;  // first covered pixel of a 4 x 3 picture
};

const CentreCase kCentreCases[] = {
    {20.0f, 20.0f, 18, 18},  // 4 wide: two columns each side; 3 high: the middle row's centre on 19.5
    {20.7f, 20.7f, 19, 19},
    {20.2f, 20.2f, 18, 19},
    {20.4f, 19.4f, 18, 18},
};

TEST_F(SdlKitTest, UnturnedDrawIsCentredOnTheNearestPixels) {
    WriteSolidPng(PathOf("block.png"), 4, 3, Rgba{255, 255, 255, 255});
    const int block = kit->LoadImage(PathOf("block.png").c_str(), 0);
    ASSERT_NE(block, kFailureHandle);
    for (const CentreCase& c : kCentreCases) {
        // At scale 1 without a turn the picture lands on whole pixels, so both filters must give
        // pure white and black, with no blended edge.
        for (int filter : {kFilterNearest, kFilterBilinear}) {
            kit->ClearScreen();
            kit->SetDrawFilter(filter);
            kit->DrawImageRotatedF(c.cx, c.cy, 1.0, 0.0, block, 1, 0);
            EXPECT_EQ(kit->ReadPixel(c.left, c.top), kWhite) << c.cx << " " << c.cy;
            // The opposite corner is 3 across and 2 down from the first pixel. Together with the
            // four black neighbours it pins both the place and the size.
            EXPECT_EQ(kit->ReadPixel(c.left + 3, c.top + 2), kWhite) << c.cx << " " << c.cy;
            EXPECT_EQ(kit->ReadPixel(c.left - 1, c.top), kBlack) << c.cx << " " << c.cy;
            EXPECT_EQ(kit->ReadPixel(c.left + 4, c.top), kBlack) << c.cx << " " << c.cy;
            EXPECT_EQ(kit->ReadPixel(c.left, c.top + 3), kBlack) << c.cx << " " << c.cy;
            EXPECT_EQ(kit->ReadPixel(c.left, c.top - 1), kBlack) << c.cx << " " << c.cy;
        }
    }
}

struct TurnCase {
    double angle;
    int dx, dy;  // where the red right end of the bar lands, from the centre
};

// Positive angles turn clockwise on the screen (y grows downwards).
const TurnCase kTurnCases[] = {
    {0.0, 4, 0},
    {1.5707963267948966, 0, 4},
    {-1.5707963267948966, 0, -4},
    {3.141592653589793, -4, 0},
};

TEST_F(SdlKitTest, TurnsClockwiseAroundTheCentre) {
    // A bar 9 x 3, white with its right end red.
    std::vector<Rgba> bar(9 * 3, Rgba{255, 255, 255, 255});
    for (int y = 0; y < 3; ++y) {
        // Column 8 is the right end, four columns from the middle column 4, which is where the
        // offsets of 4 in the cases come from.
        bar[y * 9 + 8] = Rgba{255, 0, 0, 255};
    }
    WritePng(PathOf("bar.png"), 9, 3, bar, true);
    const int image = kit->LoadImage(PathOf("bar.png").c_str(), 0);
    ASSERT_NE(image, kFailureHandle);
    for (int transparent : {1, 0}) {
        for (const TurnCase& c : kTurnCases) {
            kit->ClearScreen();
            // A centre of 100.5 is the middle of pixel 100. A bar 9 wide and 3 high has a middle
            // pixel, so quarter and half turns land on whole pixels.
            kit->DrawImageRotatedF(100.5f, 100.5f, 1.0, c.angle, image, transparent, 0);
            EXPECT_EQ(kit->ReadPixel(100, 100), kWhite) << c.angle;
            EXPECT_EQ(kit->ReadPixel(100 + c.dx, 100 + c.dy), kRed) << c.angle << " " << transparent;
            // The opposite end stays white, which catches a bar that is mirrored or red at both
            // ends.
            EXPECT_EQ(kit->ReadPixel(100 - c.dx, 100 - c.dy), kWhite) << c.angle << " " << transparent;
            // The whole-number quarter of 4 is 1, so this looks one pixel past the end: an offset
            // of 4 gives 5, one of -4 gives -5, and 0 stays 0.
            EXPECT_EQ(kit->ReadPixel(100 + c.dx + c.dx / 4, 100 + c.dy + c.dy / 4), kBlack) << c.angle;
        }
    }
}

TEST_F(SdlKitTest, FilterChangeAppliesExactlyToTheDrawsAfterIt) {
    // Left half white, right half red: nearest sampling only ever gives these
    // two colours or the black background; bilinear sampling mixes them.
    std::vector<Rgba> picture(12 * 12);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            picture[y * 12 + x] = x < 6 ? Rgba{255, 255, 255, 255} : Rgba{255, 0, 0, 255};
        }
    }
    WritePng(PathOf("halves.png"), 12, 12, picture, true);
    const int image = kit->LoadImage(PathOf("halves.png").c_str(), 0);
    ASSERT_NE(image, kFailureHandle);
    const std::set<uint32_t> pure = {kBlack, kWhite, kRed};

    // The filter changes between every two draws of a row. If a change reached a draw already
    // made, or came late for the next, the wrong pictures would hold blended pixels.
    const int filters[] = {kFilterBilinear, kFilterNearest, kFilterBilinear, kFilterNearest};
    for (int transparent : {1, 0}) {
        kit->ClearScreen();
        for (int i = 0; i < 4; ++i) {
            kit->SetDrawFilter(filters[i]);
            // The centres are 40 pixels apart. Turned by 0.5, the enlarged picture reaches about
            // 12 * (0.88 + 0.48) = 16 pixels from its centre, so it stays within the 40-wide box
            // counted for it.
            kit->DrawImageRotatedF(50.0f + 40 * i, 50.0f, 1.0, 0.5, image, transparent, 0);
            kit->DrawImageRotatedF(50.0f + 40 * i, 100.0f, 2.0, 0.5, image, transparent, 0);
        }
        for (int i = 0; i < 4; ++i) {
            const int mixed = CountOtherThan(30 + 40 * i, 30, 70 + 40 * i, 70, pure);
            const int mixedLarge = CountOtherThan(30 + 40 * i, 75, 70 + 40 * i, 125, pure);
            if (filters[i] == kFilterBilinear) {
                // Ten is a floor well above a stray pixel; the count itself depends on how the
                // filter samples and is not fixed here.
                EXPECT_GT(mixed, 10) << "draw " << i;
                EXPECT_GT(mixedLarge, 10) << "draw " << i;
            } else {
                EXPECT_EQ(mixed, 0) << "draw " << i;
                EXPECT_EQ(mixedLarge, 0) << "draw " << i;
            }
        }
        // The same draw with the same filter gives the same pixels.
        for (int y = 30; y < 70; ++y) {
            for (int x = 30; x < 70; ++x) {
                // The draw 80 pixels to the right is the one two places on, with the same filter.
                // ASSERT stops at the first difference, as there could be hundreds.
                ASSERT_EQ(kit->ReadPixel(x, y), kit->ReadPixel(x + 80, y)) << x << " " << y;
            }
        }
    }
}

// Draws across the edges and far outside must clip without writing past the frame or overflowing
// while they work out where they end.
TEST_F(SdlKitTest, DrawsPartlyOffTheScreenWithoutHarm) {
    WriteSolidPng(PathOf("block.png"), 16, 16, Rgba{255, 255, 255, 255});
    const int block = kit->LoadImage(PathOf("block.png").c_str(), 0);
    ASSERT_NE(block, kFailureHandle);
    kit->SetDrawFilter(kFilterBilinear);
    for (int transparent : {0, 1}) {
        // A block of 16 at (-8, -8) leaves its last eight rows and columns in the frame, and the
        // one at (632, 472) its first eight, so the two corner pixels checked below are covered.
        kit->DrawImage(-8, -8, block, transparent);
        kit->DrawImage(632, 472, block, transparent);
        // These positions are near the range of an int or far beyond the frame, so the clipping
        // sums themselves are tried.
        kit->DrawImage(-100000, 2000000000, block, transparent);
        kit->DrawImageRotatedF(-3.0f, 478.0f, 1.0, 0.8, block, transparent, 0);
        kit->DrawImageRotatedF(639.0f, 1.0f, 3.0, 2.0, block, transparent, 1);
        kit->DrawImageRotatedF(1e9f, -1e9f, 1.0, 0.3, block, transparent, 0);
    }
    EXPECT_EQ(kit->ReadPixel(0, 0), kWhite);
    EXPECT_EQ(kit->ReadPixel(639, 479), kWhite);
    // A position that wrapped round could bring a far block back into the frame; the middle must
    // stay black.
    EXPECT_EQ(kit->ReadPixel(320, 240), kBlack);
}

// ---------------------------------------------------------------------------
// Clearing and presenting

// A picture of the given size whose every pixel has its own colour, opaque.
std::vector<Rgba> PatternPixels(int width, int height) {
    std::vector<Rgba> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The casts keep the low byte: at (40, 5) red is 285 - 256 = 29, green 15 and blue 40
            // ^ 5 = 45. A step across changes red by 7 and a step down changes green by 3, so a
            // picture off by a single pixel does not match.
            pixels.push_back(Rgba{static_cast<uint8_t>(x * 7 + y), static_cast<uint8_t>(y * 3),
                                  static_cast<uint8_t>(x ^ y), 255});
        }
    }
    return pixels;
}

uint32_t PatternPixel(const std::vector<Rgba>& pixels, int width, int x, int y) {
    // The place must be inside the picture; the result leaves alpha out, so it can be compared
    // with ReadPixel.
    const Rgba p = pixels[static_cast<size_t>(y) * width + x];
    return (static_cast<uint32_t>(p.r) << 16) | (static_cast<uint32_t>(p.g) << 8) | p.b;
}

// The kit's window (the only one the tests open).
SDL_Window* KitWindow() {
    // SDL counts window ids from 1 and answers null for an id with no window, so trying the first
    // ids finds the open one without the kit handing it out.
    for (Uint32 id = 1; id < 64; ++id) {
        if (SDL_Window* window = SDL_GetWindowFromID(id)) {
            return window;
        }
    }
    return nullptr;
}

// Pixels of the window's surface that differ from the frame in memory as FlipScreen
// shows it: enlarged by whole numbers and centred on black (FitPicture); -1 without a window.
int WindowPixelsOtherThanFrame(const SdlKit& kit) {
    SDL_Window* window = KitWindow();
    SDL_Surface* shown = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
    // Pixels are read below as four bytes each, so a surface of another depth cannot be compared.
    // The -1 is no count, so a caller that expects 0 fails on it as well.
    if (shown == nullptr || shown->format->BytesPerPixel != 4) {
        return -1;
    }
    const PictureFit fit = FitPicture(shown->w, shown->h);
    int differ = 0;
    SDL_LockSurface(shown);
    for (int y = 0; y < shown->h; ++y) {
        for (int x = 0; x < shown->w; ++x) {
            Uint32 raw = 0;
            // Copied byte by byte instead of read through a cast pointer, and turned into red,
            // green and blue by the surface's own format, which need not be that of the frame.
            std::memcpy(&raw, static_cast<const uint8_t*>(shown->pixels) + y * shown->pitch + x * 4, 4);
            uint8_t r = 0;
            uint8_t g = 0;
            uint8_t b = 0;
            SDL_GetRGB(raw, shown->format, &r, &g, &b);
            const uint32_t rgb = (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b;
            // Outside the fitted picture the window must be black. Inside, a window pixel is
            // scaled back to the frame pixel it shows: in a picture 1280 wide, column 5 gives 5 *
            // 640 / 1280 = 2.
            const bool inside = x >= fit.x && x < fit.x + fit.width && y >= fit.y && y < fit.y + fit.height;
            const uint32_t expected = inside ? kit.ReadPixel((x - fit.x) * kScreenWidth / fit.width,
                                                             (y - fit.y) * kScreenHeight / fit.height)
                                             : kBlack;
            differ += rgb != expected ? 1 : 0;
        }
    }
    SDL_UnlockSurface(shown);
    return differ;
}

// The clear is left to the first draw: a picture over the whole frame, drawn opaque, is
// all there is to see; any other first draw, or none, finds the frame black.
TEST_F(SdlKitTest, ClearedFrameIsBlackUnderEveryDrawButAnOpaquePictureOverIt) {
    const int width = kScreenWidth;
    // Two rows more than the frame: drawn at -2 it still reaches the last row, at -3 it leaves
    // that row open.
    const int height = kScreenHeight + 2;
    const std::vector<Rgba> pattern = PatternPixels(width, height);
    WritePng(PathOf("backdrop.png"), width, height, pattern, false);
    WriteSolidPng(PathOf("block.png"), 16, 16, Rgba{255, 0, 0, 255});
    const int backdrop = kit->LoadImage(PathOf("backdrop.png").c_str(), 0);
    const int block = kit->LoadImage(PathOf("block.png").c_str(), 0);
    ASSERT_NE(backdrop, kFailureHandle);
    ASSERT_NE(block, kFailureHandle);
    struct Case {
        const char* name;
        int x, y, transparent;
        // Says whether the last pixel of the frame shows the backdrop or the clear's black.
        bool covers;  // the backdrop fills the frame
    };
    // The second case expects the same colours as the first: a black pixel that the see-through
    // draw leaves out shows the cleared black under it.
    const Case cases[] = {
        {"over the frame, as the title draws it", 0, -2, 0, true},
        {"over the frame, see-through", 0, -2, 1, true},
        {"a row short at the bottom", 0, -3, 0, false},
        {"a column short at the right", -1, 0, 0, false},
    };
    for (const Case& c : cases) {
        // The frame before is white and has been shown, so a clear that was put off and then
        // forgotten would leave white pixels.
        DrawWhiteBackground();
        ASSERT_EQ(kit->FlipScreen(), 0);
        ASSERT_EQ(kit->ClearScreen(), 0);
        EXPECT_EQ(kit->ReadPixel(320, 240), kBlack) << c.name << ": cleared, nothing drawn";
        kit->DrawImage(c.x, c.y, backdrop, c.transparent);
        kit->DrawImage(100, 100, block, 1);
        int differ = 0;
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                // The backdrop is placed at zero or above and to the left, so these are not
                // negative for a pixel of the frame, and the upper bounds alone need a check.
                const int px = x - c.x;
                const int py = y - c.y;
                uint32_t expected = px < width && py < height ? PatternPixel(pattern, width, px, py) : kBlack;
                // The red block is drawn last and covers columns and rows 100 to 115 whatever lies
                // under it.
                if (x >= 100 && x < 116 && y >= 100 && y < 116) {
                    expected = kRed;
                }
                differ += kit->ReadPixel(x, y) != expected ? 1 : 0;
            }
        }
        EXPECT_EQ(differ, 0) << c.name;
        // Both uncovered cases leave the last pixel out, one by its row and one by its column, and
        // the pattern is not black there.
        EXPECT_EQ(kit->ReadPixel(639, 479) == kBlack, !c.covers) << c.name;
    }
    // A frame with nothing drawn after the clear is shown black.
    DrawWhiteBackground();
    ASSERT_EQ(kit->FlipScreen(), 0);
    ASSERT_EQ(kit->ClearScreen(), 0);
    ASSERT_EQ(kit->FlipScreen(), 0);
    // Compares the window as well as the frame: a flip with no draw before it must still carry out
    // the clear that is pending.
    EXPECT_EQ(WindowPixelsOtherThanFrame(*kit), 0);
    EXPECT_EQ(kit->ReadPixel(0, 0), kBlack);
    // A box the shell fills first after the clear stays over the clear's black, whatever is
    // drawn after it.
    DrawWhiteBackground();
    ASSERT_EQ(kit->FlipScreen(), 0);
    ASSERT_EQ(kit->ClearScreen(), 0);
    // The box covers 10 to 29 both ways, so (15, 15) is in it and (5, 5) shows the clear under it.
    // The block drawn next must not set off the clear again and wipe the box.
    ASSERT_EQ(kit->FillBox(10, 10, 20, 20, 0x3366CC), 0);
    kit->DrawImage(100, 100, block, 1);
    ASSERT_EQ(kit->FlipScreen(), 0);
    EXPECT_EQ(kit->ReadPixel(15, 15), 0x3366CCu);
    EXPECT_EQ(kit->ReadPixel(5, 5), kBlack);
    EXPECT_EQ(kit->ReadPixel(105, 105), kRed);
    EXPECT_EQ(WindowPixelsOtherThanFrame(*kit), 0);
}

// What the window shows after FlipScreen is the frame in memory, pixel for pixel: in a
// window of the frame's size (under the software renderer the frame is copied straight
// into the window) and on the whole screen (through the renderer, centred on black).
TEST_F(SdlKitTest, PresentedWindowHoldsTheFramesPixels) {
    const std::vector<Rgba> pattern = PatternPixels(kScreenWidth, kScreenHeight);
    WritePng(PathOf("pattern.png"), kScreenWidth, kScreenHeight, pattern, false);
    WriteSolidPng(PathOf("block.png"), 16, 16, Rgba{255, 0, 0, 255});
    for (bool fullscreen : {false, true}) {
        SdlKitOptions options;
        options.paced = false;
        options.fullscreen = fullscreen;
        StartKit(options);
        const int picture = kit->LoadImage(PathOf("pattern.png").c_str(), 0);
        const int block = kit->LoadImage(PathOf("block.png").c_str(), 0);
        ASSERT_NE(picture, kFailureHandle);
        for (int frame = 0; frame < 3; ++frame) {
            ASSERT_EQ(kit->ClearScreen(), 0);
            // The middle frame leaves the picture out, so what the first frame put in the window
            // has to disappear from it, and the last frame has to bring it back.
            if (frame != 1) {
                kit->DrawImage(0, 0, picture, 0);
            }
            // The block moves ten pixels a frame, so the place it left must be repaired in the
            // window too.
            kit->DrawImage(10 * frame, 20, block, 1);
            ASSERT_EQ(kit->FlipScreen(), 0);
            EXPECT_EQ(WindowPixelsOtherThanFrame(*kit), 0)
                << (fullscreen ? "whole screen" : "window") << ", frame " << frame;
        }
    }
}

// Straight-alpha pixels as the kit reads them from a PNG (0xAARRGGBB).
std::vector<uint32_t> ArgbOf(const std::vector<Rgba>& pixels) {
    std::vector<uint32_t> argb;
    argb.reserve(pixels.size());
    for (const Rgba& p : pixels) {
        argb.push_back((static_cast<uint32_t>(p.a) << 24) | (static_cast<uint32_t>(p.r) << 16) |
                       (static_cast<uint32_t>(p.g) << 8) | p.b);
    }
    return argb;
}

// A frame redraws only what changed since the last one (an unmoved backdrop is copied
// again only under what was drawn over it, the window gets only the changed boxes), and
// shows every pass exactly what a frame drawn from nothing shows: each pass's frame,
// and the window after it, are compared with the pass drawn afresh into a frame of the
// test's own.
TEST_F(SdlKitTest, EveryPassShowsWhatAFrameDrawnFromNothingShows) {
    // Two pixels larger each way, so the backdrop can be moved by a pixel or two up or left and
    // still fill the frame.
    const int backdropWidth = kScreenWidth + 2;
    const int backdropHeight = kScreenHeight + 2;
    const std::vector<Rgba> backdropPixels = PatternPixels(backdropWidth, backdropHeight);
    std::vector<Rgba> spritePixels;
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 20; ++x) {
            // The first row and column are fully clear, and the rest runs through many weights: at
            // (7, 1) it is (259 + 11) % 256 = 14. Blending such pixels twice, or over stale ones,
            // changes the result.
            const uint8_t alpha = static_cast<uint8_t>(x == 0 || y == 0 ? 0 : (x * 37 + y * 11) % 256);
            spritePixels.push_back(
                Rgba{255, static_cast<uint8_t>(x * 12), static_cast<uint8_t>(y * 20), alpha});
        }
    }
    WritePng(PathOf("backdrop.png"), backdropWidth, backdropHeight, backdropPixels, false);
    WritePng(PathOf("sprite.png"), 20, 12, spritePixels, true);
    const std::vector<Rgba> panelPixels = PatternPixels(200, 150);
    WritePng(PathOf("panel.png"), 200, 150, panelPixels, false);
    const int panel = kit->LoadImage(PathOf("panel.png").c_str(), 0);
    ASSERT_NE(panel, kFailureHandle);
    // The pictures are made a second time for the raster functions, from the same pixels as the
    // files, so the expected frame does not pass through the kit's own handles.
    const RasterPicture panelPicture = MakeRasterPicture(ArgbOf(panelPixels).data(), 200, 150, 200, true);
    const int backdrop = kit->LoadImage(PathOf("backdrop.png").c_str(), 0);
    const int sprite = kit->LoadImage(PathOf("sprite.png").c_str(), 0);
    ASSERT_NE(backdrop, kFailureHandle);
    ASSERT_NE(sprite, kFailureHandle);
    const RasterPicture backdropPicture =
        MakeRasterPicture(ArgbOf(backdropPixels).data(), backdropWidth, backdropHeight, backdropWidth, true);
    const RasterPicture spritePicture = MakeRasterPicture(ArgbOf(spritePixels).data(), 20, 12, 20, false);
    // A full frame of one grey, a colour that a leftover from this picture would show in the
    // window.
    const std::vector<uint32_t> gray(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0xFF808080u);

    enum Kind {
        Cover,       // the backdrop, opaque, its corner at (x, y)
        Sprite,      // the sprite blended, its corner at (x, y)
        Panel,       // a 200 x 150 picture, opaque, its corner at (x, y)
        Box,         // a 30 x 10 box of one colour at (x, y)
        Turned,      // the sprite turned, centred on (x, y): not redrawn here, left out of the comparison
        Scaled,      // the sprite twice as large, centred on (x, y): the same
        ReadFrame,   // the frame read between draws: it is what has been drawn so far
        ShowOther,   // another picture shown in the window between passes
        WindowScale  // the window made x times the frame
    };
    // The places default to zero, so a step that needs none is written with its kind alone. For
    // WindowScale, x holds the factor.
    struct Step {
        Kind kind;
        int x = 0;
        int y = 0;
    };
    struct Sequence {
        const char* name;
        std::vector<std::vector<Step>> passes;  // each after a clear
    };
    // Shared by most of the sequences as a known first pass, and repeated later to see the same
    // frame come back after something else.
    const std::vector<Step> title = {{Cover, 0, -2}, {Sprite, 300, 200}, {Sprite, 40, 400}};
    // A list can follow one place through the passes: in the first, the box at (40, 400) takes the
    // place of a sprite and is then left out, so the backdrop must show there again. The last pass
    // hangs sprites over two corners. An empty pass must give a black frame.
    const Sequence sequences[] = {
        {"a title with moving text",
         {title,
          {{Cover, 0, -2}, {Sprite, 305, 203}, {Box, 40, 400}},
          {{Cover, 0, -2}, {Sprite, 310, 206}},
          {{Cover, 0, -2}},
          {{Cover, 0, -2}, {Sprite, -5, -3}, {Sprite, 630, 475}}}},
        {"a frame without the backdrop after one with it", {title, {{Sprite, 300, 200}}, title, {}, title}},
        {"the backdrop moved by a pixel",
         {title, {{Cover, 0, -1}, {Sprite, 300, 200}}, {{Cover, -1, -1}}, title}},
        {"many draws over the backdrop",
         {{{Cover, 0, 0},
           {Sprite, 0, 0},
           {Sprite, 30, 10},
           {Sprite, 60, 20},
           {Sprite, 90, 30},
           {Sprite, 120, 40},
           {Sprite, 150, 50},
           {Sprite, 180, 60},
           {Sprite, 210, 70},
           {Sprite, 240, 80},
           {Sprite, 270, 90},
           {Sprite, 300, 100},
           {Sprite, 330, 110},
           {Sprite, 360, 120},
           {Sprite, 390, 130},
           {Sprite, 420, 140},
           {Sprite, 450, 150},
           {Sprite, 480, 160},
           {Box, 600, 470}},
          {{Cover, 0, 0}, {Box, 10, 10}},
          {{Cover, 0, 0}}}},
        {"the window resized between passes",
         {title,
          {{WindowScale, 2}, {Cover, 0, -2}, {Sprite, 301, 200}},
          {{WindowScale, 1}, {Cover, 0, -2}},
          title}},
        {"the frame read between draws",
         {title,
          {{Cover, 0, -2}, {ReadFrame}, {Sprite, 320, 220}, {ReadFrame}},
          {{Cover, 0, -2}, {ReadFrame}}}},
        {"another picture shown between passes",
         {title, {{ShowOther}}, title, {{ShowOther}, {Cover, 0, -2}}}},
        {"opaque pictures over parts of a cleared frame",
         {{{Panel, 0, 0},
           {Panel, 200, 0},
           {Panel, 400, 0},
           {Panel, 600, 0},
           {Panel, 0, 150},
           {Sprite, 10, 10}},
          {{Panel, -50, -20}, {ReadFrame}, {Box, 100, 100}},
          {{Panel, 100, 100}, {Box, 0, 0}, {Panel, 300, 300}, {Sprite, 290, 290}},
          {{Panel, 0, 0},
           {Panel, 50, 10},
           {Panel, 100, 20},
           {Panel, 150, 30},
           {Panel, 200, 40},
           {Panel, 250, 50},
           {Panel, 300, 60},
           {Panel, 350, 70},
           {Panel, 400, 80},
           {Panel, 450, 90},
           {Sprite, 600, 400}},
          {{Panel, 440, 330}},
          {{Panel, 0, 0},
           {Panel, 200, 0},
           {Panel, 400, 0},
           {Panel, 600, 0},
           {Panel, 0, 150},
           {Panel, 200, 150},
           {Panel, 400, 150},
           {Panel, 600, 150},
           {Panel, 0, 300},
           {Panel, 200, 300},
           {Panel, 400, 300},
           {Panel, 600, 300},
           {Panel, 0, 450},
           {Panel, 200, 450},
           {Panel, 400, 450},
           {Panel, 600, 450}},
          title}},
        {"turned and scaled draws over the backdrop",
         {{{Cover, 0, -2}, {Turned, 200, 100}, {Scaled, 400, 300}},
          {{Cover, 0, -2}},
          {{Cover, 0, -2}, {Turned, 201, 100}},
          {{Cover, 0, -2}, {Sprite, 100, 100}}}},
    };
    for (const Sequence& sequence : sequences) {
        // Each sequence starts from a frame the kit knows nothing of.
        DrawWhiteBackground();
        ASSERT_EQ(kit->FlipScreen(), 0);
        for (size_t pass = 0; pass < sequence.passes.size(); ++pass) {
            const std::string where = std::string(sequence.name) + ", pass " + std::to_string(pass);
            // Starts as opaque black, what a cleared frame holds, and is built anew for each pass,
            // so nothing is carried over as the kit may do.
            std::vector<uint32_t> expected(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0xFF000000u);
            const RasterTarget target{expected.data(), kScreenWidth, kScreenHeight};
            std::vector<RasterBox> unchecked;  // round the turned and scaled draws
            ASSERT_EQ(kit->ClearScreen(), 0);
            for (const Step& step : sequence.passes[pass]) {
                switch (step.kind) {
                case Cover:
                    kit->DrawImage(step.x, step.y, backdrop, 0);
                    // Each step is made twice, by the kit and straight into the expected frame, in
                    // the same order, because later draws blend over earlier ones. The last
                    // argument is true for the blended sprite and false for an opaque copy.
                    BlitRaster(target, backdropPicture, step.x, step.y, false);
                    break;
                case Panel:
                    kit->DrawImage(step.x, step.y, panel, 0);
                    BlitRaster(target, panelPicture, step.x, step.y, false);
                    break;
                case Sprite:
                    kit->DrawImage(step.x, step.y, sprite, 1);
                    BlitRaster(target, spritePicture, step.x, step.y, true);
                    break;
                case Box:
                    kit->FillBox(step.x, step.y, 30, 10, 0x3366CC);
                    // The ends are held to the frame but the starts are not, so a box step must
                    // not have a negative corner.
                    for (int y = step.y; y < std::min(step.y + 10, kScreenHeight); ++y) {
                        for (int x = step.x; x < std::min(step.x + 30, kScreenWidth); ++x) {
                            expected[static_cast<size_t>(y) * kScreenWidth + x] = 0xFF3366CCu;
                        }
                    }
                    break;
                case Turned:
                case Scaled: {
                    const double scale = step.kind == Turned ? 1.0 : 2.0;
                    kit->DrawImageRotatedF(static_cast<float>(step.x), static_cast<float>(step.y), scale, 0.7,
                                           sprite, 1, 0);
                    // The largest case fits: the sprite doubled is 40 x 24, and turned by 0.7 it
                    // reaches 20 * 0.76 + 12 * 0.64 = 23 pixels from its centre, under the 30 left
                    // out here.
                    unchecked.push_back(RasterBox{step.x - 30, step.y - 30, step.x + 30, step.y + 30});
                    break;
                }
                case ReadFrame: {
                    const std::vector<uint32_t>& frame = kit->Frame();
                    int differ = 0;
                    for (size_t i = 0; i < frame.size(); ++i) {
                        // The top byte is masked off, so only the colours count. This comparison
                        // does not leave out the turned draws, so a sequence that reads the frame
                        // must not have one before the read.
                        differ += (frame[i] & 0xFFFFFFu) != (expected[i] & 0xFFFFFFu) ? 1 : 0;
                    }
                    EXPECT_EQ(differ, 0) << where << ": the frame read between draws";
                    break;
                }
                // Changes the window but not the expected frame: the next flip must bring back the
                // whole window, even the parts of the frame that did not change.
                case ShowOther: kit->ShowPicture(gray.data()); break;
                case WindowScale: kit->SetWindowScale(step.x); break;
                }
            }
            ASSERT_EQ(kit->FlipScreen(), 0);
            int differ = 0;
            for (int y = 0; y < kScreenHeight; ++y) {
                for (int x = 0; x < kScreenWidth; ++x) {
                    // The list is new in each pass, so the pass after a turned draw checks the
                    // very place again and finds out whether it was cleaned up.
                    const bool skipped =
                        std::any_of(unchecked.begin(), unchecked.end(), [x, y](const RasterBox& b) {
                            return x >= b.left && x < b.right && y >= b.top && y < b.bottom;
                        });
                    const uint32_t want = expected[static_cast<size_t>(y) * kScreenWidth + x] & 0xFFFFFFu;
                    differ += !skipped && kit->ReadPixel(x, y) != want ? 1 : 0;
                }
            }
            EXPECT_EQ(differ, 0) << where << ": the frame";
            // The window is compared with the kit's own frame, so here the turned and scaled draws
            // are checked as well.
            EXPECT_EQ(WindowPixelsOtherThanFrame(*kit), 0) << where << ": the window";
        }
    }
}

// A see-through copy: each pixel weighs alpha / 256 of itself over what was there, the
// clear pixels leave it, and the edges of the target clip it.
TEST(SdlRasterTest, FadedCopyWeighsItsPixels) {
    std::vector<uint32_t> source(8 * 8, 0xFFFF8000u);  // opaque orange
    source[0] = 0;                                     // one clear pixel
    const RasterPicture picture = MakeRasterPicture(source.data(), 8, 8, 8, false);
    // At 128 of 256 each channel goes half way: red from 0x40 to 0xFF gives 0x9F, green to 0x80
    // gives 0x60, blue to 0 gives 0x20. Weights below 0 and above 256 act as 0 and 256.
    const struct {
        int alpha;
        uint32_t over;  // an orange pixel over the grey 0xFF404040
    } cases[] = {
        {0, 0xFF404040u}, {128, 0xFF9F6020u}, {256, 0xFFFF8000u}, {-5, 0xFF404040u}, {999, 0xFFFF8000u}};
    for (const auto& c : cases) {
        std::vector<uint32_t> target(20 * 20, 0xFF404040u);
        BlitRasterFaded(RasterTarget{target.data(), 20, 20}, picture, 4, 6, c.alpha);
        // The picture lies at (4, 6), so target pixel (6, 7) takes source pixel (2, 1), and (4, 6)
        // takes the clear one.
        EXPECT_TRUE(Near(target[7 * 20 + 6], c.over, 1)) << c.alpha << ": " << std::hex << target[7 * 20 + 6];
        EXPECT_EQ(target[6 * 20 + 4], 0xFF404040u) << "the clear pixel leaves the target";
        EXPECT_EQ(target[5 * 20 + 6], 0xFF404040u) << "above the picture";
        // Column 12 is the first one past a picture 8 wide that starts at 4.
        EXPECT_EQ(target[7 * 20 + 12], 0xFF404040u) << "beside the picture";
    }
    std::vector<uint32_t> target(20 * 20, 0xFF404040u);
    // At -7 just the last column of the picture is inside, and at 16 its first four; the two far
    // places must write nothing. From row 15 the picture also runs over the bottom edge.
    for (const int x : {-7, 16, -100000, 2000000}) {
        BlitRasterFaded(RasterTarget{target.data(), 20, 20}, picture, x, 15, 128);
    }
    EXPECT_TRUE(Near(target[19 * 20 + 0], 0xFF9F6020u, 1)) << "the left edge's part is drawn";
    EXPECT_TRUE(Near(target[19 * 20 + 19], 0xFF9F6020u, 1)) << "the right edge's part is drawn";
    // One row above the picture, so it shows that the clipping did not move the picture up.
    EXPECT_EQ(target[14 * 20 + 0], 0xFF404040u);
}

// An outlined silhouette: the picture's pixels at least half opaque take the fill at
// its weight whatever their own colour, the clear pixels beside them (not across a
// corner) the solid rim, the rest of the target is left, and the target's edges clip it.
TEST(SdlRasterTest, OutlinedSilhouetteHasOneColourAndARim) {
    // A 4 x 4 picture at (5, 5): a 2 x 2 block of two colours at (1, 1), one faint pixel.
    std::vector<uint32_t> source(4 * 4, 0);
    source[1 * 4 + 1] = 0xFFFF0000u;
    source[1 * 4 + 2] = 0xFF00FF00u;
    source[2 * 4 + 1] = 0xFF0000FFu;
    source[2 * 4 + 2] = 0xFFFFFFFFu;
    // Its alpha of 0x40 is under half. It touches the block at a corner, so it must become neither
    // fill nor rim and stays as the target was.
    source[3 * 4 + 3] = 0x40FFFFFFu;  // faint: not the shape
    const RasterPicture picture = MakeRasterPicture(source.data(), 4, 4, 4, false);
    const uint32_t grey = 0xFF404040u;
    const uint32_t fill = 0x00C8FFu;
    const uint32_t edge = 0x00F0FFu;
    // Places are in the target: the block at (1, 1) of a picture at (5, 5) covers 6 and 7 both
    // ways.
    const struct {
        int x, y;
        const char* what;
        int kind;  // 0 left as it was, 1 the fill over grey, 2 the rim
    } cases[] = {
        {6, 6, "the red pixel", 1},   {7, 6, "the green pixel", 1},   {6, 7, "the blue pixel", 1},
        {7, 7, "the white pixel", 1}, {5, 6, "left of the shape", 2}, {8, 7, "right of the shape", 2},
        {6, 5, "above the shape", 2}, {7, 8, "below the shape", 2},   {5, 5, "across a corner", 0},
        {8, 8, "the faint pixel", 0}, {4, 6, "two pixels out", 0},    {9, 9, "beside the faint pixel", 0},
    };
    for (const int alpha : {0, 128, 256}) {
        std::vector<uint32_t> target(16 * 16, grey);
        BlitRasterOutlined(RasterTarget{target.data(), 16, 16}, picture, 5, 5, fill, alpha, edge);
        // The fill's channel is weighed over the grey: at 128 green goes from 0x40 to 64 + 136 *
        // 128 / 256 = 132. At weight 0 the inside stays grey while the rim is still drawn solid.
        const int r = 0x40 + ((static_cast<int>(fill >> 16 & 0xFF) - 0x40) * alpha) / 256;
        const int g = 0x40 + ((static_cast<int>(fill >> 8 & 0xFF) - 0x40) * alpha) / 256;
        const int b = 0x40 + ((static_cast<int>(fill & 0xFF) - 0x40) * alpha) / 256;
        const uint32_t filled = 0xFF000000u | static_cast<uint32_t>(r << 16 | g << 8 | b);
        for (const auto& c : cases) {
            const uint32_t want = c.kind == 0 ? grey : c.kind == 1 ? filled : 0xFF000000u | edge;
            EXPECT_TRUE(Near(target[c.y * 16 + c.x], want, 2))
                << c.what << " at weight " << alpha << ": " << std::hex << target[c.y * 16 + c.x];
        }
    }
    // Clipped by every edge of the target, and far outside it.
    std::vector<uint32_t> target(16 * 16, grey);
    // In the first four places the block itself is just outside the target and its rim just
    // inside: at (-3, 3) the block is in columns -2 and -1 and the rim in column 0, rows 4 and 5.
    // A draw that gave up on a shape with no pixel inside would miss it.
    for (const auto& at : {std::pair{-3, 3}, std::pair{15, 3}, std::pair{3, -3}, std::pair{3, 15},
                           std::pair{-100000, 2000000000}, std::pair{2000000000, -100000}}) {
        BlitRasterOutlined(RasterTarget{target.data(), 16, 16}, picture, at.first, at.second, fill, 128,
                           edge);
    }
    EXPECT_EQ(target[4 * 16 + 0], 0xFF000000u | edge) << "the rim right of a shape past the left edge";
    EXPECT_EQ(target[4 * 16 + 15], 0xFF000000u | edge) << "the rim left of a shape past the right edge";
    EXPECT_EQ(target[0 * 16 + 4], 0xFF000000u | edge) << "the rim below a shape past the top";
    EXPECT_EQ(target[15 * 16 + 5], 0xFF000000u | edge) << "the rim above a shape past the bottom";
    EXPECT_EQ(target[8 * 16 + 8], grey);
}

TEST_F(SdlKitTest, AnOutlinedPictureIsDrawnAsItsShape) {
    WriteSolidPng(PathOf("red.png"), 16, 16, Rgba{255, 0, 0, 255});
    const int red = kit->LoadImage(PathOf("red.png").c_str(), 0);
    ASSERT_NE(red, kFailureHandle);
    kit->ClearScreen();
    // The 16 x 16 picture covers 92 to 107 around the point, so its rim is in columns 91 and 108,
    // outside the picture's own pixels. Green at half weight over black gives about 0x80.
    EXPECT_EQ(kit->DrawImageOutlined(100.0f, 100.0f, red, 0x00FF00u, 128, 0x0000FFu), 0);
    EXPECT_TRUE(Near(kit->ReadPixel(100, 100), 0x008000u, 1)) << std::hex << kit->ReadPixel(100, 100);
    EXPECT_EQ(kit->ReadPixel(91, 100), 0x0000FFu) << "the rim, centred on the point";
    EXPECT_EQ(kit->ReadPixel(108, 100), 0x0000FFu);
    EXPECT_EQ(kit->ReadPixel(90, 100), kBlack);
    EXPECT_EQ(kit->DrawImageOutlined(100.0f, 100.0f, 9999, 0, 128, 0), -1) << "a handle never issued";
    // A place far outside is no error: the handle is good, so the call succeeds without a visible
    // pixel.
    EXPECT_EQ(kit->DrawImageOutlined(1e9f, -3.0f, red, 0, 128, 0), 0);
}

TEST_F(SdlKitTest, AFadedPictureIsDrawnSeeThrough) {
    WriteSolidPng(PathOf("red.png"), 16, 16, Rgba{255, 0, 0, 255});
    const int red = kit->LoadImage(PathOf("red.png").c_str(), 0);
    ASSERT_NE(red, kFailureHandle);
    kit->ClearScreen();
    // Half of 0xFF over black is 127.5, which the tolerance of 1 below accepts rounded either way.
    EXPECT_EQ(kit->DrawImageFaded(100.0f, 100.0f, red, 128), 0);
    EXPECT_TRUE(Near(kit->ReadPixel(100, 100), 0x800000u, 1)) << std::hex << kit->ReadPixel(100, 100);
    EXPECT_TRUE(Near(kit->ReadPixel(92, 92), 0x800000u, 1)) << "centred on the point";
    // Column 91 is where an outlined draw would put its rim; a faded one leaves it black.
    EXPECT_EQ(kit->ReadPixel(91, 100), kBlack);
    EXPECT_EQ(kit->DrawImageFaded(100.0f, 100.0f, 9999, 128), -1) << "a handle never issued";
    EXPECT_EQ(kit->DrawImageFaded(1e9f, -3.0f, red, 128), 0);
}

// A turned copy made once, packed and copied to the screen lands on the same
// pixels as the picture turned directly into the screen.
TEST(SdlRasterTest, TurnedCopyMatchesADirectTurn) {
    std::vector<uint32_t> source(17 * 19);
    for (int i = 0; i < 17 * 19; ++i) {
        const int x = i % 17;
        const int y = i / 17;
        // A disc of radius 8 about (8, 9), which leaves a clear border in the picture, so the turn
        // has edges between filled and clear pixels to sample.
        const int d = (x - 8) * (x - 8) + (y - 9) * (y - 9);
        // The largest values, 16 * 15 = 240 and 18 * 13 = 234, fit a byte, so no channel spills
        // into the next. The colour changes along both axes and gives a wrong turn away.
        source[i] = d < 64 ? 0xFF000000u | static_cast<uint32_t>(x * 15 << 16 | y * 13 << 8 | 200) : 0;
    }
    const RasterPicture picture = MakeRasterPicture(source.data(), 17, 19, 17, false);
    for (double angle : {0.3, 1.0, 2.5, -0.7, 4.0}) {
        for (bool bilinear : {true, false}) {
            const RasterPicture turned = MakeRotatedRaster(picture, angle, bilinear);
            RasterTurns turns;
            // The copy goes into the third of four places, so a lookup that ignored the index
            // would find an empty one.
            turns.copies.resize(4);
            PackTurnedCopy(turns, 2, turned);
            std::vector<uint32_t> direct(100 * 100, 0xFF000000u);
            std::vector<uint32_t> copied(100 * 100, 0xFF000000u);
            // The centre is set half the turned size in from (40, 30), so the direct turn covers
            // the same box as the copy, whose corner goes there. The division is by 2.0, as an odd
            // size has its centre in the middle of a pixel.
            DrawRasterTransformed(RasterTarget{direct.data(), 100, 100}, picture, 40 + turned.width / 2.0,
                                  30 + turned.height / 2.0, 1.0, angle, true, false, bilinear);
            BlitTurnedCopy(RasterTarget{copied.data(), 100, 100}, turns, 2, 40, 30);
            int lit = 0;
            for (int i = 0; i < 100 * 100; ++i) {
                ASSERT_TRUE(Near(direct[i], copied[i], 1)) << angle << " " << bilinear << " at " << i;
                lit += direct[i] != 0xFF000000u;
            }
            // Two black pictures would match as well. The disc has about 200 pixels, so more than
            // 150 must be lit.
            EXPECT_GT(lit, 150) << angle;
        }
    }
}

// A turned, filtered bullet drawn a quarter pixel further each time: its drawn
// centre (the brightness-weighted mean of the lit pixels) moves each time and
// stays within a quarter pixel of where it was asked to be.
TEST_F(SdlKitTest, FilteredTurnedPictureFollowsItsPositionBetweenPixels) {
    WriteSolidPng(PathOf("bullet.png"), 9, 15, Rgba{255, 255, 255, 255});
    const int bullet = kit->LoadImage(PathOf("bullet.png").c_str(), 0);
    ASSERT_NE(bullet, kFailureHandle);
    auto drawnCentre = [this](double& x, double& y) {
        double sum = 0;
        x = 0;
        y = 0;
        for (int py = 60; py < 140; ++py) {
            for (int px = 60; px < 140; ++px) {
                // The bullet is white on black, so the blue byte alone gives the brightness. Each
                // pixel counts at its middle, hence the half added to its column and row.
                const double lit = static_cast<double>(kit->ReadPixel(px, py) & 0xFF);
                sum += lit;
                x += lit * (px + 0.5);
                y += lit * (py + 0.5);
            }
        }
        // Needs a lit pixel in the box; with none the division gives no number, and the
        // comparisons on it fail.
        x /= sum;
        y /= sum;
    };
    kit->SetDrawFilter(kFilterBilinear);
    for (double angle : {0.6, 2.2, -1.0}) {
        // The second base starts between pixels, so the quarter steps fall on other fractions than
        // from a whole one.
        for (double baseX : {100.0, 100.3}) {
            double lastX = -1;
            double lastY = -1;
            for (double offset : {0.0, 0.25, 0.5, 0.75, 1.0}) {
                // Diagonally: across and down by the same step.
                const float cx = static_cast<float>(baseX + offset);
                const float cy = static_cast<float>(97.0 + offset);
                kit->ClearScreen();
                ASSERT_EQ(kit->DrawImageRotatedF(cx, cy, 1.0, angle, bullet, 1, 0), 0);
                double x = 0;
                double y = 0;
                drawnCentre(x, y);
                EXPECT_NEAR(x, cx, 0.25) << "angle " << angle << " x " << cx;
                EXPECT_NEAR(y, cy, 0.25) << "angle " << angle << " y " << cy;
                if (offset > 0) {
                    // A draw snapped to whole pixels would stand still for some quarter steps and
                    // then jump, so a move of at least 0.1 is asked of each step.
                    EXPECT_GT(x, lastX + 0.1) << "angle " << angle << " x " << cx;
                    EXPECT_GT(y, lastY + 0.1) << "angle " << angle << " y " << cy;
                }
                lastX = x;
                lastY = y;
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Text

TEST_F(SdlKitTest, FontIsFoundForAMissingFaceAndDrawsJapanese) {
    // The name matches no installed face, so the path must come from the fallback, and it still
    // has to hold the Japanese characters tried below.
    const FontFile file = FindFontFile("No Such Face Anywhere");
    ReleaseFontLookup();
    ASSERT_FALSE(file.path.empty());
    // SDL_ttf must be running before a font can be opened; the kit started by the fixture has done
    // that.
    ASSERT_EQ(TTF_WasInit() > 0, true);
    // A font file can hold several faces, so the index found with the path has to be passed along.
    TTF_Font* font = TTF_OpenFontIndex(file.path.c_str(), 20, file.index);
    ASSERT_NE(font, nullptr);
    for (Uint32 c : {0x30DDu, 0x30ABu, 0x30C8u, 0x30F3u, 0xFF01u, 0x5358u, 0x4F4Du}) {  // ポカトン！単位
        EXPECT_NE(TTF_GlyphIsProvided32(font, c), 0) << std::hex << c;
    }
    TTF_CloseFont(font);
}

TEST_F(SdlKitTest, TextIsDrawnFromItsTopLeftAtTheGivenHeightWithAnOutline) {
    const int font = kit->CreateFontToHandle("メイリオ", 50, 3, kFontAntialiasedEdge, -1, -1, 0, -1);
    ASSERT_NE(font, kFailureHandle);
    DrawWhiteBackground();
    const unsigned white = kit->MakeColor(255, 255, 255);
    EXPECT_EQ(white, kWhite);
    EXPECT_EQ(kit->MakeColor(1, 2, 3), 0x010203u);
    // White text on white leaves just its outline to be seen, so the box measured below is that of
    // the outline.
    ASSERT_EQ(kit->DrawTextWithFont(90, 280, "Zキーでスタート！！", white, font, 0, 0), 0);

    // The outline is the only thing that is not white.
    int left = kScreenWidth, right = -1, top = kScreenHeight, bottom = -1;
    // Finds the smallest box round the changed pixels. The bounds start reversed, so the first
    // pixel sets them, and if none is found the height and width checks fail.
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            if (kit->ReadPixel(x, y) != kWhite) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // The outline may stand one pixel outside the place asked for, hence 89 and 279 for text at
    // (90, 280); the upper bounds allow for the blank margin of the first character.
    EXPECT_GE(left, 89);
    EXPECT_LE(left, 96);
    EXPECT_GE(top, 279);
    EXPECT_LE(top, 290);
    EXPECT_GE(bottom - top, 38) << "characters about 50 pixels high";
    EXPECT_LE(bottom - top, 56) << "characters about 50 pixels high";
    EXPECT_GT(right - left, 9 * 30) << "ten characters";
    EXPECT_GT(CountOtherThan(left, top, right, bottom, {kWhite}), 500);
    // Pixels that are neither white nor black are the greys of a smoothed edge.
    EXPECT_GT(CountOtherThan(left, top, right, bottom, {kWhite, kBlack}), 100) << "anti-aliased";
}

TEST_F(SdlKitTest, LogLinesAreDrawnOverEveryLaterPicture) {
    EXPECT_EQ(CountOtherThan(0, 0, 300, 20, {kBlack}), 0);
    kit->LogText("CheckStatePadに渡した値が不正です\n");
    // The frame is cleared both times, so the text can be there in the second round only if the
    // flip draws the log again.
    for (int frame = 0; frame < 2; ++frame) {
        kit->ClearScreen();
        kit->FlipScreen();
        EXPECT_GT(CountOtherThan(0, 0, 300, 20, {kBlack}), 50) << "frame " << frame;
        // One line stays near the top; a log that spread down the frame would be found here.
        EXPECT_EQ(CountOtherThan(0, 60, 640, 480, {kBlack}), 0) << "frame " << frame;
    }
    kit->LogText("second line\n");
    kit->ClearScreen();
    kit->FlipScreen();
    // The count starts at row 18, below the first line, so the second must have been added under
    // it and not written over it.
    EXPECT_GT(CountOtherThan(0, 18, 300, 40, {kBlack}), 20);
}

// ---------------------------------------------------------------------------
// Sound

TEST_F(SdlKitTest, SoundsLoadFromWavAndFailForMissingOrBrokenFiles) {
    WriteWav(PathOf("tone.wav"), 0.5);
    // Broken files are tried under both endings, since WAV and MP3 go through different decoders.
    WriteGarbage(PathOf("broken.wav"));
    WriteGarbage(PathOf("broken.mp3"));
    EXPECT_NE(kit->LoadSound(PathOf("tone.wav").c_str(), 3, -1), kFailureHandle);
    EXPECT_EQ(kit->LoadSound(PathOf("missing.wav").c_str(), 3, -1), kFailureHandle);
    EXPECT_EQ(kit->LoadSound(PathOf("missing.mp3").c_str(), 3, -1), kFailureHandle);
    EXPECT_EQ(kit->LoadSound(PathOf("broken.wav").c_str(), 3, -1), kFailureHandle);
    EXPECT_EQ(kit->LoadSound(PathOf("broken.mp3").c_str(), 3, -1), kFailureHandle);
    // A sound that failed to load can still be asked for; the play and the stop report it and do
    // nothing worse.
    EXPECT_NE(kit->PlaySound(kFailureHandle, kPlayOnce, 1), 0);
    EXPECT_NE(kit->StopSound(kFailureHandle), 0);
}

TEST_F(SdlKitTest, ThreeBuffersOverlapAndAFourthPlayRestartsTheOldest) {
    // Five seconds outlast the test, so no play ends by itself and the counts change through the
    // calls alone.
    WriteWav(PathOf("tone.wav"), 5.0);
    WriteWav(PathOf("other.wav"), 5.0);
    const int tone = kit->LoadSound(PathOf("tone.wav").c_str(), 3, -1);
    const int other = kit->LoadSound(PathOf("other.wav").c_str(), 3, -1);
    ASSERT_NE(tone, kFailureHandle);
    ASSERT_NE(other, kFailureHandle);
    for (int play = 1; play <= 5; ++play) {
        EXPECT_EQ(kit->PlaySound(tone, kPlayOnce, 1), 0);
        // The counts run 1, 2, 3, 3, 3: past the three buffers asked for at the load, a play is
        // accepted but takes the place of an earlier one.
        EXPECT_EQ(kit->CountSoundPlays(tone), std::min(play, 3)) << "play " << play;
    }
    kit->PlaySound(other, kPlayOnce, 1);
    kit->PlaySound(other, kPlayOnce, 1);
    // The limit belongs to each sound: the first one having used up its three buffers takes none
    // from the second.
    EXPECT_EQ(kit->CountSoundPlays(other), 2);
    EXPECT_EQ(kit->StopSound(tone), 0);
    EXPECT_EQ(kit->CountSoundPlays(tone), 0);
    EXPECT_EQ(kit->CountSoundPlays(other), 2) << "stopping one sound leaves the others";
}

TEST_F(SdlKitTest, PlayOnceEndsAndLoopGoesOn) {
    WriteWav(PathOf("blip.wav"), 0.05);
    const int once = kit->LoadSound(PathOf("blip.wav").c_str(), 3, -1);
    // The same file loaded twice gives two sounds whose plays are counted and stopped separately.
    const int looped = kit->LoadSound(PathOf("blip.wav").c_str(), 3, -1);
    ASSERT_NE(once, kFailureHandle);
    ASSERT_NE(looped, kFailureHandle);
    kit->PlaySound(once, kPlayOnce, 1);
    kit->PlaySound(looped, kPlayLoop, 1);
    EXPECT_EQ(kit->CountSoundPlays(once), 1);
    // The silent device plays in real time: the blip lasts 50 ms.
    for (int wait = 0; wait < 100 && kit->CountSoundPlays(once) != 0; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(kit->CountSoundPlays(once), 0);
    // By now the blip has run out at least once, so a count of 1 means it started over.
    EXPECT_EQ(kit->CountSoundPlays(looped), 1);
    kit->StopSound(looped);
    EXPECT_EQ(kit->CountSoundPlays(looped), 0);
}

// The game's long MP3 tracks, from the asset pack when this build has one:
// streamed, looped past their end, and two of them playing at once.
TEST_F(SdlKitTest, LongMp3TracksLoopAndPlayTogether) {
#ifndef PORUKATON_ASSET_DIR
    GTEST_SKIP() << "no asset pack in this build";
#else
    const std::string root = PORUKATON_ASSET_DIR;
    const std::string title = root + "/サウンド/タイトル/OP 用　改　ミカリオ  kari.mp3";
    const std::string stage = root + "/サウンド/ステージ/１面　道中（ぽむりん）.mp3";
    // A build can name the asset folder before the pack is in it; the test is then skipped and not
    // failed.
    if (!fs::exists(title) || !fs::exists(stage)) {
        GTEST_SKIP() << "the asset pack has not been built";
    }
    const int titleMusic = kit->LoadSound(title.c_str(), 3, -1);
    const int stageMusic = kit->LoadSound(stage.c_str(), 3, -1);
    ASSERT_NE(titleMusic, kFailureHandle);
    ASSERT_NE(stageMusic, kFailureHandle);

    kit->PlaySound(titleMusic, kPlayLoop, 1);
    // Asks SDL_mixer itself whether its single music stream is in use, which the kit's own count
    // would not tell.
    ASSERT_EQ(Mix_PlayingMusic(), 1) << "a long track streams";
    const double length = Mix_MusicDuration(nullptr);
    ASSERT_GT(length, 10.0);
    // Jumps to 0.3 seconds before the end and waits 0.8, so the track passes its end with about
    // half a second to spare.
    Mix_SetMusicPosition(length - 0.3);  // the silent device plays in real time
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_EQ(kit->CountSoundPlays(titleMusic), 1) << "looped past its end";

    // SDL_mixer streams one piece of music at a time and the title holds it, so this track must be
    // played in another way.
    kit->PlaySound(stageMusic, kPlayOnce, 1);
    EXPECT_EQ(kit->CountSoundPlays(stageMusic), 1) << "a second track plays beside the first";
    EXPECT_EQ(kit->CountSoundPlays(titleMusic), 1);
    kit->StopSound(titleMusic);
    EXPECT_EQ(kit->CountSoundPlays(titleMusic), 0);
    EXPECT_EQ(kit->CountSoundPlays(stageMusic), 1);

    // Once through, then silent.
    kit->StopSound(stageMusic);
    // With both tracks stopped the music stream is free, and the second track now gets it; the
    // position can then be moved near the end as before.
    kit->PlaySound(stageMusic, kPlayOnce, 1);
    ASSERT_EQ(Mix_PlayingMusic(), 1);
    Mix_SetMusicPosition(Mix_MusicDuration(nullptr) - 0.3);
    // Waits at most three seconds for the last 0.3 to run out.
    for (int wait = 0; wait < 150 && kit->CountSoundPlays(stageMusic) != 0; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(kit->CountSoundPlays(stageMusic), 0);
#endif
}

// ---------------------------------------------------------------------------
// Input

TEST(SdlKeyTableTest, GameKeysHaveTheirCodesAndNoCodeIsUsedTwice) {
    EXPECT_EQ(KeyCodeOfScancode(SDL_SCANCODE_LEFT), 203);
    EXPECT_EQ(KeyCodeOfScancode(SDL_SCANCODE_UP), 200);
    EXPECT_EQ(KeyCodeOfScancode(SDL_SCANCODE_RIGHT), 205);
    EXPECT_EQ(KeyCodeOfScancode(SDL_SCANCODE_DOWN), 208);
    EXPECT_EQ(KeyCodeOfScancode(SDL_SCANCODE_Z), 44);
    EXPECT_EQ(KeyCodeOfScancode(SDL_SCANCODE_X), 45);
    EXPECT_EQ(KeyCodeOfScancode(SDL_SCANCODE_ESCAPE), 1);
    std::set<int> used;
    int mapped = 0;
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        const int code = KeyCodeOfScancode(static_cast<SDL_Scancode>(scancode));
        // Zero means that a key has no code, so it is skipped and not counted as used twice.
        if (code == 0) {
            continue;
        }
        ++mapped;
        EXPECT_GT(code, 0);
        // Codes index the 256 places that ReadAllKeys fills, so one outside that range would be
        // read past the array.
        EXPECT_LT(code, 256);
        // The insert reports false for a code already in the set, which would make two keys act as
        // one.
        EXPECT_TRUE(used.insert(code).second) << "code " << code << " given twice";
    }
    EXPECT_GE(mapped, 104) << "every key of a standard keyboard";
    // SDL numbers the letter keys without a gap, so the loop meets exactly A to Z.
    for (int letter = SDL_SCANCODE_A; letter <= SDL_SCANCODE_Z; ++letter) {
        EXPECT_NE(KeyCodeOfScancode(static_cast<SDL_Scancode>(letter)), 0) << letter;
    }
}

struct PadCase {
    const char* name;
    int button;    // SDL_CONTROLLER_BUTTON_..., or -1
    int axis;      // SDL_CONTROLLER_AXIS_..., or -1
    int value;     // axis position
    int expected;  // state bits
};

// The low four bits are down, left, right and up, and the buttons follow from bit 4. The stick
// shares the bits of the d-pad. An axis runs to 32767, so 30000 is a clear push and 6000 too
// little to count.
const PadCase kPadCases[] = {
    {"nothing", -1, -1, 0, 0},
    {"d-pad down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, -1, 0, 1 << 0},
    {"d-pad left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, -1, 0, 1 << 1},
    {"d-pad right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, -1, 0, 1 << 2},
    {"d-pad up", SDL_CONTROLLER_BUTTON_DPAD_UP, -1, 0, 1 << 3},
    {"south button", SDL_CONTROLLER_BUTTON_A, -1, 0, 1 << 4},
    {"east button", SDL_CONTROLLER_BUTTON_B, -1, 0, 1 << 5},
    {"west button", SDL_CONTROLLER_BUTTON_X, -1, 0, 1 << 6},
    {"north button", SDL_CONTROLLER_BUTTON_Y, -1, 0, 1 << 7},
    {"stick down", -1, SDL_CONTROLLER_AXIS_LEFTY, 30000, 1 << 0},
    {"stick left", -1, SDL_CONTROLLER_AXIS_LEFTX, -30000, 1 << 1},
    {"stick right", -1, SDL_CONTROLLER_AXIS_LEFTX, 30000, 1 << 2},
    {"stick up", -1, SDL_CONTROLLER_AXIS_LEFTY, -30000, 1 << 3},
    {"stick inside the dead zone", -1, SDL_CONTROLLER_AXIS_LEFTX, 6000, 0},
    {"right stick", -1, SDL_CONTROLLER_AXIS_RIGHTX, 30000, 0},
};

// A pad with every button and axis of a game controller, which SDL maps as one.
SDL_VirtualJoystickDesc VirtualControllerDesc() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // With the full number of axes and buttons, SDL's controller constants are also the joystick's
    // own numbers, which is how the test sets them.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    return desc;
}

TEST_F(SdlKitTest, VirtualControllerButtonsAndStickGiveStateBits) {
    EXPECT_EQ(kit->ReadPadButtons(kInputPad1), 0) << "no controller";
    const SDL_VirtualJoystickDesc desc = VirtualControllerDesc();
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    // The test opens the device for itself, as the virtual buttons are set through a joystick
    // handle.
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr);
    kit->ProcessMessages();  // the kit sees the controller plugged in

    for (const PadCase& c : kPadCases) {
        if (c.button >= 0) {
            SDL_JoystickSetVirtualButton(joystick, c.button, 1);
        }
        if (c.axis >= 0) {
            SDL_JoystickSetVirtualAxis(joystick, c.axis, static_cast<Sint16>(c.value));
        }
        // Pumps before the read, so SDL turns the virtual state into events. The release of the
        // case before arrives in this same pump, and its bits must be gone.
        kit->ProcessMessages();
        EXPECT_EQ(kit->ReadPadButtons(kInputPad1), c.expected) << c.name;
        if (c.button >= 0) {
            SDL_JoystickSetVirtualButton(joystick, c.button, 0);
        }
        if (c.axis >= 0) {
            SDL_JoystickSetVirtualAxis(joystick, c.axis, 0);
        }
    }

    // Pulled out while held: the bits go.
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    kit->ProcessMessages();
    EXPECT_EQ(kit->ReadPadButtons(kInputPad1), 1 << 4);
    // Closed and detached without releasing the button, so no release is sent by the test and the
    // kit has to drop the bits when the device goes.
    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(device);
    kit->ProcessMessages();
    EXPECT_EQ(kit->ReadPadButtons(kInputPad1), 0);
}

// A joystick SDL has no controller mapping for: the first stick or hat steers,
// buttons 1 and 2 shoot and cancel, the next ones give the further bits.
struct JoystickCase {
    // In the fields below -1 means that the case does not use that part. Buttons count from 0, so
    // button 1 is number 0, and a hat takes one of SDL's position values.
    const char* name;
    int button;
    int axis;
    int value;
    int hat;
    int expected;
};

constexpr JoystickCase kJoystickCases[] = {
    {"button 1", 0, -1, 0, -1, kPadButton1},
    {"button 2", 1, -1, 0, -1, kPadButton2},
    {"button 3", 2, -1, 0, -1, 1 << 6},
    {"button 4", 3, -1, 0, -1, 1 << 7},
    {"stick left", -1, 0, -30000, -1, kPadLeft},
    {"stick down", -1, 1, 30000, -1, kPadDown},
    {"stick inside the dead zone", -1, 0, 6000, -1, 0},
    {"second stick", -1, 2, 30000, -1, 0},
    {"hat up", -1, -1, 0, SDL_HAT_UP, kPadUp},
    {"hat right and down", -1, -1, 0, SDL_HAT_RIGHTDOWN, kPadRight | kPadDown},
};

TEST_F(SdlKitTest, JoystickWithoutAMappingReadsWithTheDefaultLayout) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    // With no controller type given, SDL should not find a mapping for it; the assert on
    // SDL_IsGameController below confirms that.
    desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
    // Four axes make two sticks. Steering comes from axes 0 and 1, and axis 2 is there to show
    // that the second stick is left out.
    desc.naxes = 4;
    desc.nbuttons = 6;
    desc.nhats = 1;
    desc.name = "generic pad";
    // Plugged in twice: at start and again after being pulled out.
    for (int plug = 0; plug < 2; ++plug) {
        const int device = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device, 0) << SDL_GetError();
        ASSERT_FALSE(SDL_IsGameController(device)) << "the test needs a pad without a mapping";
        SDL_Joystick* joystick = SDL_JoystickOpen(device);
        ASSERT_NE(joystick, nullptr);
        kit->ProcessMessages();
        kit->ReadPadButtons(kInputPad1);

        for (const JoystickCase& c : kJoystickCases) {
            if (c.button >= 0) {
                SDL_JoystickSetVirtualButton(joystick, c.button, 1);
            }
            if (c.axis >= 0) {
                SDL_JoystickSetVirtualAxis(joystick, c.axis, static_cast<Sint16>(c.value));
            }
            if (c.hat >= 0) {
                SDL_JoystickSetVirtualHat(joystick, 0, static_cast<Uint8>(c.hat));
            }
            kit->ProcessMessages();
            EXPECT_EQ(kit->ReadPadButtons(kInputPad1), c.expected) << c.name << ", plug " << plug;
            // Where a case did not use a button or axis, number 0 is reset instead, which was at
            // rest already.
            SDL_JoystickSetVirtualButton(joystick, c.button >= 0 ? c.button : 0, 0);
            SDL_JoystickSetVirtualAxis(joystick, c.axis >= 0 ? c.axis : 0, 0);
            SDL_JoystickSetVirtualHat(joystick, 0, SDL_HAT_CENTERED);
            kit->ProcessMessages();
            // Each case must read as zero again before the next one, so a direction that stuck
            // would be named by its own case.
            EXPECT_EQ(kit->ReadPadButtons(kInputPad1), 0) << c.name << " released, plug " << plug;
        }
        SDL_JoystickClose(joystick);
        SDL_JoystickDetachVirtual(device);
        // After this pump the kit must have let go of the device, or the second round would not
        // open the new one.
        kit->ProcessMessages();
        EXPECT_EQ(kit->ReadPadButtons(kInputPad1), 0) << "pulled out";
    }
}

// A press and release between two reads, queued as SDL queues them: the game
// sees one fresh press, then the key or button up.
TEST_F(SdlKitTest, TapBetweenTwoReadsIsReadOnceAsDown) {
    // Builds the event by hand, so both halves of a tap can be put in the queue before the kit
    // looks at it.
    auto keyEvent = [](Uint32 type, SDL_Scancode scancode) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = scancode;
        return e;
    };
    char keys[256] = {};
    for (SDL_Scancode scancode : {SDL_SCANCODE_Z, SDL_SCANCODE_X, SDL_SCANCODE_UP}) {
        const int code = KeyCodeOfScancode(scancode);
        kit->ProcessMessages();
        ASSERT_EQ(kit->ReadAllKeys(keys), 0);
        EXPECT_EQ(keys[code], 0);
        SDL_Event down = keyEvent(SDL_KEYDOWN, scancode);
        SDL_Event up = keyEvent(SDL_KEYUP, scancode);
        // Both events wait in the queue for one pump. Looking just at the final state of the key
        // would show it up and lose the tap.
        SDL_PushEvent(&down);
        SDL_PushEvent(&up);
        kit->ProcessMessages();
        ASSERT_EQ(kit->ReadAllKeys(keys), 0);
        EXPECT_EQ(keys[code], 1) << SDL_GetScancodeName(scancode) << ": the tap is read";
        int others = 0;
        for (int k = 0; k < 256; ++k) {
            // No other place may be set, so the code must come from the scancode alone.
            others += k != code && keys[k] != 0 ? 1 : 0;
        }
        EXPECT_EQ(others, 0);
        kit->ProcessMessages();
        ASSERT_EQ(kit->ReadAllKeys(keys), 0);
        EXPECT_EQ(keys[code], 0) << SDL_GetScancodeName(scancode) << ": then up";
    }

    // The same for a pad button, pressed and released between two reads.
    const SDL_VirtualJoystickDesc desc = VirtualControllerDesc();
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr);
    kit->ProcessMessages();
    EXPECT_EQ(kit->ReadPadButtons(kInputPad1), 0);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    // Makes SDL take note of the press before the release overwrites it; without this step the
    // pump would see the button up both before and after.
    SDL_JoystickUpdate();
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
    kit->ProcessMessages();
    EXPECT_EQ(kit->ReadPadButtons(kInputPad1), kPadButton1) << "the tap is read";
    kit->ProcessMessages();
    EXPECT_EQ(kit->ReadPadButtons(kInputPad1), 0) << "then up";
    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(device);
    kit->ProcessMessages();
}

// ---------------------------------------------------------------------------
// Window

struct CloseCase {
    const char* name;
    SDL_Event event;
};

SDL_Event QuitEvent() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

SDL_Event WindowEvent(Uint8 which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    return e;
}

// The Alt key is carried in the modifier of the F4 press itself; no press of Alt is queued before
// it.
SDL_Event AltF4() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = SDL_SCANCODE_F4;
    e.key.keysym.sym = SDLK_F4;
    e.key.keysym.mod = KMOD_LALT;
    return e;
}

TEST_F(SdlKitTest, ClosingEndsTheMessagePumpForGood) {
    const CloseCase cases[] = {
        {"quit", QuitEvent()},
        {"close box", WindowEvent(SDL_WINDOWEVENT_CLOSE)},
        {"Alt+F4", AltF4()},
    };
    for (const CloseCase& c : cases) {
        // Starting the same kit again must forget the close of the case before, which the zero
        // from the first pump confirms.
        kit->EndKit();
        ASSERT_EQ(kit->InitKit(), 0);
        EXPECT_EQ(kit->ProcessMessages(), 0) << c.name;
        // A copy, since SDL_PushEvent takes a pointer to an event that is not const.
        SDL_Event e = c.event;
        SDL_PushEvent(&e);
        EXPECT_NE(kit->ProcessMessages(), 0) << c.name;
        // The queue holds no second close, so the kit has to remember the first one.
        EXPECT_NE(kit->ProcessMessages(), 0) << c.name;
    }
}

TEST_F(SdlKitTest, TerminationSignalClosesTheWindow) {
    for (int signal : {SIGTERM, SIGINT}) {
        kit->EndKit();
        ASSERT_EQ(kit->InitKit(), 0);
        EXPECT_EQ(kit->ProcessMessages(), 0);
        // The handler runs before raise returns, so the next pump must already see it. Without a
        // handler set by InitKit the signal would end the test program.
        std::raise(signal);
        EXPECT_NE(kit->ProcessMessages(), 0) << signal;
    }
}

TEST(SdlKitStartTest, NoDisplayFailsWithoutOpeningAnInvisibleWindow) {
    // Uses no fixture, as that would set the dummy video driver. With the displays and the driver
    // choice removed there is nothing to open a window on, and the start has to fail.
    ScopedEnv display("DISPLAY", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    ScopedEnv video("SDL_VIDEODRIVER", nullptr);
    ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
    SdlKit kit;
    EXPECT_EQ(kit.InitKit(), -1);
    // The calls after a failed start must report failure and not reach for a window that was not
    // made, while EndKit still succeeds.
    EXPECT_NE(kit.FlipScreen(), 0);
    EXPECT_NE(kit.ProcessMessages(), 0);
    EXPECT_EQ(kit.LoadImage("anything.png", 0), kFailureHandle);
    EXPECT_EQ(kit.EndKit(), 0);
}

// ---------------------------------------------------------------------------
// Random numbers

TEST_F(SdlKitTest, RandomIntCoversZeroToMaxInclusive) {
    for (int max : {0, 1, 3, 9}) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int value = kit->RandomInt(max);
            ASSERT_GE(value, 0) << max;
            ASSERT_LE(value, max) << max;
            seen.insert(value);
        }
        // 2000 draws are plenty: the chance of missing one given value out of ten is 0.9 to the
        // power 2000. A maximum of 0 has a single possible value.
        EXPECT_EQ(static_cast<int>(seen.size()), max + 1) << max;
    }
}

}  // namespace
