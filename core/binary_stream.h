// Reads and writes a whole object as one MS-NRBF stream in the data folder. Failures are logged,
// never thrown: a load yields none, a failed write leaves the old file as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "core/save_data_stream.h"
#include "platform/core/log.h"
#include "platform/nrbf/reader.h"
#include "platform/nrbf/writer.h"
#include "platform/system/files.h"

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
    const platform::FileStatus written = platform::Files::ReplaceAtomically(
        path, std::string_view(reinterpret_cast<const char*>(stream.bytes.data()), stream.bytes.size()));
    if (!written.ok()) {
      platform::Log::Info((written == platform::FileResult::AccessDenied ? "access authority error : " : "Unkown Error : ") +
                          written.reason);
    }
  }

  // Why a load yielded none: the file could not be opened (it may hold a save we may not read,
  // or be no plain file at all), or it was read and is not a stream of a T.
  enum class LoadFailure { None, NotOpened, Malformed };

  // The root of the stream in the file when it is a T; none on any failure ("LoadError: ").
  template <class T>
  static std::unique_ptr<T> Load(const std::string& dataPath, const std::string& fileName, LoadFailure* failure = nullptr) {
    const std::string path = GetFilePath(dataPath, fileName, "");
    auto fail = [&](LoadFailure why, const std::string& text) {
      if (failure) *failure = why;
      platform::Log::Info("LoadError: " + text);
      return nullptr;
    };
    if (failure) *failure = LoadFailure::None;
    std::string bytes;
    const platform::FileStatus file =
        platform::Files::Read(path, bytes, {.maxBytes = MaxFileBytes, .createIfMissing = true});
    if (!file.ok())
      return fail(file == platform::FileResult::TooLarge ? LoadFailure::Malformed : LoadFailure::NotOpened, file.reason);
    const platform::nrbf::ReadResult stream = platform::nrbf::ReadStream(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    if (!stream.ok) return fail(LoadFailure::Malformed, stream.error);
    auto root = std::make_unique<T>();
    std::string error;
    if (!FromStreamGraph(stream.graph, *root, error)) return fail(LoadFailure::Malformed, error);
    return root;
  }
};
