#pragma once

#include <string>

struct Program;
class HeadlessKit;

// Appends one JSON line describing loop pass `pass` (after its draw pass) to `out`.
void AppendTraceLine(const Program& p, const HeadlessKit& kit, long long pass, std::string& out);
