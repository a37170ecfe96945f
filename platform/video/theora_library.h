// The Theora decoder library, opened when the first clip is read rather than at exec: it links a
// drawing stack of its own (cairo, X11, fontconfig) that a run without clips never needs. Its
// functions are looked up once; the header's types and constants are used as they are.
#pragma once

#include <theora/theoradec.h>

#include <string>

namespace platform {

struct TheoraLibrary {
  // The versioned name of the library whose interface theoradec.h describes.
  static constexpr const char* kFileName = "libtheoradec.so.1";

  decltype(&th_info_init) info_init = nullptr;
  decltype(&th_info_clear) info_clear = nullptr;
  decltype(&th_comment_init) comment_init = nullptr;
  decltype(&th_comment_clear) comment_clear = nullptr;
  decltype(&th_decode_headerin) decode_headerin = nullptr;
  decltype(&th_setup_free) setup_free = nullptr;
  decltype(&th_decode_alloc) decode_alloc = nullptr;
  decltype(&th_decode_free) decode_free = nullptr;
  decltype(&th_decode_packetin) decode_packetin = nullptr;
  decltype(&th_decode_ycbcr_out) decode_ycbcr_out = nullptr;

  // The library, opened on the first call; none when it cannot be opened, in which case one
  // warning line says so (once) and `error` tells why on every call.
  static const TheoraLibrary* Get(std::string& error);

  // Tests: the file to open from the next Get on (a missing one stands for a machine without
  // the library). The reset hook goes back to kFileName.
  static void UseFileForTests(std::string file);
};

}  // namespace platform
