// Feeds arbitrary bytes to the stream reader and the save mapping: neither may crash, hang or
// allocate without bound, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/save_data_stream.h"
#include "platform/nrbf/reader.h"
#include "platform/nrbf/writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const platform::nrbf::ReadResult r = platform::nrbf::ReadStream(std::span(data, size));
  if (!r.ok) return 0;
  // Whatever was read must write again, and a save root must map.
  platform::nrbf::WriteStream(r.graph);
  SaveDataObject root;
  std::string error;
  if (FromStreamGraph(r.graph, root, error)) platform::nrbf::WriteStream(ToStreamGraph(root));
  return 0;
}
