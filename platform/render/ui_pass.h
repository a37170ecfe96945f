// The UI canvases and the immediate-mode GUI as draw items (screen pixels, origin top-left).
#pragma once

#include "platform/render/draw_list.h"

namespace platform {

struct UiDraw;
struct GuiCommand;

// Appends the visible graphics of every canvas, in their drawing order.
void AppendCanvasItems(DrawList& out);
// Appends the commands of the last GUI pass.
void AppendGuiItems(DrawList& out);

}  // namespace platform
