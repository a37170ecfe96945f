#include "platform/services/cloud_store_file.h"

#include <system_error>

#include "platform/system/files.h"

namespace platform {

std::filesystem::path CloudStoreFile(const std::filesystem::path& dataFolder) {
  return dataFolder / kCloudStoreFileName;
}

std::unique_ptr<SqliteConnection> OpenCloudStore(const std::filesystem::path& dataFolder, const char* schema,
                                                 std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dataFolder, ec);
  if (ec) {
    error = "cannot create " + dataFolder.string() + ": " + ec.message();
    return nullptr;
  }
  // A named pipe or a device in its place would hold the open or the first read for ever.
  if (const FileStatus kind = Files::Kind(CloudStoreFile(dataFolder)); kind == FileResult::NotRegular) {
    error = kind.reason;
    return nullptr;
  }
  auto connection = SqliteConnection::Open(CloudStoreFile(dataFolder), error);
  if (!connection) return nullptr;
  if (!connection->Exec(schema)) {
    error = connection->LastError();
    return nullptr;
  }
  return connection;
}

}  // namespace platform
