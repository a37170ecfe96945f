/*
 * Checks document addresses by counting slash-separated segments, and words the first failed check
 * as fault text; the collection path is tested before the document id.
 */
#include "platform/services/document_path.h"

#include <fmt/format.h>

namespace platform {

bool IsValidCollectionPath(std::string_view path) {
  int segments = 0;
  for (;;) {
    const auto slash = path.find('/');
    if (path.substr(0, slash).empty()) return false;
    ++segments;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  // Collections and documents alternate, so "users/u1/sessions" counts 3 and passes, while
  // "users/u1" counts 2 and fails.
  return segments % 2 == 1;
}

bool IsValidDocumentId(std::string_view id) { return !id.empty() && id.find('/') == std::string_view::npos; }

std::string DocumentAddressError(std::string_view collectionPath, std::string_view documentId) {
  if (!IsValidCollectionPath(collectionPath)) return fmt::format("invalid collection path \"{}\"", collectionPath);
  if (!IsValidDocumentId(documentId)) return fmt::format("invalid document id \"{}\"", documentId);
  return {};
}

}  // namespace platform
