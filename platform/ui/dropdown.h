// A dropdown: a list of rows with one selected. Its caption text shows the selected row; a click
// opens a list of the rows over the canvas, and picking one selects it and raises the change
// event. A change listener may clear and rebuild the rows inside its own call.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/sprite.h"
#include "platform/core/component_types.h"
#include "platform/core/event.h"
#include "platform/core/fields.h"
#include "platform/core/handle.h"
#include "platform/ui/button.h"

namespace platform {

class Text;
class Object;

struct DropdownRow {
  std::string text;
  std::shared_ptr<Sprite> image;  // optional
  void VisitFields(FieldVisitor& v);
};

class Dropdown : public Component, public Clickable {
  PLATFORM_COMPONENT(Dropdown)
 public:
  Handle<Text> captionText;       // shows the selected row's text
  float rowHeight = 90;           // canvas units per row in the open list
  std::int32_t listFontSize = 40;

  const std::vector<DropdownRow>& rows() const { return rows_; }
  void ClearRows();
  void AddRows(const std::vector<std::string>& texts);
  void AddRows(const std::vector<DropdownRow>& rows);

  std::int32_t value() const { return value_; }
  // Selects and raises the change event when the value changes (clamped to the rows).
  void SetValue(std::int32_t index);
  // Selects without raising the event.
  void SetValueWithoutNotify(std::int32_t index);
  // The caption shows the selected row again (after the rows changed).
  void RefreshShownValue();

  Event<std::int32_t>& valueChanged() { return valueChanged_; }

  bool interactable = true;

  // --- the open list
  void Show();
  void Hide();
  bool IsExpanded() const { return static_cast<bool>(list_); }
  // The row buttons of the open list, in row order (for tests and the renderer).
  Object* listObject() const { return list_.get(); }

  bool IsClickable() const override { return interactable && isActiveAndEnabled(); }
  void OnClick() override { IsExpanded() ? Hide() : Show(); }
  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnDisable() override { Hide(); }

 private:
  void Pick(std::int32_t index);
  std::int32_t Clamp(std::int32_t index) const;

  std::vector<DropdownRow> rows_;
  std::int32_t value_ = 0;
  Event<std::int32_t> valueChanged_;
  Handle<Object> list_;
  Handle<Object> blocker_;
};

}  // namespace platform
