// Layout groups place their active children by sibling index: in a row, in a column or in a
// grid. A size fitter grows its rectangle to the preferred size of its group (scroll contents).
// A canvas is laid out in the GUI phase of a frame in which something under it changed (a size,
// a child added, removed, moved or shown, a component added or switched), where it changed;
// Layout::RebuildNow does it at once for one subtree (after a sibling-index change, before reading the new
// positions). Fields of a group, item or fitter written in code after it was added are not
// seen: call Layout::MarkDirty (or RebuildNow).
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/component_types.h"
#include "platform/core/fields.h"
#include "platform/core/math.h"
#include "platform/ui/ui_rect.h"

namespace platform {

class RectTransform;

// Size hints of one child; a value below 0 means "not set".
class LayoutItem : public Component {
  PLATFORM_COMPONENT(LayoutItem)
 public:
  bool ignoreLayout = false;   // the groups leave this child alone
  float preferredWidth = -1;   // canvas units
  float preferredHeight = -1;
  float flexibleWidth = -1;    // share of the spare room (weights)
  float flexibleHeight = -1;
  void VisitFields(FieldVisitor& v) override;
};

struct LayoutPadding {
  std::int32_t left = 0, right = 0, top = 0, bottom = 0;  // canvas units
  void VisitFields(FieldVisitor& v);
};

class LayoutGroup : public Component {
 public:
  LayoutPadding padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;  // where the block of children sits

  // The size this group wants for its children and padding.
  virtual Vec2 PreferredSize() = 0;
  // Places the children inside this object's rectangle.
  virtual void Arrange() = 0;

  void VisitFields(FieldVisitor& v) override;

 protected:
  // The children that take part, in sibling order.
  std::vector<RectTransform*> LayoutChildren() const;
};

// A row (x) or a column (y).
class LinearLayout : public LayoutGroup {
 public:
  float spacing = 0;               // between neighbours
  bool controlChildWidth = false;  // set the children's widths (else keep them)
  bool controlChildHeight = false;
  bool expandChildWidth = false;   // share the spare room among the children
  bool expandChildHeight = false;

  Vec2 PreferredSize() override;
  void Arrange() override;
  void VisitFields(FieldVisitor& v) override;

 protected:
  explicit LinearLayout(int axis) : axis_(axis) {}
  int axis_;
};

class HorizontalLayout : public LinearLayout {
  PLATFORM_COMPONENT(HorizontalLayout)
 public:
  HorizontalLayout() : LinearLayout(0) {}
};

class VerticalLayout : public LinearLayout {
  PLATFORM_COMPONENT(VerticalLayout)
 public:
  VerticalLayout() : LinearLayout(1) {}
};

class GridLayout : public LayoutGroup {
  PLATFORM_COMPONENT(GridLayout)
 public:
  enum class Corner : int { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis : int { Horizontal, Vertical };
  enum class Constraint : int { Flexible, FixedColumnCount, FixedRowCount };
  static constexpr std::string_view kCornerNames[] = {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"};
  static constexpr std::string_view kAxisNames[] = {"Horizontal", "Vertical"};
  static constexpr std::string_view kConstraintNames[] = {"Flexible", "FixedColumnCount", "FixedRowCount"};
  friend constexpr std::span<const std::string_view> EnumNames(Corner) { return kCornerNames; }
  friend constexpr std::span<const std::string_view> EnumNames(Axis) { return kAxisNames; }
  friend constexpr std::span<const std::string_view> EnumNames(Constraint) { return kConstraintNames; }

  Vec2 cellSize{100, 100};
  Vec2 spacing{};
  Corner startCorner = Corner::UpperLeft;  // where index 0 goes
  Axis startAxis = Axis::Horizontal;       // fill rows first (Horizontal) or columns first
  Constraint constraint = Constraint::Flexible;
  std::int32_t constraintCount = 2;        // columns or rows when fixed

  Vec2 PreferredSize() override;
  void Arrange() override;
  void VisitFields(FieldVisitor& v) override;

 private:
  void CellCounts(int n, int& cols, int& rows) const;
};

class SizeFitter : public Component {
  PLATFORM_COMPONENT(SizeFitter)
 public:
  enum class Fit : int { Unconstrained, PreferredSize };
  static constexpr std::string_view kFitNames[] = {"Unconstrained", "PreferredSize"};
  friend constexpr std::span<const std::string_view> EnumNames(Fit) { return kFitNames; }
  Fit horizontalFit = Fit::Unconstrained;
  Fit verticalFit = Fit::Unconstrained;
  // Applies the fit; returns whether the size changed.
  bool Apply();
  void VisitFields(FieldVisitor& v) override;
};

class Layout {
 public:
  // Fits and arranges every group and fitter in `root`'s active subtree, now.
  static void RebuildNow(RectTransform& root);
  // Lays `root`'s subtree out again where something changed since the last call (the subtree of
  // each changed object, reaching up through parents that hold a group), with the rectangles a
  // whole rebuild gives; then forgets the changes.
  static void RebuildChanged(RectTransform& root);
  // The canvas above `rt` is laid out again in this frame's GUI phase.
  static void MarkDirty(RectTransform& rt);
  // A rectangle's preferred size: its item hints, else its group's, else its current size.
  static Vec2 PreferredSizeOf(RectTransform& rt);
  // Places `child` at `pos` from its parent's left (axis 0) or top (axis 1) edge with `size`.
  static void PlaceOnAxis(RectTransform& child, int axis, float pos, float size);
};

}  // namespace platform
