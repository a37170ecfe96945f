// A combatant's stacked HP bar. Large HP shows as several lines of hpPerLine each, drawn by
// three rotating images: line k (1-based from the bottom) is image (k - 1) mod 3 in colour
// (k - 1) mod C. Only the top three lines have images: the top one shows its remainder, the two
// below it are full. Damage drains the lines one segment at a time in real time, faster while
// many lines remain to go; a rebuild (new combatant, heal) is instant.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component_types.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class HealthBarController : public platform::Component {
  PLATFORM_COMPONENT(HealthBarController)

 public:
  // --- fields, in the order designers and the battle know them
  std::int32_t hpNow = 0;                          // the HP the bar shows or drains toward
  std::int32_t hpPerLine = 100;                    // HP of one line: 100, or 1000 for large HP
  platform::Handle<platform::Text> lineNumText;    // "X" + full lines below the top one (designer)
  std::vector<platform::Color> hpColor;            // line colours, at least three (designer)
  // Three filled images, siblings under one parent; the last sibling is drawn on top (designer).
  std::vector<platform::Handle<platform::Image>> hpBars;
  std::int32_t lineNum = 0;        // the line now on top
  std::int32_t remainder = 0;      // HP in the top line at the target (0: a full line)
  std::int32_t lineTo = 0;         // the line count the drain goes toward
  bool onHpChanging = false;       // a drain is running
  std::int32_t frontIdx = 0;       // index in hpBars of the image on top
  float tmpAmount = 0;             // the top image's fill when the segment began
  float toAmount = 0;              // the fill the segment goes to
  float timer = 0;                 // progress of the segment, 0 … 1
  float speed = 4;                 // segment progress per real-time second

  // --- what the battle calls
  void InitHpBar(std::int32_t maxHP, std::int32_t lineHP);
  // An instant rebuild from hpNow.
  void InitHpBar();
  // A heal or revive: instant, never animated.
  void SetHP(std::int32_t hp);
  // Lowers hpNow and starts (or redirects) a drain. Zero damage leaves the bar as it is.
  void GetDamage(std::int32_t dmg);

  // --- the rules as numbers
  // Lines shown for hp: whole lines, plus one for a partial line; 0 at or below 0 HP.
  std::int32_t GetLineNum(std::int32_t hp) const;
  // HP in the top line (0 for a full line or HP at or below 0).
  std::int32_t GetRemainder(std::int32_t hp) const;
  static std::int32_t RepeatIdx(std::int32_t i, std::int32_t r);
  // Differences below 0.0001 or of a whole line (a remainder of 0 is a full line) count as equal.
  static bool IsSameAmount(float a, float b);

  void VisitFields(platform::FieldVisitor& v) override;

 protected:
  void OnUpdate() override;

 private:
  void SetHpBars();
  // One frame of the drain.
  void MoveHpBars(float dt);
  void ChangeToNextBar();
  void SetNewHPBar(std::int32_t barNum, std::int32_t colorNum);
  void ShowLineNum();
  // The fill the segment aims at: empty while lines remain to go, else the remainder.
  float TargetAmount() const;
  // The progress rate of a segment that starts now.
  float SegmentSpeed(bool firstAfterHit) const;
  platform::Image* Bar(std::int32_t i) const;
  platform::Image* TopBar() const { return Bar(frontIdx); }
  // Images and colours the bar can draw with; logs once when the designers' lists are empty.
  bool CanDraw();

  bool reportedBadLists_ = false;
};
