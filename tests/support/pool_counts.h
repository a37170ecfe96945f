// What the pool's summary of a template says about the copies still out.
#pragma once

#include <charconv>
#include <string>
#include <string_view>

#include "fx/object_pool_controller.h"

namespace testsupport {

// Copies of the template handed out and not given back ("checkedOut=" of its summary), or -1
// when the pool has no summary for it.
inline int CheckedOut(const ObjectPoolController::TemplateRef& prefab) {
  const std::string summary = ObjectPoolController::GetStatsSummary(prefab);
  constexpr std::string_view kField = "checkedOut=";
  const std::size_t at = summary.find(kField);
  if (at == std::string::npos) return -1;
  int n = -1;
  const char* first = summary.data() + at + kField.size();
  std::from_chars(first, summary.data() + summary.size(), n);
  return n;
}

}  // namespace testsupport
