#pragma once

// What the board serves besides its API: the board view (/board, a page of its own that
// lists the tables and opens each run in the game's page beside it) and, with --site
// DIR, the files under DIR (the game's web page). A path that would leave DIR (a ".."
// or hidden segment, a back slash, a NUL, a link pointing out) is not served.

#include <string>

struct BoardResponse;

// The board view's page.
const std::string& BoardViewPage();

// The answer to GET `path` (already split from its query).
BoardResponse SiteResponse(const std::string& siteDir, const std::string& path);
