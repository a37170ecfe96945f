/*
 * Makes a uniquely named temp folder from a prefix; on failure path_ stays empty, and the
 * destructor then removes nothing.
 */
#include "tests/support/temp_folder.h"

#include <stdlib.h>

#include <system_error>

namespace testsupport {

TempFolder::TempFolder(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
  if (::mkdtemp(pattern.data())) path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace testsupport
