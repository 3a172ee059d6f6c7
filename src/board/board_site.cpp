/*
 * Answers a GET path with either the built-in board view or a file read from the site folder. A
 * file path passes two stages: it is decoded and checked as text, then resolved on disk and
 * compared with the resolved root. Only a regular file within the size limit is then read, whole,
 * into memory. Each refusal on the file route gives the same 404, so the answer does not tell a
 * missing file from a refused one.
 */
#include "board/board_site.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "board/board_api.h"
#include "platform/system/text_fields.h"

namespace fs = std::filesystem;

namespace {

// 64 MiB, or 67,108,864 bytes; a file of exactly that size is still served.
constexpr std::uintmax_t kSiteFileLimit = 64u << 20;

// The match is exact, dot and case included: ".HTML" or a name without an extension falls through
// to the octet-stream default.
const char* ContentType(const std::string& extension) {
    struct Type {
        const char* extension;
        const char* type;
    };
    static const Type types[] = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json"},
        {".wasm", "application/wasm"},
        {".png", "image/png"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".txt", "text/plain; charset=utf-8"},
        {".webmanifest", "application/manifest+json"},
        {".mp3", "audio/mpeg"},
        {".ogg", "audio/ogg"},
        {".woff2", "font/woff2"},
        {".ttf", "font/ttf"},
    };
    for (const Type& type : types) {
        if (extension == type.extension) {
            return type.type;
        }
    }
    return "application/octet-stream";
}

// The path's segments, percent-decoded; false for anything that could leave the folder.
bool SafeRelative(const std::string& path, std::string& relative) {
    relative.clear();
    if (path.empty() || path[0] != '/') {
        return false;
    }
    std::string decoded;
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '%') {
            // An escape cut short by the end of the path gets -1 and is refused; "%2e" gives 2 *
            // 16 + 14 = 46, a dot.
            const int high = i + 1 < path.size() ? HexDigitValue(path[i + 1]) : -1;
            const int low = i + 2 < path.size() ? HexDigitValue(path[i + 2]) : -1;
            if (high < 0 || low < 0) {
                return false;
            }
            decoded += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            decoded += path[i];
        }
    }
    // Splitting comes after decoding, so "%2F" separates segments and "%2e%2e" is seen as "..".
    // Empty segments are dropped: "/a//b" becomes "a/b".
    size_t at = 1;
    while (at <= decoded.size()) {
        size_t next = decoded.find('/', at);
        if (next == std::string::npos) {
            next = decoded.size();
        }
        const std::string segment = decoded.substr(at, next - at);
        if (!segment.empty()) {
            // The leading-dot test covers ".", ".." and hidden names at once.
            if (segment[0] == '.' || segment.find('\\') != std::string::npos ||
                segment.find('\0') != std::string::npos || segment.find(':') != std::string::npos) {
                return false;
            }
            relative += (relative.empty() ? "" : "/") + segment;
        }
        at = next + 1;
    }
    // "/" becomes "index.html" and "/docs/" becomes "docs/index.html", but "/docs" stays as it is
    // and later fails the regular-file test.
    if (relative.empty() || decoded.back() == '/') {
        relative += (relative.empty() ? "" : "/") + std::string("index.html");
    }
    return true;
}

}  // namespace

BoardResponse SiteResponse(const std::string& siteDir, const std::string& path) {
    // Tested before siteDir, so the view is served even without a site folder.
    if (path == "/board" || path == "/board.html") {
        BoardResponse response;
        response.contentType = "text/html; charset=utf-8";
        response.body = BoardViewPage();
        // The view keeps its script and style inline, which 'self' alone would block.
        response.headers.emplace_back("Content-Security-Policy",
                                      "default-src 'self'; script-src 'unsafe-inline' 'self'; style-src "
                                      "'unsafe-inline' 'self'");
        return response;
    }
    std::string relative;
    if (siteDir.empty() || !SafeRelative(path, relative)) {
        return ErrorResponse(404, "no such file");
    }
    std::error_code ec;
    const fs::path root = fs::canonical(siteDir, ec);
    if (ec) {
        return ErrorResponse(404, "no such file");
    }
    const fs::path file = fs::canonical(root / relative, ec);
    if (ec || !fs::is_regular_file(file, ec)) {
        return ErrorResponse(404, "no such file");
    }
    // A link inside the folder that points out of it is not followed.
    const std::string rootText = root.string() + "/";
    // The slash ending rootText matters: without it "/srv/site-old/x" would pass for a file under
    // "/srv/site".
    if (file.string().compare(0, rootText.size(), rootText) != 0) {
        return ErrorResponse(404, "no such file");
    }
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec || size > kSiteFileLimit) {
        return ErrorResponse(404, "no such file");
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Tests the input stream, not `bytes`: inserting an empty file sets the fail bit on `bytes`
    // only, so an empty file is served with an empty body.
    if (!in) {
        return ErrorResponse(404, "no such file");
    }
    BoardResponse response;
    response.contentType = ContentType(file.extension().string());
    response.body = bytes.str();
    return response;
}
