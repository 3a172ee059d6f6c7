#pragma once

#include <string>

// The spawn schedule as CSV: a header naming the fields of a row in their order,
// then one line per row, all 999 of them.
std::string ScheduleCsv();
