// Reads and writes a whole object as one MS-NRBF stream in the data folder. Failures are logged,
// never thrown: a load yields none, a failed write leaves the old file as it was.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "core/save_data_stream.h"
#include "platform/core/log.h"
#include "platform/nrbf/reader.h"
#include "platform/nrbf/writer.h"
#include "platform/system/file_io.h"

class BinaryStream {
 public:
  // A stream larger than this is not a save of ours; it is refused before it is read.
  static constexpr std::size_t MaxFileBytes = 16u << 20;

  // "{0}/{1}{2}" of the folder, the name and the extension.
  static std::string GetFilePath(const std::string& dataPath, const std::string& fileName, const std::string& extention) {
    return dataPath + "/" + fileName + extention;
  }

  // Writes target to the file, replacing it whole (never a half-written file, even on a crash).
  template <class T>
  static void Save(const T& target, const std::string& dataPath, const std::string& fileName) {
    const std::string path = GetFilePath(dataPath, fileName, "");
    const platform::nrbf::WriteResult stream = platform::nrbf::WriteStream(ToStreamGraph(target));
    if (!stream.ok) {
      platform::Log::Info("Unkown Error : " + stream.error);
      return;
    }
    const platform::FileWriteResult written = platform::ReplaceFileAtomically(path, stream.bytes);
    if (!written.ok) {
      platform::Log::Info((written.accessDenied ? "access authority error : " : "Unkown Error : ") + written.error);
    }
  }

  // The root of the stream in the file when it is a T; none on any failure ("LoadError: ").
  template <class T>
  static std::unique_ptr<T> Load(const std::string& dataPath, const std::string& fileName) {
    const std::string path = GetFilePath(dataPath, fileName, "");
    const platform::FileReadResult file = platform::ReadWholeFile(path, MaxFileBytes, /*createIfMissing=*/true);
    if (!file.ok) {
      platform::Log::Info("LoadError: " + file.error);
      return nullptr;
    }
    const platform::nrbf::ReadResult stream = platform::nrbf::ReadStream(file.bytes);
    if (!stream.ok) {
      platform::Log::Info("LoadError: " + stream.error);
      return nullptr;
    }
    auto root = std::make_unique<T>();
    std::string error;
    if (!FromStreamGraph(stream.graph, *root, error)) {
      platform::Log::Info("LoadError: " + error);
      return nullptr;
    }
    return root;
  }
};
