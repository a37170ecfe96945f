/*
 * Builds a link from touched circles and hands it to the board on release. GetTouched adds or
 * takes back one circle, then refreshes markers, line and looks from selectedCircle.
 * colorSelectedIdx tells whether selectedColor counts: at -1 the touched link holds only
 * two-colour circles of one value, kept in dualColor. FinishSelect and CancelSelect both end in
 * EndLink, which clears the link for the next touch.
 */
#include "board/circle_selector.h"

#include <algorithm>
#include <string>

#include "board/board_battle.h"
#include "board/board_gates.h"
#include "board/circle_property.h"
#include "core/buff_numbers.h"
#include "fx/object_pool_controller.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"

PLATFORM_REGISTER_COMPONENT(CircleSelector)

namespace {

CircleProperty* PropOf(platform::Object* o) { return o ? o->GetComponent<CircleProperty>() : nullptr; }

}  // namespace

void CircleSelector::VisitFields(platform::FieldVisitor& v) {
  v.Field("connectionLine", connectionLine);
  v.Field("guideLine", guideLine);
  v.Field("lineColors", lineColors);
  v.Field("nodePrefab", nodePrefab);
}

void CircleSelector::OnStart() {
  cm.Reset(BoardBattle::Get().GetCircleManager());
  if (auto* board = cm.get()) board->SetSelector(this);
}

void CircleSelector::OnUpdate() {
  // This runs every frame while the stage is over or not begun; CancelSelect returns at once when
  // there is no link, so the clean-up happens once.
  if (const BoardBattle& battle = BoardBattle::Get(); battle.IsGameOver() || battle.IsBeforeGame()) {
    // A stage that ended or was set up again keeps no link from before.
    CancelSelect();
    return;
  }
  timer += platform::Time::deltaTime();
  if (timer > 0.2f) {
    timer = 0;
    // Drawing again reads the positions afresh, so the line follows linked circles that move while
    // the finger rests.
    if (selectedCircle.size() > 1) DrawConnectionLine();
  }
}

// ---------------------------------------------------------------- touching

bool CircleSelector::Matches(const CircleProperty& candidate) const {
  // Without a fixed colour the last circle decides, and afterwards only selectedColor does. In the
  // link RedBlu, Blu, BluYel the colour is Blu, so a Yel circle is refused although it matches the
  // last circle.
  if (colorSelectedIdx == -1) {
    const CircleProperty* last = PropOf(lastCircle.get());
    return last && last->IsSameColor(candidate);
  }
  return candidate.IsSameColor(selectedColor);
}

void CircleSelector::GetTouched(platform::Object* circle, platform::Vec3) {
  // A finger resting on one circle reports it every frame; only the first report counts, otherwise
  // the work below would repeat each frame.
  if (!circle || touchingCircle == circle) return;
  BoardGates::Get().SetCircleSelecting();
  touchingCircle.Reset(circle);
  CircleProperty* cp = PropOf(circle);
  if (!cp) return;
  const std::size_t n = selectedCircle.size();
  const bool linked = std::find(selectedCircle.begin(), selectedCircle.end(), circle) != selectedCircle.end();
  if (n == 0) {
    SelectCircle(circle);
  } else if (n >= 2 && selectedCircle[n - 2] == circle) {
    // In the link A, B, C, touching B removes C. This case comes before the join test, which would
    // ignore B as already linked.
    UnSelectCircle(selectedCircle[n - 1].get());
  } else if (!linked && Matches(*cp)) {
    SelectCircle(circle);
  }
  RefreshNodesAndLooks();
}

void CircleSelector::SelectCircle(platform::Object* circle) {
  selectedCircle.emplace_back(circle);
  const CircleProperty* cp = PropOf(circle);
  if (cp && colorSelectedIdx == -1) {
    if (CircleProperty::IsDual(cp->colorValue)) {
      dualColor = cp->colorValue;
    } else {
      selectedColor = cp->colorValue;
      // The circle is already in the list, so its index is the size less one: after two RedBlu
      // circles, a Blu one fixes the colour at index 2.
      colorSelectedIdx = static_cast<std::int32_t>(selectedCircle.size()) - 1;
    }
  }
  lastCircle.Reset(circle);
  EstimateScore();
  if (auto* board = cm.get()) board->ShowEstScore(score);
}

void CircleSelector::UnSelectCircle(platform::Object* circle) {
  auto it = std::find(selectedCircle.begin(), selectedCircle.end(), circle);
  if (it == selectedCircle.end()) return;
  // The index must be compared before the erase, which invalidates the iterator. Taking back the
  // circle that fixed the colour frees it, and the remaining two-colour circles decide again
  // through the last one.
  if (static_cast<std::int32_t>(it - selectedCircle.begin()) == colorSelectedIdx) colorSelectedIdx = -1;
  selectedCircle.erase(it);
  lastCircle.Reset(selectedCircle.empty() ? nullptr : selectedCircle.back().get());
  EstimateScore();
  if (auto* board = cm.get()) board->ShowEstScore(score);
}

// The sum is rebuilt in link order because doubling applies to what came before it. The values 3,
// 7, 4 give 3, 6, 10, while 7, 3 starts from 1 and gives 2, then 5.
void CircleSelector::EstimateScore() {
  score = BigInt(0);
  for (std::size_t i = 0; i < selectedCircle.size(); ++i) {
    const CircleProperty* cp = PropOf(selectedCircle[i].get());
    if (!cp) continue;
    if (cp->value == CircleProperty::kDoublingValue) {
      if (i == 0) score = score + 1;
      score = score * 2;
    } else {
      score = score + cp->value;
    }
  }
}

void CircleSelector::RefreshNodesAndLooks() {
  // It does not matter which marker goes back to the pool, since the loop below places the
  // remaining ones again, one per linked circle.
  while (nodes.size() > selectedCircle.size()) {
    ObjectPoolController::ReturnInstance(nodes.front().get());
    nodes.erase(nodes.begin());
  }
  while (nodes.size() < selectedCircle.size()) nodes.emplace_back(ObjectPoolController::GetInstance(nodePrefab));
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    platform::Object* node = nodes[i].get();
    platform::Object* circle = selectedCircle[i].get();
    if (node && circle) node->transform().SetPosition(circle->transform().position());
  }
  if (!selectedCircle.empty()) DrawConnectionLine();

  CircleManager* board = cm.get();
  if (!board) return;
  const CircleProperty* last = PropOf(lastCircle.get());
  // While no colour is fixed this is a two-colour value, which SetDark answers with the normal
  // look. Linked circles therefore darken only once a single colour joins.
  const PropColor look = colorSelectedIdx != -1 ? selectedColor : dualColor;
  for (const auto& c : board->circles) {
    CircleProperty* cp = PropOf(c.get());
    if (!cp) continue;
    const bool linked = std::find(selectedCircle.begin(), selectedCircle.end(), c) != selectedCircle.end();
    bool canJoin = false;
    if (!linked) canJoin = colorSelectedIdx == -1 ? (last && last->IsSameColor(*cp)) : cp->IsSameColor(selectedColor);
    cp->SetBright(canJoin);
    if (linked) cp->SetDark(true, look);
    else cp->ResetCircleColor();
  }
}

// ---------------------------------------------------------------- lines

void CircleSelector::DrawConnectionLine() {
  platform::LineRenderer* line = connectionLine.get();
  if (!line) return;
  line->SetEnabled(true);
  std::vector<platform::Vec3> points;
  points.reserve(selectedCircle.size());
  for (const auto& c : selectedCircle)
    if (c) points.push_back(c->transform().position());
  line->SetPositions(std::move(points));
  std::int32_t entry = static_cast<std::int32_t>(selectedColor);
  if (colorSelectedIdx == -1) {
    const CircleProperty* last = PropOf(lastCircle.get());
    // The remainder picks the first colour's gradient for a two-colour value: index 5 uses entry
    // 2.
    entry = last ? static_cast<std::int32_t>(last->colorValue) % 3 : 0;
  }
  if (entry >= 0 && entry < static_cast<std::int32_t>(lineColors.size()))
    line->colorGradient = lineColors[static_cast<std::size_t>(entry)];
}

void CircleSelector::DrawLines(platform::Vec3 point) {
  platform::LineRenderer* line = guideLine.get();
  platform::Object* last = lastCircle.get();
  if (!line || selectedCircle.empty() || !last) return;
  line->SetEnabled(true);
  line->SetPositions({last->transform().position(), point});
}

platform::Routine CircleSelector::ResetLines() {
  // The lines stay on screen for half a second after the link has ended.
  co_await platform::WaitSeconds(0.5f);
  if (auto* line = connectionLine.get()) line->SetEnabled(false);
  if (auto* line = guideLine.get()) line->SetEnabled(false);
}

// ---------------------------------------------------------------- release

void CircleSelector::FinishSelect() {
  const auto count = static_cast<std::int32_t>(selectedCircle.size());
  const CircleProperty* first = count > 0 ? PropOf(selectedCircle.front().get()) : nullptr;
  const PropColor firstColor = first ? first->colorValue : PropColor::none;
  CircleManager* board = cm.get();
  // The length is tested first, so IsTutEnd is asked only about links that are long enough. A
  // release without a link has count 0 and takes the rejected path.
  const bool accepted = count >= kShortestLink && BoardGates::Get().IsTutEnd(firstColor, count);
  if (accepted) {
    platform::Log::Info(std::string("FinishSelect ()\tcolor : ") + PropColorName(firstColor) + "\tcnt : " +
                        std::to_string(count));
    BoardBattle& battle = BoardBattle::Get();
    const PropColor enemy = battle.GetEnemyColorNow();
    // A link of two-colour circles alone has had no selected look so far, so it gets one in the
    // enemy's colour.
    if (colorSelectedIdx == -1) {
      for (const auto& c : selectedCircle)
        if (auto* cp = PropOf(c.get())) cp->SetDark(true, enemy);
    }
    DrawConnectionLine();
    if (battle.GetBuffLevel(BuffNum::SelectAll) > 0 &&
        battle.GetBuffEffectNum(BuffNum::SelectAll) > static_cast<float>(platform::Random::Range(0, 100))) {
      battle.ShowActiveBuffUI(BuffNum::SelectAll);
      // The board gets the link list itself here, so the line and the score are worked out again
      // from it before removal.
      if (board) board->SetAllCircles(selectedCircle);
      DrawConnectionLine();
      EstimateScore();
      if (board) board->ShowEstScore(score);
    }
    // This must come before the hand-over, which passes selectedColor: a link of RedBlu circles
    // against a Blu enemy goes out as Blu.
    if (colorSelectedIdx == -1 && CircleProperty::IsContainedColor(dualColor, enemy)) selectedColor = enemy;
    if (board) board->DelayedRemoveCircles(std::move(selectedCircle), selectedColor);
  } else if (board) {
    board->RemoveLinkedCircleNum();
  }
  EndLink();
}

void CircleSelector::CancelSelect() {
  // Without this check, the calls from OnUpdate would start a new line reset every frame.
  if (selectedCircle.empty()) return;
  if (auto* board = cm.get()) board->RemoveLinkedCircleNum();
  EndLink();
}

void CircleSelector::EndLink() {
  BoardGates::Get().SetCircleNotSelecting();
  // selectedColor keeps its old value, so this index alone marks it as no longer in force.
  colorSelectedIdx = -1;
  lineReset_ = StartRoutine(ResetLines());
  // An accepted link has been moved from, which leaves the list in an unspecified state. A fresh
  // one makes the next touch see an empty link.
  selectedCircle = CircleManager::CircleList{};
  lastCircle.Reset();
  // Clearing this lets the next link start on the circle the finger touched last.
  touchingCircle.Reset();
  if (CircleManager* board = cm.get()) {
    for (const auto& c : board->circles) {
      if (auto* cp = PropOf(c.get())) {
        cp->SetBright(false);
        cp->ResetCircleColor();
      }
    }
  }
  for (const auto& node : nodes) ObjectPoolController::ReturnInstance(node.get());
  nodes.clear();
}
