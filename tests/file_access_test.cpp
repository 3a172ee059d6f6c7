// What the kits and the replays share for files: only regular files of a sane size are
// read, new files never replace anything, replaced files change in one step; words
// quoted in messages stay short and harmless; a picture's size is read from its header.

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/system/file_access.h"
#include "platform/system/message_text.h"
#include "platform/system/picture_header.h"
#include "test_files.h"

namespace fs = std::filesystem;

namespace {

// googletest builds a new fixture for each test, so folder is constructed anew every time. The
// helpers take names relative to it.
class Files : public ::testing::Test {
protected:
    AssetFolder folder{false};

    std::string In(const std::string& name) const { return folder.Path() + "/" + name; }
    void Write(const std::string& name, const std::string& text) const {
        // The stream is a temporary, closed at the end of this statement, so the text has been
        // handed to the system when Write returns.
        std::ofstream(In(name), std::ios::binary) << text;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path())) {
            names.push_back(entry.path().filename().string());
        }
        // A directory is listed in no particular order; sorted names can be compared with a fixed
        // list.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(Files, OnlyRegularFilesWithinTheLimitPassTheCheck) {
    Write("small.png", "12345");
    fs::create_directory(In("folder"));
    // Opening a pipe for reading waits for a writer, and none ever comes here: a check that simply
    // opened the file would hang this test instead of failing it.
    ASSERT_EQ(mkfifo(In("pipe").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", In("zero.wav"));
    fs::create_symlink(In("small.png"), In("link.png"));
    // A sparse file: large on paper, nothing on the disk.
    { std::ofstream(In("huge.mp3"), std::ios::binary); }
    // One byte over 64 MB, 67108865 in all, so the case below fails if the limit is off by a
    // single byte.
    fs::resize_file(In("huge.mp3"), (64ll << 20) + 1);
    struct Case {
        const char* name;
        long long limit;
        const char* reason;  // "" for a file that passes
    };
    // The limit itself still passes: five bytes are fine with 5 and too many with 4. Links are
    // judged by what they lead to, so link.png passes and zero.wav, a link to a device, does not.
    const Case cases[] = {
        {"small.png", 5, ""},
        {"link.png", 5, ""},
        {"small.png", 4, "it is larger than 4 bytes"},
        {"folder", 1 << 20, "it is not a regular file"},
        {"pipe", 1 << 20, "it is not a regular file"},
        {"zero.wav", 1 << 20, "it is not a regular file"},
        {"huge.mp3", kSoundFileLimit, "it is larger than 64 MB"},
        {"missing.png", 1 << 20, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckRegularFile(In(c.name), c.limit), c.reason);
    }
}

TEST_F(Files, ReadingStopsAtTheLimit) {
    Write("five", "12345");
    std::string text;
    std::string error;
    EXPECT_TRUE(ReadLimitedFile(In("five"), 5, text, error)) << error;
    EXPECT_EQ(text, "12345");
    EXPECT_FALSE(ReadLimitedFile(In("five"), 4, text, error));
    EXPECT_EQ(error, "it is larger than 4 bytes");
    // text still held "12345" from the read before, so this shows that a refused read clears it
    // rather than leaving old or partial content.
    EXPECT_TRUE(text.empty());
    // A device without end: refused before a byte is read.
    EXPECT_FALSE(ReadLimitedFile("/dev/zero", 1 << 20, text, error));
    EXPECT_EQ(error, "it is a device, not a regular file");
    EXPECT_FALSE(ReadLimitedFile(In("missing"), 5, text, error));
    // Only the beginning is compared, because what follows the colon is left open here.
    EXPECT_EQ(error.rfind("cannot open it: ", 0), 0u) << error;
}

TEST_F(Files, ANewFileNeverReplacesAnything) {
    Write("readable", "old");
    Write("unreadable", "old");
    // Write-only: for an ordinary user, code that tests for existence by opening the file to read
    // fails here, and could take it for missing and overwrite it.
    ASSERT_EQ(chmod(In("unreadable").c_str(), 0200), 0);
    // The link exists though its target does not. Creation that followed it would make "nowhere",
    // which is looked for after the loop.
    fs::create_symlink(In("nowhere"), In("dangling"));
    fs::create_symlink(In("readable"), In("link"));
    for (const char* name : {"readable", "unreadable", "dangling", "link"}) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_FALSE(CreateNewFile(In(name), "new", error));
        EXPECT_EQ(error, "the file exists already");
    }
    EXPECT_FALSE(fs::exists(In("nowhere")));  // the dangling link was not followed
    // Reading has to be allowed again before the content can be compared.
    ASSERT_EQ(chmod(In("unreadable").c_str(), 0600), 0);
    EXPECT_EQ(ReadFile(In("unreadable")), "old");
    EXPECT_EQ(ReadFile(In("readable")), "old");
    std::string error;
    EXPECT_TRUE(CreateNewFile(In("fresh"), "new", error)) << error;
    EXPECT_EQ(ReadFile(In("fresh")), "new");
}

TEST_F(Files, AReplacedFileChangesInOneStepAndLeavesNothingBehind) {
    Write("target", "old");
    Write("elsewhere", "not mine");
    fs::create_symlink(In("elsewhere"), In("link"));
    std::string error;
    EXPECT_TRUE(WriteFileAtomically(In("target"), "new", error)) << error;
    // Given a link, the new content takes the link's own place. Writing through it would have
    // changed "elsewhere", whose text is checked below.
    EXPECT_TRUE(WriteFileAtomically(In("link"), "new", error)) << error;
    EXPECT_TRUE(WriteFileAtomically(In("created"), "new", error)) << error;
    EXPECT_EQ(ReadFile(In("target")), "new");
    EXPECT_FALSE(fs::is_symlink(In("link")));  // the link is replaced, not what it points to
    EXPECT_EQ(ReadFile(In("elsewhere")), "not mine");
    // The full list of names proves that no temporary file is left after three successful writes.
    EXPECT_EQ(Names(), (std::vector<std::string>{"created", "elsewhere", "link", "target"}));
    // A folder that cannot be written: the old file stays whole.
    fs::create_directory(In("locked"));
    std::ofstream(In("locked/target"), std::ios::binary) << "old";
    // Without write permission on the folder no new file can be made in it, so the replacement has
    // to fail before the old file is touched.
    ASSERT_EQ(chmod(In("locked").c_str(), 0500), 0);
    if (access(In("locked").c_str(), W_OK) != 0) {  // root writes anyway
        EXPECT_FALSE(WriteFileAtomically(In("locked/target"), "new", error));
        EXPECT_EQ(error.rfind("cannot write beside it: ", 0), 0u) << error;
        EXPECT_EQ(ReadFile(In("locked/target")), "old");
    }
    // Removing a folder's content needs write permission on the folder, so an ordinary user could
    // not clear away "locked/target" without this.
    chmod(In("locked").c_str(), 0700);
}

// Makes a socket file at `path`, as a server listening there would.
void MakeSocket(const std::string& path) {
    // The ASSERT macros need a function returning void, and they leave only this helper, not the
    // test that called it; the test then goes on with the failure recorded.
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less, so that one byte stays for the ending zero, which the zeroed address supplies
    // after the copy.
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::copy(path.begin(), path.end(), address.sun_path);
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
    // Closing ends the socket but not its name in the folder: the node stays until it is unlinked,
    // and that node is what the test needs.
    close(fd);
}

// What is not a regular file is neither read nor written nor replaced, at once (a FIFO
// is not waited on), and the reason says what it is.
TEST_F(Files, NodesThatAreNotFilesAreLeftAlone) {
    struct Case {
        const char* name;
        fs::file_type type;
        const char* reason;
    };
    // A vector, because the device node is added below only where it could be made. For the two
    // links, type and reason are those of what they lead to.
    std::vector<Case> cases = {
        {"pipe", fs::file_type::fifo, "it is a FIFO (a named pipe), not a regular file"},
        {"socket", fs::file_type::socket, "it is a socket, not a regular file"},
        {"folder", fs::file_type::directory, "it is a folder, not a regular file"},
        {"link-to-null", fs::file_type::character, "it is a device, not a regular file"},
        {"link-to-folder", fs::file_type::directory, "it is a folder, not a regular file"},
    };
    ASSERT_EQ(mkfifo(In("pipe").c_str(), 0600), 0);
    MakeSocket(In("socket"));
    fs::create_directory(In("folder"));
    fs::create_symlink("/dev/null", In("link-to-null"));
    fs::create_symlink(In("folder"), In("link-to-folder"));
    // A device node of its own only where the test may make one.
    if (mknod(In("device").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0) {
        cases.push_back({"device", fs::file_type::character, "it is a device, not a regular file"});
    } else {
        std::printf("(no device node of its own: making one needs root; the link to /dev/null stands in)\n");
    }
    // Taken once all the nodes exist, so a difference at the end can only come from the calls in
    // the loop.
    const std::vector<std::string> before = Names();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        std::string error;
        EXPECT_FALSE(ReadLimitedFile(In(c.name), 1 << 20, text, error));
        EXPECT_EQ(error, c.reason);
        // Reading gives the bare reason; the calls that would write or replace add that the node
        // is left alone. CreateNewFile too names the kind of node here, where for an ordinary file
        // it says that it exists already.
        const std::string refused = std::string(c.reason) + "; it is left as it is";
        EXPECT_EQ(CheckReplaceable(In(c.name)), refused);
        EXPECT_FALSE(WriteFileAtomically(In(c.name), "new", error));
        EXPECT_EQ(error, refused);
        EXPECT_FALSE(CheckWritable(In(c.name), error));
        EXPECT_EQ(error, refused);
        EXPECT_FALSE(CreateNewFile(In(c.name), "new", error));
        EXPECT_EQ(error, refused);
        // Had a new file been put in the node's place, the type would now be regular. status
        // follows links, so a replaced link would show as well.
        EXPECT_EQ(fs::status(In(c.name)).type(), c.type);
    }
    EXPECT_EQ(Names(), before) << "a file was left beside them";
    // Names() lists only the outer folder, so a file dropped inside this one, directly or through
    // link-to-folder, needs its own check.
    EXPECT_TRUE(fs::is_empty(In("folder")));
}

TEST_F(Files, AFullDiskLeavesTheOldFileWholeAndNothingBeside) {
    Write("target", "the old file");
    std::string error;
    {
        // The inner block ends the life of full before the checks below, so they run without its
        // restriction. The new text is far longer than the 4 it is given.
        const DiskWithoutRoom full(4);
        EXPECT_FALSE(WriteFileAtomically(In("target"), "a new file longer than the room left", error));
    }
    EXPECT_EQ(error, "cannot write it: File too large");
    EXPECT_EQ(ReadFile(In("target")), "the old file");
    EXPECT_EQ(Names(), std::vector<std::string>{"target"});
}

TEST(MessageText, QuotedWordsAreShortAndPrintable) {
    struct Case {
        std::string text;
        const char* quoted;
    };
    // The length is passed for "Z\0X" because a plain literal would end at the zero. The quote
    // mark is escaped so that a text cannot seem to end its own quotation, and the dots of a cut
    // text stand outside the quotes.
    const Case cases[] = {
        {"FOO", "'FOO'"},
        {"", "''"},
        {std::string("Z\0X", 3), "'Z\\x00X'"},
        {"\xff\xfe", "'\\xff\\xfe'"},
        {"it's", "'it\\x27s'"},
        {"\x1b[2J", "'\\x1b[2J'"},
        {std::string(1000, 'A'), "'AAAAAAAAAAAAAAAAAAAAAAAA'..."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuoteForMessage(c.text), c.quoted);
    }
}

// The first 24 bytes of a PNG file of the given size.
std::string PngHeader(uint32_t width, uint32_t height, const char* chunk = "IHDR") {
    // The length is given because the literal holds zero bytes. These 12 bytes, the 4 of the
    // chunk's name and two sizes of 4 bytes make the 24, with the width at 16 to 19 and the height
    // at 20 to 23.
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0d", 12);
    bytes += chunk;
    for (const uint32_t v : {width, height}) {
        // The highest byte goes first, as PNG stores its numbers: 640 becomes 0, 0, 2, 128.
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes += static_cast<char>((v >> shift) & 0xff);
        }
    }
    return bytes;
}

TEST(PictureHeader, TheSizeIsReadAndBoundedBeforeDecoding) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;  // "" for a picture that passes
    };
    // Side and area are bounded separately. 8192 x 2048 and 4096 x 4096 both have 16777216 pixels
    // and pass; 4097 x 4096 has one column more and fails by area, 8193 x 1 by its side alone.
    const Case cases[] = {
        {"the title", PngHeader(640, 480), ""},
        {"a bullet", PngHeader(17, 19), ""},
        {"the side limit", PngHeader(8192, 2048), ""},
        {"the area limit", PngHeader(4096, 4096), ""},
        {"too wide", PngHeader(8193, 1), "a picture of 8193 x 1 pixels, larger than the game takes"},
        {"too large", PngHeader(4097, 4096), "a picture of 4097 x 4096 pixels, larger than the game takes"},
        {"the crasher", PngHeader(23171, 23171),
         "a picture of 23171 x 23171 pixels, larger than the game takes"},
        {"huge", PngHeader(0xffffffffu, 0xffffffffu), "larger than the game takes"},
        {"empty width", PngHeader(0, 10), "a damaged PNG picture (no pixels)"},
        {"another chunk first", PngHeader(10, 10, "IDAT"), "a damaged PNG picture (no header chunk)"},
        {"cut short", PngHeader(10, 10).substr(0, 23), "not a PNG picture"},
        {"a bitmap", "BM" + std::string(40, '\0'), "not a PNG picture"},
        {"nothing", "", "not a PNG picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No picture has a width of -1, so a check that passes without filling in the size is
        // caught.
        int width = -1;
        int height = -1;
        const std::string reason = CheckPictureHeader(reinterpret_cast<const unsigned char*>(c.bytes.data()),
                                                      c.bytes.size(), width, height);
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        // An empty reason is found in any string, so the search above proves nothing for a picture
        // that should pass; here the answer itself must be empty.
        if (std::string(c.reason).empty()) {
            EXPECT_EQ(reason, "");
            // Two bytes are enough, as the passing widths stay below 65536: for 640 the bytes are
            // 2 and 128, and 2 * 256 + 128 is 640.
            EXPECT_EQ(width, static_cast<int>(static_cast<unsigned char>(c.bytes[18])) * 256 +
                                 static_cast<unsigned char>(c.bytes[19]));
        }
    }
}

}  // namespace
