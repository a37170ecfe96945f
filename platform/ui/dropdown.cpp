/*
 * Keeps a list of rows with one selected index, and builds the open list as temporary UI objects
 * under the root canvas. Show creates a blocker and a list with one button per row; a row's button
 * goes through Pick, which closes the list and then selects. The two handles to those objects are
 * the open state, so Hide empties them. Each opening builds the list anew from the current rows.
 */
#include "platform/ui/dropdown.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace platform {

void DropdownRow::VisitFields(FieldVisitor& v) {
  v.Field("text", text);
  v.Field("image", image);
}

std::int32_t Dropdown::Clamp(std::int32_t index) const {
  // Without rows the upper bound would be -1, below the lower one, which std::clamp does not
  // allow. With three rows, 7 becomes 2 and -1 becomes 0.
  if (rows_.empty()) return 0;
  return std::clamp<std::int32_t>(index, 0, static_cast<std::int32_t>(rows_.size()) - 1);
}

// Raises no event and leaves the caption as it was until AddRows or RefreshShownValue runs.
void Dropdown::ClearRows() {
  rows_.clear();
  value_ = 0;
}

void Dropdown::AddRows(const std::vector<std::string>& texts) {
  for (auto& t : texts) rows_.push_back({t, nullptr});
  RefreshShownValue();
}

void Dropdown::AddRows(const std::vector<DropdownRow>& rows) {
  rows_.insert(rows_.end(), rows.begin(), rows.end());
  RefreshShownValue();
}

void Dropdown::SetValue(std::int32_t index) {
  index = Clamp(index);
  // Compared after clamping: with three rows and the last selected, SetValue(9) raises nothing.
  if (index == value_) return;
  value_ = index;
  RefreshShownValue();
  // Raised last, so a listener sees the new value and caption and may rebuild the rows.
  valueChanged_.Raise(index);
}

void Dropdown::SetValueWithoutNotify(std::int32_t index) {
  value_ = Clamp(index);
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  Text* caption = captionText.get();
  if (!caption) return;
  // The range check covers an empty list, where value_ is 0, and a value set through VisitFields,
  // which is not clamped.
  caption->SetText(value_ >= 0 && value_ < static_cast<std::int32_t>(rows_.size()) ? rows_[value_].text : "");
}

void Dropdown::Pick(std::int32_t index) {
  // Close first: the change listener may rebuild the rows (and reopen nothing).
  Hide();
  SetValue(index);
}

void Dropdown::Show() {
  if (IsExpanded() || !IsClickable()) return;
  auto* self = object()->GetComponent<RectTransform>();
  Canvas* canvas = nullptr;
  // Climbs past nested canvases to the root one, whose units and drawing order the list uses.
  for (Object* o = object(); o; o = o->parent())
    if (auto* c = o->GetComponent<Canvas>(); c && c->isRootCanvas()) canvas = c;
  if (!self || !canvas) return;
  Object* root = canvas->object();
  auto* rootRect = root->GetComponent<RectTransform>();

  // A clear full-canvas blocker under the list: a click beside the list closes it.
  Object* blocker = CreateUiObject("Dropdown Blocker", root);
  auto* brt = blocker->GetComponent<RectTransform>();
  brt->SetAnchors({0, 0}, {1, 1});
  brt->SetSizeDelta({0, 0});
  brt->SetAnchoredPosition({0, 0});
  blocker->AddComponent<Image>()->SetColor(Color::Clear());
  blocker->AddComponent<Button>()->AddListener(Delegate<>::Guarded(this, [this] { Hide(); }));
  blocker_.Reset(blocker);

  // The list hangs below the dropdown, as wide as it, in root canvas units.
  UiRect own = self->ScreenRect();
  float s = canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1;
  // The dropdown's bottom-left corner in pixels becomes the list's top-left corner in root units.
  Vec2 topLeft = rootRect->ScreenToLocal({own.x, own.y});
  // A dropdown 540 pixels wide at scale 1.5 gives a list 360 units wide.
  float width = own.width / s;
  float height = rowHeight * static_cast<float>(rows_.size());
  Object* list = CreateUiObject("Dropdown List", root);
  auto* lrt = list->GetComponent<RectTransform>();
  // Fit puts the root's pivot at its centre, so centred anchors measure from the same origin as
  // the local point above.
  lrt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  lrt->SetPivot({0, 1});
  lrt->SetSizeDelta({width, height});
  lrt->SetAnchoredPosition(topLeft);
  list->AddComponent<Image>()->SetColor({0.95f, 0.95f, 0.95f, 1});
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    Object* row = CreateUiObject("Item " + std::to_string(i) + ": " + rows_[i].text, list);
    auto* rrt = row->GetComponent<RectTransform>();
    rrt->SetAnchors({0, 1}, {1, 1});
    rrt->SetPivot({0.5f, 1});
    rrt->SetSizeDelta({0, rowHeight});
    // Rows stack downward from the list's top edge: at 90 units each, row 2 starts at -180.
    rrt->SetAnchoredPosition({0, -rowHeight * static_cast<float>(i)});
    auto* bg = row->AddComponent<Image>();
    bg->SetColor(static_cast<std::int32_t>(i) == value_ ? Color{0.8f, 0.85f, 1, 1} : Color{1, 1, 1, 1});
    // Captured by value, so each button keeps its own row number after the loop moves on.
    auto index = static_cast<std::int32_t>(i);
    row->AddComponent<Button>()->AddListener(Delegate<>::Guarded(this, [this, index] { Pick(index); }));
    Object* label = CreateUiObject("Item Label", row);
    auto* trt = label->GetComponent<RectTransform>();
    trt->SetAnchors({0, 0}, {1, 1});
    // With stretched anchors the size is relative to the row, so the label is 20 units narrower.
    trt->SetSizeDelta({-20, 0});
    trt->SetAnchoredPosition({0, 0});
    auto* t = label->AddComponent<Text>();
    t->SetText(rows_[i].text);
    t->SetFontSize(listFontSize);
    t->SetColor(Color::Black());
    t->SetAlignment(TextAnchor::MiddleLeft);
  }
  list_.Reset(list);
}

void Dropdown::Hide() {
  if (Object* l = list_.get()) Object::Destroy(l);
  if (Object* b = blocker_.get()) Object::Destroy(b);
  // Gone from the pointer's view at once, though destroyed at the end of the frame.
  if (Object* l = list_.get()) l->SetActive(false);
  if (Object* b = blocker_.get()) b->SetActive(false);
  // With the handle empty, IsExpanded is false at once and Show can open a new list in the same
  // frame.
  list_.Reset();
  blocker_.Reset();
}

void Dropdown::VisitFields(FieldVisitor& v) {
  v.Field("captionText", captionText);
  v.Field("rows", rows_);
  v.Field("value", value_);
  v.Field("rowHeight", rowHeight);
  v.Field("listFontSize", listFontSize);
  v.Field("interactable", interactable);
}

}  // namespace platform
