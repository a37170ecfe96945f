/*
 * Writes one byte to the descriptor named in the environment and closes it, at most once per
 * process.
 */
#include "app/first_frame_notice.h"

#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <cstring>

void TellFirstFrameEnded() {
  static bool told = false;
  if (told) return;
  told = true;
  const char* text = std::getenv(kFirstFrameFdVariable);
  if (!text) return;
  int fd = -1;
  const auto [end, ec] = std::from_chars(text, text + std::strlen(text), fd);
  // "7x" parses as 7 but stops at the x, so it is refused.
  if (ec != std::errc() || *end != '\0' || fd <= 2) return;  // never a standard stream
  const char byte = 1;
  (void)!::write(fd, &byte, 1);
  ::close(fd);
}
