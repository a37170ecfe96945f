/*
 * Parses a label's text into runs on demand, keeps them until the text, colour or rich-text switch
 * changes, and copies them with the label's style into a draw record.
 */
#include "platform/ui/text.h"

#include "platform/assets/resources.h"
#include "platform/ui/ui_draw.h"

namespace platform {

void Text::SetText(std::string t) {
  if (t == text_) return;
  text_ = std::move(t);
  runsDirty_ = true;
}

const std::vector<TextRun>& Text::runs() {
  // Runs carry their colour from the parse, so a new colour needs a new parse even when the text
  // is the same.
  if (runsDirty_ || !(runsColor_ == color_)) {
    runs_ = ParseRichText(text_, color_, richText_);
    runsColor_ = color_;
    runsDirty_ = false;
  }
  return runs_;
}

void Text::FillDraw(UiDraw& draw) {
  draw.kind = UiDraw::Kind::Text;
  draw.color = color_;
  draw.runs = runs();
  for (std::size_t i = 0; i < draw.runs.size(); ++i)
    if (draw.runs[i].kind == TextRun::Kind::Sprite) {
      // Sized to all runs so indices match: text, sprite, text gives null, sprite, null.
      draw.runSprites.resize(draw.runs.size());
      draw.runSprites[i] = Resources::Load<Sprite>(spriteFolder + draw.runs[i].text);
    }
  draw.alignment = alignment_;
  draw.bold = bold_;
  draw.wrap = wrap_;
  draw.lineSpacing = lineSpacing_;
  draw.fontSize = static_cast<float>(fontSize_);
}

void Text::VisitFields(FieldVisitor& v) {
  Graphic::VisitFields(v);
  v.Field("text", text_);
  v.Field("fontSize", fontSize_);
  v.Field("alignment", alignment_);
  v.Field("bold", bold_);
  v.Field("wrap", wrap_);
  v.Field("richText", richText_);
  v.Field("lineSpacing", lineSpacing_);
  v.Field("spriteFolder", spriteFolder);
  // The visitor may write the text or rich-text switch directly, bypassing the setters.
  runsDirty_ = true;
}

}  // namespace platform
