// A text label: UTF-8 text in a colour, size and alignment inside its rectangle, with the colour
// and inline-sprite tags parsed into runs (see rich_text.h). Glyphs are measured and drawn by the
// renderer; inline sprites are loaded from `spriteFolder` + name.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component_types.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/ui_rect.h"

namespace platform {

class Text : public Graphic {
  PLATFORM_COMPONENT(Text)
 public:
  Text() { raycastTarget_ = false; }

  const std::string& text() const { return text_; }
  void SetText(std::string t);

  int fontSize() const { return fontSize_; }
  void SetFontSize(int s) { fontSize_ = s; }
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a) { alignment_ = a; }
  bool bold() const { return bold_; }
  void SetBold(bool b) { bold_ = b; }
  // Break lines at the rectangle's width (else one line per "\n").
  bool wrap() const { return wrap_; }
  void SetWrap(bool w) { wrap_ = w; }
  bool richText() const { return richText_; }
  void SetRichText(bool r) { richText_ = r; runsDirty_ = true; }

  // The parsed runs for the current text and colour.
  const std::vector<TextRun>& runs();

  void FillDraw(UiDraw& draw) override;
  void VisitFields(FieldVisitor& v) override;

  std::string spriteFolder = "Sprites/Inline/";  // where inline sprites are looked up

 private:
  std::string text_;
  int fontSize_ = 36;
  TextAnchor alignment_ = TextAnchor::MiddleCenter;
  bool bold_ = false;
  bool wrap_ = true;
  bool richText_ = true;
  float lineSpacing_ = 1;
  std::vector<TextRun> runs_;
  Color runsColor_;
  bool runsDirty_ = true;
};

}  // namespace platform
