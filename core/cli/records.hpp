#pragma once
// Client records of the register as JSON Lines (one record per line, as the
// register's backup holds them), read from a file or standard input.
#include <vector>

#include "cli/args.hpp"

namespace hoshido::cli {

// --file PATH, or standard input without it. Blank lines are skipped; a line
// that is not a JSON object is a UsageError naming its number.
std::vector<Json> readClientRecords(const Args& args);

}  // namespace hoshido::cli
