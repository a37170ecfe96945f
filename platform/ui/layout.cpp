/*
 * Sizes objects from their preferred sizes and places the children of layout groups.
 * RebuildChanged finds the changed objects under a root, climbs from each to the highest object
 * the change can affect and passes that to Rebuild, while RebuildNow goes there directly. Rebuild
 * alternates a fitting pass from the bottom up with an arranging pass from the top down. Groups
 * and fitters measure through Layout::PreferredSizeOf, which asks an object's own group and so
 * recurses through nested groups; groups write positions through Layout::PlaceOnAxis. The change
 * marks on the transforms link one frame to the next: RebuildChanged reads them and clears them
 * last.
 */
#include "platform/ui/layout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

namespace platform {

namespace {

// Axis 0 is x and 1 is y throughout, so 1 - axis is the other one.
float Axis(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }

float PreferredOnAxis(RectTransform& rt, int axis) { return Axis(Layout::PreferredSizeOf(rt), axis); }

float FlexibleOnAxis(RectTransform& rt, int axis) {
  if (auto* item = rt.object()->GetComponent<LayoutItem>(); item && item->enabled())
    return axis == 0 ? item->flexibleWidth : item->flexibleHeight;
  // Stands for no enabled item; the caller gives weight only to values above zero.
  return -1;
}

// Both passes start at an object active in the hierarchy, so below it activeSelf decides.
void FitPass(Object* o, bool& changed) {
  // Children first: a fitter higher up may measure their rects, which must have their fitted size
  // by then.
  for (auto& c : o->children())
    if (c->activeSelf()) FitPass(c.get(), changed);
  if (auto* f = o->GetComponent<SizeFitter>(); f && f->enabled()) changed |= f->Apply();
}

void ArrangePass(Object* o) {
  // Parents first: a group sets its children's rects, and a child's own group then divides the
  // rect it was just given.
  for (auto& c : o->components())
    if (auto* g = As<LayoutGroup>(c.get()); g && !c->IsBeingDestroyed() && g->enabled()) g->Arrange();
  for (auto& c : o->children())
    if (c->activeSelf()) ArrangePass(c.get());
}

void Rebuild(Object* o) {
  if (!o->activeInHierarchy()) return;
  // Arranging can change the rects that fitters measure, so fitting is tried again afterwards. The
  // first round arranges even if no fitter changed anything; later a quiet fitting pass ends the
  // loop, and the limit of three stops sizes that keep changing each other.
  for (int pass = 0; pass < 3; ++pass) {
    bool changed = false;
    FitPass(o, changed);
    if (pass > 0 && !changed) break;
    ArrangePass(o);
  }
}

bool HasGroup(const Object* o) {
  // A disabled group counts too, which at worst makes the rebuilt part larger than needed.
  for (auto& c : o->components())
    if (As<LayoutGroup>(c.get())) return true;
  return false;
}

// The highest object, up to `top`, whose layout a change of `o` can move: a group sizes and
// places its children from their preferred sizes, which hold their own groups' children, so a
// change reaches up through every parent that holds a group.
Object* LayoutRootOf(Object* o, const Object* top) {
  while (o != top && o->parent() && HasGroup(o->parent())) o = o->parent();
  // For a changed text in a row group inside a list group the climb goes text, row, list. It stops
  // at a parent without a group, because such a parent's preferred size does not come from its
  // children.
  return o;
}

// The layout roots of every object that changed under `o`. Below a changed object nothing more
// is needed: its root's subtree holds it.
void CollectChanged(Object* o, const Object* top, std::vector<Object*>& roots) {
  const Transform& t = o->transform();
  // Skips a whole branch in which nothing changed.
  if (!t.subtreeChanged()) return;
  if (t.changedHere()) {
    // Several changed siblings can push the same root; RebuildChanged sorts out the repeats.
    roots.push_back(LayoutRootOf(o, top));
    return;
  }
  for (auto& c : o->children()) CollectChanged(c.get(), top, roots);
}

}  // namespace

void LayoutItem::VisitFields(FieldVisitor& v) {
  v.Field("ignoreLayout", ignoreLayout);
  v.Field("preferredWidth", preferredWidth);
  v.Field("preferredHeight", preferredHeight);
  v.Field("flexibleWidth", flexibleWidth);
  v.Field("flexibleHeight", flexibleHeight);
}

void LayoutPadding::VisitFields(FieldVisitor& v) {
  v.Field("left", left);
  v.Field("right", right);
  v.Field("top", top);
  v.Field("bottom", bottom);
}

void LayoutGroup::VisitFields(FieldVisitor& v) {
  v.Field("padding", padding);
  v.Field("childAlignment", childAlignment);
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  for (auto& c : object()->children()) {
    // A child left out here takes neither a slot nor spacing and keeps the rect it has. The rest
    // stay in sibling order, which is the layout order.
    if (!c->activeSelf() || c->IsBeingDestroyed()) continue;
    auto* rt = c->GetComponent<RectTransform>();
    if (!rt) continue;
    if (auto* item = c->GetComponent<LayoutItem>(); item && item->enabled() && item->ignoreLayout) continue;
    out.push_back(rt);
  }
  return out;
}

// ------------------------------------------------------------------------------- linear

Vec2 LinearLayout::PreferredSize() {
  // Sizes add up along the main axis and the largest counts across it: a row of 100 by 40 and 60
  // by 50 with spacing 10 and no padding prefers 170 by 50.
  auto kids = LayoutChildren();
  float main = 0, cross = 0;
  for (auto* k : kids) {
    main += PreferredOnAxis(*k, axis_);
    cross = std::max(cross, PreferredOnAxis(*k, 1 - axis_));
  }
  if (kids.size() > 1) main += spacing * static_cast<float>(kids.size() - 1);
  float padMain = axis_ == 0 ? float(padding.left + padding.right) : float(padding.top + padding.bottom);
  float padCross = axis_ == 0 ? float(padding.top + padding.bottom) : float(padding.left + padding.right);
  main += padMain;
  cross += padCross;
  return axis_ == 0 ? Vec2{main, cross} : Vec2{cross, main};
}

void LinearLayout::Arrange() {
  auto* self = object()->GetComponent<RectTransform>();
  if (!self) return;
  auto kids = LayoutChildren();
  if (kids.empty()) return;
  UiRect r = self->rect();
  int cross = 1 - axis_;
  // Positions are measured from the left or the top edge, as PlaceOnAxis expects.
  float startMain = axis_ == 0 ? float(padding.left) : float(padding.top);
  float padMain = axis_ == 0 ? float(padding.left + padding.right) : float(padding.top + padding.bottom);
  float startCross = cross == 0 ? float(padding.left) : float(padding.top);
  float padCross = cross == 0 ? float(padding.left + padding.right) : float(padding.top + padding.bottom);
  float availMain = Axis(r.size(), axis_) - padMain;
  float availCross = Axis(r.size(), cross) - padCross;
  bool controlMain = axis_ == 0 ? controlChildWidth : controlChildHeight;
  bool controlCross = cross == 0 ? controlChildWidth : controlChildHeight;
  bool expandMain = axis_ == 0 ? expandChildWidth : expandChildHeight;
  bool expandCross = cross == 0 ? expandChildWidth : expandChildHeight;
  float alignMain = axis_ == 0 ? AnchorFractionX(childAlignment) : AnchorFractionFromTop(childAlignment);
  float alignCross = cross == 0 ? AnchorFractionX(childAlignment) : AnchorFractionFromTop(childAlignment);

  std::vector<float> base(kids.size()), weight(kids.size());
  // The list is not empty here, so the unsigned size() - 1 cannot wrap.
  float total = spacing * static_cast<float>(kids.size() - 1), weights = 0;
  for (std::size_t i = 0; i < kids.size(); ++i) {
    base[i] = controlMain ? PreferredOnAxis(*kids[i], axis_) : Axis(kids[i]->rect().size(), axis_);
    float flex = FlexibleOnAxis(*kids[i], axis_);
    // A positive flexible size is the weight itself; otherwise expanding gives each child 1, so
    // such children share evenly.
    weight[i] = flex > 0 ? flex : (expandMain ? 1.f : 0.f);
    total += base[i];
    weights += weight[i];
  }
  float spare = availMain - total;
  float pos = startMain;
  // When no child takes the spare room, the whole block shifts instead: 140 spare at a fraction of
  // 0.5 moves it by 70. With too little room nothing shrinks and the children run past the end.
  if (spare > 0 && weights <= 0) pos += spare * alignMain;
  for (std::size_t i = 0; i < kids.size(); ++i) {
    float slot = base[i];
    // With 400 available, spacing 10, base sizes 100 and 150 and weights 1 and 3, the spare 140
    // splits into 35 and 105. The slots are 135 and 255, and the second starts 145 after the first
    // and ends exactly at 400.
    if (spare > 0 && weights > 0) slot += spare * weight[i] / weights;
    float size = controlMain ? slot : base[i];
    // A child whose size is not controlled keeps it and is aligned within its slot: 100 in a slot
    // of 135 at 0.5 moves in by 17.5. A controlled child fills the slot, so its offset is zero.
    Layout::PlaceOnAxis(*kids[i], axis_, pos + (slot - size) * alignMain, size);
    pos += slot + spacing;

    // Across the axis a controlled child fills the room or takes its preferred size, capped to the
    // room; an uncontrolled one keeps its size even if it overflows.
    float cs = controlCross ? (expandCross ? availCross : std::min(PreferredOnAxis(*kids[i], cross), availCross))
                            : Axis(kids[i]->rect().size(), cross);
    Layout::PlaceOnAxis(*kids[i], cross, startCross + (availCross - cs) * alignCross, cs);
  }
}

void LinearLayout::VisitFields(FieldVisitor& v) {
  LayoutGroup::VisitFields(v);
  v.Field("spacing", spacing);
  v.Field("controlChildWidth", controlChildWidth);
  v.Field("controlChildHeight", controlChildHeight);
  v.Field("expandChildWidth", expandChildWidth);
  v.Field("expandChildHeight", expandChildHeight);
}

// --------------------------------------------------------------------------------- grid

void GridLayout::CellCounts(int n, int& cols, int& rows) const {
  // Counts below 1 become 1, which keeps the divisions below from dividing by zero.
  int count = std::max<std::int32_t>(1, constraintCount);
  if (constraint == Constraint::FixedColumnCount) {
    cols = count;
    // Rounds up: 7 children in 3 columns need 3 rows.
    rows = (n + cols - 1) / cols;
  } else if (constraint == Constraint::FixedRowCount) {
    rows = count;
    cols = (n + rows - 1) / rows;
  } else {
    auto* self = object()->GetComponent<RectTransform>();
    UiRect r = self ? self->rect() : UiRect{};
    if (startAxis == Axis::Horizontal) {
      // One extra gap is added because k cells have only k - 1 gaps. A width of 320 with cells of
      // 100 and spacing 10 gives 330 / 110 = 3 columns. The small addend below keeps rounding
      // error from losing a column that fits exactly, and a rect that is too narrow still gets
      // one.
      float w = r.width - float(padding.left + padding.right) + spacing.x;
      cols = std::max(1, static_cast<int>(std::floor((w + 0.001f) / (cellSize.x + spacing.x))));
      rows = (n + cols - 1) / cols;
    } else {
      float h = r.height - float(padding.top + padding.bottom) + spacing.y;
      rows = std::max(1, static_cast<int>(std::floor((h + 0.001f) / (cellSize.y + spacing.y))));
      cols = (n + rows - 1) / rows;
    }
  }
  cols = std::max(cols, 1);
  rows = std::max(rows, 1);
}

Vec2 GridLayout::PreferredSize() {
  int n = static_cast<int>(LayoutChildren().size());
  int cols = 1, rows = 1;
  // Without a fixed count this depends on the current rect, so the preferred height can change
  // once the width is set. An empty grid is counted as one child to get its columns, then loses
  // its rows.
  CellCounts(std::max(n, 1), cols, rows);
  if (n == 0) rows = 0;
  auto span = [](int k, float cell, float gap) { return k > 0 ? float(k) * cell + float(k - 1) * gap : 0.f; };
  return {float(padding.left + padding.right) + span(cols, cellSize.x, spacing.x),
          float(padding.top + padding.bottom) + span(rows, cellSize.y, spacing.y)};
}

void GridLayout::Arrange() {
  auto* self = object()->GetComponent<RectTransform>();
  if (!self) return;
  auto kids = LayoutChildren();
  int n = static_cast<int>(kids.size());
  if (n == 0) return;
  int cols = 1, rows = 1;
  CellCounts(n, cols, rows);
  // Along the start axis only cells in use count, so 2 children in a grid of 3 columns are aligned
  // as a block 2 wide.
  int usedCols = startAxis == Axis::Horizontal ? std::min(cols, n) : cols;
  int usedRows = startAxis == Axis::Horizontal ? rows : std::min(rows, n);
  UiRect r = self->rect();
  float blockW = float(usedCols) * cellSize.x + float(usedCols - 1) * spacing.x;
  float blockH = float(usedRows) * cellSize.y + float(usedRows - 1) * spacing.y;
  float availW = r.width - float(padding.left + padding.right);
  float availH = r.height - float(padding.top + padding.bottom);
  // If the block is larger than the room the difference is negative, and at a fraction of 0.5 it
  // spills over both sides equally.
  float x0 = float(padding.left) + (availW - blockW) * AnchorFractionX(childAlignment);
  float y0 = float(padding.top) + (availH - blockH) * AnchorFractionFromTop(childAlignment);
  bool flipX = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  bool flipY = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
  for (int i = 0; i < n; ++i) {
    // Child 1 goes to column 1, row 0 when rows fill first with 3 columns, but to column 0, row 1
    // when columns fill first with 2 rows.
    int col = startAxis == Axis::Horizontal ? i % cols : i / rows;
    int row = startAxis == Axis::Horizontal ? i / cols : i % rows;
    // Mirrors inside the used block, so the block stays where it is and only the order turns: of 3
    // columns, 0 becomes 2.
    if (flipX) col = usedCols - 1 - col;
    if (flipY) row = usedRows - 1 - row;
    Layout::PlaceOnAxis(*kids[i], 0, x0 + float(col) * (cellSize.x + spacing.x), cellSize.x);
    Layout::PlaceOnAxis(*kids[i], 1, y0 + float(row) * (cellSize.y + spacing.y), cellSize.y);
  }
}

void GridLayout::VisitFields(FieldVisitor& v) {
  LayoutGroup::VisitFields(v);
  v.Field("cellSize", cellSize);
  v.Field("spacing", spacing);
  v.Field("startCorner", startCorner);
  v.Field("startAxis", startAxis);
  v.Field("constraint", constraint);
  v.Field("constraintCount", constraintCount);
}

// -------------------------------------------------------------------------------- fitter

bool SizeFitter::Apply() {
  auto* rt = object()->GetComponent<RectTransform>();
  if (!rt) return false;
  Vec2 before = rt->rect().size();
  Vec2 want = Layout::PreferredSizeOf(*rt);
  if (horizontalFit == Fit::PreferredSize && want.x != before.x) rt->SetSizeWithCurrentAnchors(0, want.x);
  if (verticalFit == Fit::PreferredSize && want.y != before.y) rt->SetSizeWithCurrentAnchors(1, want.y);
  // Compares the size really reached, not whether a setter ran; Rebuild stops on this answer.
  return !(rt->rect().size() == before);
}

void SizeFitter::VisitFields(FieldVisitor& v) {
  v.Field("horizontalFit", horizontalFit);
  v.Field("verticalFit", verticalFit);
}

// -------------------------------------------------------------------------------- layout

Vec2 Layout::PreferredSizeOf(RectTransform& rt) {
  // Later sources win: the object's own rect, then its first enabled group, then an enabled
  // LayoutItem for each axis on its own. A negative item value means unset while 0 is a real size,
  // so 200 and -1 fix the width and leave the height to the group.
  Vec2 size = rt.rect().size();
  Object* o = rt.object();
  for (auto* g : o->GetComponents<LayoutGroup>())
    if (g->enabled()) {
      size = g->PreferredSize();
      break;
    }
  if (auto* item = o->GetComponent<LayoutItem>(); item && item->enabled()) {
    if (item->preferredWidth >= 0) size.x = item->preferredWidth;
    if (item->preferredHeight >= 0) size.y = item->preferredHeight;
  }
  return size;
}

void Layout::PlaceOnAxis(RectTransform& child, int axis, float pos, float size) {
  Vec2 mn = child.anchorMin(), mx = child.anchorMax();
  Vec2 pivot = child.pivot();
  Vec2 sd = child.sizeDelta();
  Vec2 ap = child.anchoredPosition();
  if (axis == 0) {
    // Both anchors go to the parent's left edge, so sizeDelta is the plain size. The pivot is what
    // gets positioned: pos 10 and size 100 with pivot 0.5 give 60.
    mn.x = mx.x = 0;
    sd.x = size;
    ap.x = pos + size * pivot.x;
  } else {
    mn.y = mx.y = 1;
    sd.y = size;
    // Anchored to the top with y up, so moving down is negative, and 1 - pivot.y is the part above
    // the pivot: pos 10 and size 40 with pivot 0.5 give -30.
    ap.y = -(pos + size * (1 - pivot.y));
  }
  // Writes only differences, so arranging a settled layout leaves its transforms alone.
  if (!(mn == child.anchorMin()) || !(mx == child.anchorMax())) child.SetAnchors(mn, mx);
  if (!(sd == child.sizeDelta())) child.SetSizeDelta(sd);
  if (!(ap == child.anchoredPosition())) child.SetAnchoredPosition(ap);
}

void Layout::MarkDirty(RectTransform& rt) {
  // Just leaves a mark; the work waits for the next RebuildChanged.
  if (rt.object()) rt.transform().MarkChanged();
}

void Layout::RebuildNow(RectTransform& root) {
  // Ignores the change marks and does not clear them, so a marked subtree is still rebuilt by the
  // next RebuildChanged.
  if (Object* o = root.object()) Rebuild(o);
}

void Layout::RebuildChanged(RectTransform& root) {
  Object* top = root.object();
  if (!top || !top->transform().subtreeChanged()) return;
  std::vector<Object*> roots;
  CollectChanged(top, top, roots);
  // Roots that lie inside another are laid out with it; the rest are apart, each depending on
  // nothing the others place.
  std::vector<Object*> sorted = roots;
  // The sorted copy serves the binary search; roots itself keeps tree order for the rebuilding.
  std::sort(sorted.begin(), sorted.end());
  auto isRoot = [&](const Object* o) { return std::binary_search(sorted.begin(), sorted.end(), o); };
  std::vector<const Object*> done;
  for (Object* r : roots) {
    bool inside = false;
    // Looks through the ancestors up to and including top; a root found there already covers this
    // one.
    for (const Object* a = r->parent(); a && !inside; a = a == top ? nullptr : a->parent()) inside = isRoot(a);
    if (inside || std::find(done.begin(), done.end(), r) != done.end()) continue;
    done.push_back(r);
    Rebuild(r);
  }
  // Cleared after the rebuilds, because placing children changes transforms too and marks left
  // from that would cause another rebuild next frame.
  top->transform().ClearSubtreeChanged();
}

}  // namespace platform
