#include "platform/services/cloud_store_file.h"

#include <system_error>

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
  auto connection = SqliteConnection::Open(CloudStoreFile(dataFolder), error);
  if (!connection) return nullptr;
  if (!connection->Exec(schema)) {
    error = connection->LastError();
    return nullptr;
  }
  return connection;
}

}  // namespace platform
