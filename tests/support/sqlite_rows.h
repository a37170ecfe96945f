// Reads a SQLite file as an outside tool would (read-only, its own connection), for the checks
// that a store file holds its rows on its own.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// The text of the first column of every row of `sql`; a failure to open or prepare is a test
// failure (and no rows).
std::vector<std::string> SqliteColumn(const std::filesystem::path& file, const std::string& sql);

}  // namespace testsupport
