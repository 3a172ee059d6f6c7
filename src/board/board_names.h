#pragma once

// Players' names: 1 to 16 characters once normalised to NFC, printable, with no control,
// format (bidirectional and the like), separator-line or unassigned characters and no
// white space at either end.

#include <string>

// Checks `name` (UTF-8) and gives its NFC form in `normal`; false with the reason in `error`.
bool CheckPlayerName(const std::string& name, std::string& normal, std::string& error);
