// Checks on document addresses: a collection path has an odd number of non-empty "/"-separated
// segments ("users", "users/{uid}/sessions"); a document id is non-empty and holds no "/".
#pragma once

#include <string>
#include <string_view>

namespace platform {

bool IsValidCollectionPath(std::string_view path);
bool IsValidDocumentId(std::string_view id);

// Empty when both are acceptable, otherwise the reason (for a faulted write).
std::string DocumentAddressError(std::string_view collectionPath, std::string_view documentId);

}  // namespace platform
