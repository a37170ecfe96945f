// How a start-up benchmark learns that the first frame has ended without watching the process
// exit: it opens a pipe, names its writing end in LINKBATTLE_FIRST_FRAME_FD, and one byte
// arrives on it when the first frame is done. Without the variable nothing happens.
#pragma once

inline constexpr const char* kFirstFrameFdVariable = "LINKBATTLE_FIRST_FRAME_FD";

// Writes the byte and closes the descriptor (once; later calls do nothing).
void TellFirstFrameEnded();
