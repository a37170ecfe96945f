// Writes the seed corpus of the save reader's fuzz target: saves written by our own writer.
#include <cstdio>
#include <string>

#include "core/binary_stream.h"
#include "tests/core/save_dump.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds <folder>\n");
    return 2;
  }
  const std::string dir = argv[1];
  BinaryStream::Save(RichSave(), dir, "rich.dat");
  BinaryStream::Save(SparseSave(), dir, "sparse.dat");
  BinaryStream::Save(SaveDataObject{}, dir, "empty.dat");
  return 0;
}
