// The generated asset pack: every file the game loads is there, every picture
// decodes at the size the game cuts it to, and every sound decodes with the
// kit's own sound loader, at 44.1 kHz and without clipping.

#include "platform/kit.h"
#include "platform/sdl/sdl_sound.h"
#include "platform/sdl/sdl_text.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kPack = PORUKATON_ASSET_DIR;

// A picture and how the game uses it. Pictures with a cell size are cut into
// cells of exactly that size; pictures with `largest` set only need to be small.
struct PictureCase {
    const char* path;
    int width;
    int height;
    int cellWidth;
    int cellHeight;
    int cells;
    int largest;       // 0 when the size is exact
    bool transparent;  // drawn with its alpha channel
};

// Ideographic spaces are written \u3000.
const PictureCase kPictures[] = {
    {"イラスト/タイトル画面/背景.png", 640, 482, 640, 482, 1, 0, false},
    {"イラスト/自機/ポコリナ.png", 292, 219, 73, 73, 12, 0, true},
    {"イラスト/自機/停学.png", 0, 0, 0, 0, 1, 96, true},
    {"イラスト/自機の弾/夏VER.png", 0, 0, 0, 0, 1, 40, true},
    {"イラスト/エネミー/さんかくん.png", 96, 96, 32, 32, 9, 0, true},
    {"イラスト/エネミー/日の丸.png", 96, 96, 32, 32, 9, 0, true},
    {"イラスト/エネミー/三角フラスコ.png", 96, 96, 32, 32, 9, 0, true},
    {"イラスト/エネミー/アンノウン.png", 96, 96, 32, 32, 9, 0, true},
    {"イラスト/エネミー/地球儀.png", 96, 96, 32, 32, 9, 0, true},
    {"イラスト/エネミー/ふらすこ.png", 96, 96, 32, 32, 9, 0, true},
    {"イラスト/エネミーバレット/真イレイザー.png", 170, 19, 17, 19, 10, 0, true},
    {"イラスト/エネミーバレット/裏イレイザー.png", 170, 19, 17, 19, 10, 0, true},
    {"イラスト/アイテム/単位.png", 0, 0, 0, 0, 1, 48, true},
    {"イラスト/ゲーム画面/1.png", 384, 700, 384, 700, 1, 0, false},
    {"イラスト/ボード/上.png", 416, 23, 416, 23, 1, 0, false},
    {"イラスト/ボード/下.png", 640, 16, 640, 16, 1, 0, false},
    {"イラスト/ボード/左.png", 32, 448, 32, 448, 1, 0, false},
    {"イラスト/ボード/右.png", 224, 480, 224, 480, 1, 0, false},
    {"イラスト/エンディング/ゲームクリア.png", 640, 480, 640, 480, 1, 0, false},
    {"イラスト/ゲームオーバー/ゲームオーバー.png", 640, 480, 640, 480, 1, 0, false},
};

struct SoundCase {
    const char* path;
    double shortest;  // seconds
    double longest;
    bool loops;  // played in a loop: the end must run on into the start
};

const SoundCase kSounds[] = {
    {"サウンド/メニュー画面/決定音.WAV", 0.05, 1.0, false},
    {"サウンド/メニュー画面/キャンセル音.WAV", 0.05, 1.0, false},
    {"サウンド/ポコリナ/弱ショット(鉛筆).wav", 0.02, 0.2, false},
    {"サウンド/敵機用/ショット2.wav", 0.02, 0.5, false},
    {"サウンド/システム/雑魚撃破音.wav", 0.1, 1.5, false},
    {"サウンド/システム/自機撃墜音.wav", 0.1, 1.5, false},
    {"サウンド/ゲームオーバー/ゲームオーバー.wav", 1.0, 8.0, false},
    {"サウンド/タイトル/OP 用\u3000改\u3000ミカリオ  kari.mp3", 10.0, 120.0, true},
    {"サウンド/ステージ/１面\u3000道中（ぽむりん）.mp3", 60.0, 240.0, true},
    {"サウンド/エンディング/ED修正\u3000\u3000(ぽむりん).mp3", 10.0, 120.0, false},
};

// Peaks may reach -1 dBFS at most.
const double kPeakLimit = 32768.0 * std::pow(10.0, -1.0 / 20.0);

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

uint32_t LittleEndian(const std::vector<uint8_t>& bytes, size_t at, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = (value << 8) | bytes[at + static_cast<size_t>(i)];
    }
    return value;
}

// Sample rate and bits per sample from the fmt chunk of a RIFF file; 0, 0 when there is none.
void ReadWaveFormat(const std::vector<uint8_t>& bytes, uint32_t* rate, uint32_t* bits) {
    *rate = 0;
    *bits = 0;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const uint32_t size = LittleEndian(bytes, at + 4, 4);
        if (bytes[at] == 'f' && bytes[at + 1] == 'm' && bytes[at + 2] == 't' && at + 24 <= bytes.size()) {
            *rate = LittleEndian(bytes, at + 12, 4);
            *bits = LittleEndian(bytes, at + 22, 2);
            return;
        }
        at += 8 + size + (size & 1u);
    }
}

// Sample rate of the first MPEG-1 frame header; 0 when none is found.
int ReadMp3Rate(const std::vector<uint8_t>& bytes) {
    static const int kRates[3] = {44100, 48000, 32000};
    for (size_t at = 0; at + 3 < bytes.size(); ++at) {
        if (bytes[at] == 0xFF && (bytes[at + 1] & 0xF8) == 0xF8) {
            const int index = (bytes[at + 2] >> 2) & 3;
            return index < 3 ? kRates[index] : 0;
        }
    }
    return 0;
}

class SdlImage {
public:
    SdlImage() { IMG_Init(IMG_INIT_PNG); }
    ~SdlImage() { IMG_Quit(); }
};

// A decoded picture as straight-alpha RGBA bytes.
struct Picture {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    std::vector<uint8_t> rgba;
};

bool LoadPicture(const fs::path& path, Picture* out) {
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (surface == nullptr) {
        return false;
    }
    out->hasAlpha = surface->format->Amask != 0;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (rgba == nullptr) {
        return false;
    }
    out->width = rgba->w;
    out->height = rgba->h;
    out->rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    for (int y = 0; y < rgba->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        std::copy(row, row + rgba->w * 4, out->rgba.begin() + static_cast<ptrdiff_t>(y) * rgba->w * 4);
    }
    SDL_FreeSurface(rgba);
    return true;
}

uint8_t AlphaAt(const Picture& p, int x, int y) {
    return p.rgba[(static_cast<size_t>(y) * p.width + x) * 4 + 3];
}

int VisiblePixels(const Picture& p, int x0, int y0, int width, int height) {
    int count = 0;
    for (int y = y0; y < y0 + height; ++y) {
        for (int x = x0; x < x0 + width; ++x) {
            count += AlphaAt(p, x, y) > 127 ? 1 : 0;
        }
    }
    return count;
}

// Mean absolute difference of the colour channels between two rows.
double RowDifference(const Picture& p, int rowA, int rowB) {
    double sum = 0.0;
    for (int x = 0; x < p.width; ++x) {
        for (int c = 0; c < 3; ++c) {
            const int a = p.rgba[(static_cast<size_t>(rowA) * p.width + x) * 4 + c];
            const int b = p.rgba[(static_cast<size_t>(rowB) * p.width + x) * 4 + c];
            sum += std::abs(a - b);
        }
    }
    return sum / (p.width * 3.0);
}

struct Lab {
    double l;
    double a;
    double b;
};

// CIE L*a*b* of an sRGB colour (D65 white).
Lab ToLab(const uint8_t* rgb) {
    double linear[3];
    for (int c = 0; c < 3; ++c) {
        const double v = rgb[c] / 255.0;
        linear[c] = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    }
    const double x = (0.4124 * linear[0] + 0.3576 * linear[1] + 0.1805 * linear[2]) / 0.95047;
    const double y = 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
    const double z = (0.0193 * linear[0] + 0.1192 * linear[1] + 0.9505 * linear[2]) / 1.08883;
    const auto f = [](double t) {
        return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
    };
    return Lab{116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

// How far apart two colours look (CIE76: about 2 is just noticeable, 50 is another colour).
double ColourDistance(const Lab& p, const Lab& q) {
    return std::sqrt((p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b));
}

// The colour that gives a sprite its hue: the commonest of its opaque, clearly
// coloured pixels (outlines, whites, greys and dark rubber left out).
uint32_t DominantColour(const Picture& p, int x0, int y0, int width, int height) {
    std::vector<std::pair<uint32_t, int>> counts;
    for (int y = y0; y < y0 + height; ++y) {
        for (int x = x0; x < x0 + width; ++x) {
            const uint8_t* px = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
            const int high = std::max({px[0], px[1], px[2]});
            const int low = std::min({px[0], px[1], px[2]});
            if (px[3] != 255 || high < 64 || high - low < high * 35 / 100) {
                continue;
            }
            const uint32_t rgb = (uint32_t(px[0]) << 16) | (uint32_t(px[1]) << 8) | px[2];
            auto found =
                std::find_if(counts.begin(), counts.end(), [rgb](const auto& c) { return c.first == rgb; });
            if (found == counts.end()) {
                counts.emplace_back(rgb, 1);
            } else {
                ++found->second;
            }
        }
    }
    // Ties go to the colour met first, row by row.
    uint32_t best = 0;
    int most = 0;
    for (const auto& c : counts) {
        if (c.second > most) {
            best = c.first;
            most = c.second;
        }
    }
    return best;
}

Lab LabOf(uint32_t rgb) {
    const uint8_t bytes[3] = {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)};
    return ToLab(bytes);
}

class AssetPack : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::is_directory(kPack)) {
            GTEST_SKIP() << "no asset pack at " << kPack << " (built with PORUKATON_ASSETS off)";
        }
    }
};

TEST_F(AssetPack, HoldsEveryFileTheGameLoads) {
    for (const PictureCase& c : kPictures) {
        const fs::path path = kPack / c.path;
        EXPECT_TRUE(fs::is_regular_file(path) && fs::file_size(path) > 0) << c.path;
    }
    for (const SoundCase& c : kSounds) {
        const fs::path path = kPack / c.path;
        EXPECT_TRUE(fs::is_regular_file(path) && fs::file_size(path) > 0) << c.path;
    }
}

TEST_F(AssetPack, IsThirtyThreeFilesUnderFiveMegabytes) {
    uintmax_t total = 0;
    int files = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kPack)) {
        if (entry.is_regular_file()) {
            total += entry.file_size();
            ++files;
        }
    }
    EXPECT_EQ(files, 33);  // 30 the game loads, 3 high-contrast seconds
    EXPECT_LT(total, 5u * 1024u * 1024u);
}

TEST_F(AssetPack, PicturesDecodeAtTheSizesTheGameCutsThem) {
    SdlImage image;
    for (const PictureCase& c : kPictures) {
        SCOPED_TRACE(c.path);
        Picture p;
        ASSERT_TRUE(LoadPicture(kPack / c.path, &p)) << IMG_GetError();
        if (c.largest == 0) {
            EXPECT_EQ(p.width, c.width);
            EXPECT_EQ(p.height, c.height);
            EXPECT_EQ((p.width / c.cellWidth) * (p.height / c.cellHeight), c.cells);
        } else {
            EXPECT_GT(p.width, 4);
            EXPECT_GT(p.height, 4);
            EXPECT_LE(p.width, c.largest);
            EXPECT_LE(p.height, c.largest);
        }
        EXPECT_EQ(p.hasAlpha, c.transparent);
    }
}

TEST_F(AssetPack, EverySpriteCellShowsSomething) {
    SdlImage image;
    for (const PictureCase& c : kPictures) {
        if (!c.transparent) {
            continue;
        }
        SCOPED_TRACE(c.path);
        Picture p;
        ASSERT_TRUE(LoadPicture(kPack / c.path, &p)) << IMG_GetError();
        const int cellWidth = c.cellWidth > 0 ? c.cellWidth : p.width;
        const int cellHeight = c.cellHeight > 0 ? c.cellHeight : p.height;
        for (int y = 0; y + cellHeight <= p.height; y += cellHeight) {
            for (int x = 0; x + cellWidth <= p.width; x += cellWidth) {
                const int visible = VisiblePixels(p, x, y, cellWidth, cellHeight);
                // Something to see, and a transparent surround to see it against.
                EXPECT_GT(visible, cellWidth * cellHeight / 10) << "cell at " << x << ", " << y;
                EXPECT_LT(visible, cellWidth * cellHeight) << "cell at " << x << ", " << y;
            }
        }
    }
}

TEST_F(AssetPack, FieldBackgroundJoinsTopToBottom) {
    SdlImage image;
    Picture p;
    ASSERT_TRUE(LoadPicture(kPack / "イラスト/ゲーム画面/1.png", &p)) << IMG_GetError();
    ASSERT_EQ(p.height, 700);
    // Drawn in two copies 700 pixels apart: the last row meets the first one, and
    // that seam must look like any other pair of neighbouring rows.
    double largest = 0.0;
    for (int y = 1; y < p.height; ++y) {
        largest = std::max(largest, RowDifference(p, y - 1, y));
    }
    EXPECT_LE(RowDifference(p, p.height - 1, 0), largest);
}

TEST_F(AssetPack, SoundsAreSixteenBitAt44100Hertz) {
    for (const SoundCase& c : kSounds) {
        SCOPED_TRACE(c.path);
        const std::vector<uint8_t> bytes = ReadBytes(kPack / c.path);
        ASSERT_GT(bytes.size(), 44u);
        const std::string name = c.path;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".mp3") == 0) {
            EXPECT_EQ(ReadMp3Rate(bytes), 44100);
        } else {
            uint32_t rate = 0;
            uint32_t bits = 0;
            ReadWaveFormat(bytes, &rate, &bits);
            EXPECT_EQ(rate, 44100u);
            EXPECT_EQ(bits, 16u);
        }
    }
}

TEST_F(AssetPack, SoundsDecodeWithTheKitsLoaderWithoutClipping) {
    SoundDevice device;
    OpenSoundDevice(device);
    ASSERT_TRUE(device.open) << "no audio device, not even SDL's dummy one";
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
    ASSERT_TRUE(format == AUDIO_S16SYS || format == AUDIO_F32SYS) << "mixer format " << format;
    const int sampleBytes = format == AUDIO_S16SYS ? 2 : 4;

    for (const SoundCase& c : kSounds) {
        SCOPED_TRACE(c.path);
        const std::string path = (kPack / c.path).string();
        EXPECT_GE(LoadSoundClip(device, path.c_str(), 3), 0);

        // The whole sound, decoded into the mixer's format.
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        const size_t count = chunk->alen / static_cast<size_t>(sampleBytes);
        std::vector<double> samples(count);
        for (size_t i = 0; i < count; ++i) {
            if (format == AUDIO_S16SYS) {
                int16_t s = 0;
                SDL_memcpy(&s, chunk->abuf + i * 2, 2);
                samples[i] = s;
            } else {
                float f = 0.0f;
                SDL_memcpy(&f, chunk->abuf + i * 4, 4);
                samples[i] = f * 32768.0;
            }
        }
        Mix_FreeChunk(chunk);

        const size_t frames = count / static_cast<size_t>(channels);
        const double seconds = static_cast<double>(frames) / frequency;
        EXPECT_GE(seconds, c.shortest);
        EXPECT_LE(seconds, c.longest);
        double peak = 0.0;
        for (const double s : samples) {
            peak = std::max(peak, std::fabs(s));
        }
        // The pencil is the softest: it is fired ten times a second.
        EXPECT_GT(peak, kPeakLimit / 16.0) << "barely audible";
        EXPECT_LE(peak, kPeakLimit);

        if (c.loops && frames > 1) {
            // Played in a loop, the step from the last frame to the first is no
            // bigger than the steps inside the track: no click at the join.
            double meanStep = 0.0;
            for (size_t i = 1; i < frames; ++i) {
                meanStep += std::fabs(samples[i * channels] - samples[(i - 1) * channels]);
            }
            meanStep /= static_cast<double>(frames - 1);
            for (int ch = 0; ch < channels; ++ch) {
                const double join = std::fabs(samples[ch] - samples[(frames - 1) * channels + ch]);
                EXPECT_LE(join, 4.0 * meanStep) << "channel " << ch;
            }
        }
    }
    CloseSoundDevice(device);
}

// The game writes "Zキーでスタート！！" in white at (90, 280) over the title picture, which
// it draws at (0, -2): the picture keeps that band plain dark board.
TEST_F(AssetPack, TitleKeepsTheGamesPromptOnPlainDarkBoard) {
    SdlImage image;
    Picture p;
    ASSERT_TRUE(LoadPicture(kPack / "イラスト/タイトル画面/背景.png", &p)) << IMG_GetError();
    // The prompt's letters with a margin, in the picture's own rows.
    const int left = 80;
    const int right = 590;
    const int top = 274 + 2;
    const int bottom = 342 + 2;
    double lowest = 255.0;
    double highest = 0.0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const uint8_t* px = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
            const double luma = 0.2126 * px[0] + 0.7152 * px[1] + 0.0722 * px[2];
            lowest = std::min(lowest, luma);
            highest = std::max(highest, luma);
        }
    }
    EXPECT_LT(highest, 110.0) << "something bright behind the white prompt";
    EXPECT_LT(highest - lowest, 24.0) << "the ground behind the prompt is busy";
}

// An eraser must never be taken for a pencil or a credit at a glance.
TEST_F(AssetPack, ErasersStandApartFromPencilsAndCredits) {
    SdlImage image;
    Picture pencil;
    Picture credit;
    ASSERT_TRUE(LoadPicture(kPack / "イラスト/自機の弾/夏VER.png", &pencil)) << IMG_GetError();
    ASSERT_TRUE(LoadPicture(kPack / "イラスト/アイテム/単位.png", &credit)) << IMG_GetError();
    const uint32_t pencilColour = DominantColour(pencil, 0, 0, pencil.width, pencil.height);
    const uint32_t creditColour = DominantColour(credit, 0, 0, credit.width, credit.height);
    ASSERT_NE(pencilColour, 0u);
    ASSERT_NE(creditColour, 0u);
    for (const char* sheet :
         {"イラスト/エネミーバレット/真イレイザー.png", "イラスト/エネミーバレット/裏イレイザー.png"}) {
        Picture p;
        ASSERT_TRUE(LoadPicture(kPack / sheet, &p)) << IMG_GetError();
        for (int cell = 0; cell * 17 + 17 <= p.width; ++cell) {
            SCOPED_TRACE(std::string(sheet) + " cell " + std::to_string(cell));
            const uint32_t colour = DominantColour(p, cell * 17, 0, 17, 19);
            ASSERT_NE(colour, 0u) << "no colour at all";
            EXPECT_GE(ColourDistance(LabOf(colour), LabOf(pencilColour)), 50.0) << std::hex << colour;
            EXPECT_GE(ColourDistance(LabOf(colour), LabOf(creditColour)), 50.0) << std::hex << colour;
        }
    }
}

// High contrast: the pack's seconds stand in for the enemy bullets and the
// field, at the same sizes; each bullet's edge (its visible pixels next to a
// transparent one, blended over the field) has a WCAG contrast ratio of 3:1 or
// more against the field's median luminance. The figures of both sets are
// printed: the normal set is measured, not held to the mark.

// WCAG relative luminance of an sRGB colour, 0 to 1.
double RelativeLuminance(double r, double g, double b) {
    const auto linear = [](double c) {
        c /= 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

double ContrastRatio(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// The field's median colour and luminance (the colour whose luminance is the median).
struct FieldMedian {
    double rgb[3] = {};
    double luminance = 0;
};

FieldMedian MedianOfField(const Picture& field) {
    std::vector<std::pair<double, size_t>> pixels;
    for (size_t i = 0; i < field.rgba.size() / 4; ++i) {
        const uint8_t* p = &field.rgba[i * 4];
        pixels.emplace_back(RelativeLuminance(p[0], p[1], p[2]), i);
    }
    std::sort(pixels.begin(), pixels.end());
    const auto& [luminance, index] = pixels[pixels.size() / 2];
    FieldMedian median;
    median.luminance = luminance;
    for (int c = 0; c < 3; ++c) {
        median.rgb[c] = field.rgba[index * 4 + c];
    }
    return median;
}

// The median contrast of a cell's edge pixels over the field's median colour.
double EdgeContrast(const Picture& sheet, int x0, int width, const FieldMedian& field) {
    std::vector<double> ratios;
    const auto transparent = [&](int x, int y) {
        return x < x0 || x >= x0 + width || y < 0 || y >= sheet.height || AlphaAt(sheet, x, y) == 0;
    };
    for (int y = 0; y < sheet.height; ++y) {
        for (int x = x0; x < x0 + width; ++x) {
            if (transparent(x, y) || !(transparent(x - 1, y) || transparent(x + 1, y) ||
                                       transparent(x, y - 1) || transparent(x, y + 1))) {
                continue;
            }
            const uint8_t* p = &sheet.rgba[(static_cast<size_t>(y) * sheet.width + x) * 4];
            const double alpha = p[3] / 255.0;
            double shown[3];
            for (int c = 0; c < 3; ++c) {
                shown[c] = p[c] * alpha + field.rgb[c] * (1 - alpha);
            }
            ratios.push_back(ContrastRatio(RelativeLuminance(shown[0], shown[1], shown[2]), field.luminance));
        }
    }
    return Median(ratios);
}

TEST_F(AssetPack, HighContrastBulletsStandOutAgainstTheDarkenedField) {
    SdlImage image;
    const char* const sheets[] = {"イラスト/エネミーバレット/真イレイザー.png",
                                  "イラスト/エネミーバレット/裏イレイザー.png"};
    const char* const fieldPath = "イラスト/ゲーム画面/1.png";
    const fs::path contrast = kPack / "high-contrast";
    Picture field;
    Picture darkField;
    ASSERT_TRUE(LoadPicture(kPack / fieldPath, &field));
    ASSERT_TRUE(LoadPicture(contrast / fieldPath, &darkField));
    EXPECT_EQ(darkField.width, field.width);
    EXPECT_EQ(darkField.height, field.height);
    const FieldMedian normalMedian = MedianOfField(field);
    const FieldMedian darkMedian = MedianOfField(darkField);
    std::printf("field median luminance: normal %.3f, high contrast %.3f\n", normalMedian.luminance,
                darkMedian.luminance);
    for (const char* path : sheets) {
        Picture normal;
        Picture standing;
        ASSERT_TRUE(LoadPicture(kPack / path, &normal)) << path;
        ASSERT_TRUE(LoadPicture(contrast / path, &standing)) << path;
        ASSERT_EQ(standing.width, normal.width) << path;
        ASSERT_EQ(standing.height, normal.height) << path;
        std::printf("%s edge contrast, normal -> high contrast:", path);
        for (int cell = 0; cell < 10; ++cell) {
            const double before = EdgeContrast(normal, cell * 17, 17, normalMedian);
            const double after = EdgeContrast(standing, cell * 17, 17, darkMedian);
            std::printf(" %.1f->%.1f", before, after);
            EXPECT_GE(after, 3.0) << path << " cell " << cell;
        }
        std::printf("\n");
    }
}

// The status board's labels, written where the game writes them in the face the kit
// finds for the game's font at the game's size (50 pixels, outlined), lie on the board
// and not on the field: every pixel of a label's letters and outline, wherever the
// background has scrolled to, is over a board picture or over the board's edge that
// the background carries, on ground dark enough for the white labels (WCAG contrast
// 4.5:1 or more).
struct BoardLabel {
    std::string text;
    int x;
    int y;
};

std::vector<BoardLabel> BoardLabels() {
    std::vector<BoardLabel> labels;
    for (const char* months :
         {"残り12ヶ月", "残り11ヶ月", "残り10ヶ月", "残り 9ヶ月", "残り 8ヶ月", "残り 7ヶ月", "残り 6ヶ月",
          "残り 5ヶ月", "残り 4ヶ月", "残り 3ヶ月", "残り 2ヶ月", "残り 1ヶ月"}) {
        labels.push_back({months, 380, 60});
    }
    labels.push_back({"1年目", 420, 200});
    for (int units = 0; units <= 9; ++units) {
        labels.push_back({std::to_string(units) + "単位", 435, 120});
    }
    for (int tens = 0; tens <= 4; ++tens) {
        labels.push_back({std::to_string(tens), 410, 120});
    }
    return labels;
}

// A picture the board draws opaque with its top-left corner at (x, y).
struct PlacedPicture {
    Picture picture;
    int x;
    int y;
};

double GroundLuminance(const Picture& p, int x, int y) {
    const uint8_t* px = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
    return RelativeLuminance(px[0], px[1], px[2]);
}

TEST_F(AssetPack, StatusBoardLabelsLieOnTheBoard) {
    SdlImage image;
    // Drawn in this order, so a later one is over an earlier one.
    std::vector<PlacedPicture> board = {{{}, 0, 0}, {{}, 0, 464}, {{}, 0, 16}, {{}, 416, 0}};
    const char* const files[] = {"イラスト/ボード/上.png", "イラスト/ボード/下.png", "イラスト/ボード/左.png",
                                 "イラスト/ボード/右.png"};
    for (size_t i = 0; i < board.size(); ++i) {
        ASSERT_TRUE(LoadPicture(kPack / files[i], &board[i].picture)) << files[i];
    }
    Picture field;
    ASSERT_TRUE(LoadPicture(kPack / "イラスト/ゲーム画面/1.png", &field));
    const int fieldLeft = 32;  // the background's screen x; it scrolls through every row

    // The darkest ground a screen pixel can have under it: 1 (white, fails) where
    // nothing of the board is, the luminance of the lightest colour it can show otherwise.
    const auto lightestGround = [&](int x, int y) -> double {
        for (size_t i = board.size(); i-- > 0;) {
            const PlacedPicture& b = board[i];
            if (x >= b.x && x < b.x + b.picture.width && y >= b.y && y < b.y + b.picture.height) {
                return GroundLuminance(b.picture, x - b.x, y - b.y);
            }
        }
        if (x < fieldLeft || x >= fieldLeft + field.width) {
            return 1.0;
        }
        double lightest = 0.0;
        for (int row = 0; row < field.height; ++row) {
            lightest = std::max(lightest, GroundLuminance(field, x - fieldLeft, row));
        }
        return lightest;
    };

    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    TextFont font;
    const FontFile face = FindFontFile("メイリオ");
    ASSERT_TRUE(OpenTextFont(font, face, 50, kFontAntialiasedEdge, -1))
        << face.path << ": " << TTF_GetError();
    double worst = 21.0;
    for (const BoardLabel& label : BoardLabels()) {
        SCOPED_TRACE(label.text);
        const RasterPicture text = RenderText(font, label.text.c_str(), 0xFFFFFF, 0x000000);
        ASSERT_GT(text.width, 0);
        // The kit puts the body's corner at the point, the outline one pixel round it.
        const int left = label.x - font.edgeSize;
        const int top = label.y - font.edgeSize;
        int inkLeft = 640;
        int inkRight = -1;
        int offBoard = 0;
        double lowest = 21.0;
        for (int y = 0; y < text.height; ++y) {
            for (int x = 0; x < text.width; ++x) {
                if ((text.blend[static_cast<size_t>(y) * text.width + x] >> 24) == 0) {
                    continue;
                }
                inkLeft = std::min(inkLeft, left + x);
                inkRight = std::max(inkRight, left + x);
                const double contrast = ContrastRatio(1.0, lightestGround(left + x, top + y));
                lowest = std::min(lowest, contrast);
                offBoard += contrast < 4.5 ? 1 : 0;
            }
        }
        std::printf("%s at (%d, %d): letters from x %d to %d, least contrast of white %.1f:1\n",
                    label.text.c_str(), label.x, label.y, inkLeft, inkRight, lowest);
        EXPECT_LT(inkRight, 640);
        EXPECT_EQ(offBoard, 0) << "pixels of the label off the board or on light ground";
        worst = std::min(worst, lowest);
    }
    std::printf("least contrast of white behind any label: %.1f:1 (%s)\n", worst, face.path.c_str());
    CloseTextFont(font);
    TTF_Quit();
}

}  // namespace
