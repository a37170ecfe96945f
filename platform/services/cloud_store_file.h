// Where the cloud stand-ins keep their data: one SQLite file in the app data folder, shared by
// the document database, the analytics events and the signed-in user.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/services/sqlite_connection.h"

namespace platform {

inline constexpr const char* kCloudStoreFileName = "cloud_store.sqlite3";

// The file inside `dataFolder`.
std::filesystem::path CloudStoreFile(const std::filesystem::path& dataFolder);

// Opens a connection to the file (creating the folder and the file when missing) and runs the
// given schema statements. None, with `error` filled, on failure.
std::unique_ptr<SqliteConnection> OpenCloudStore(const std::filesystem::path& dataFolder, const char* schema,
                                                 std::string& error);

}  // namespace platform
