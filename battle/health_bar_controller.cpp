#include "battle/health_bar_controller.h"

#include <algorithm>
#include <cmath>

#include "core/saturating.h"
#include "core/util.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"

PLATFORM_REGISTER_COMPONENT(HealthBarController)

namespace {
// Segment rates: 0.15 s a line at the first segment after a hit or with two lines to go,
// 0.06 s a line with more to go; the last line takes 0.25 s for a whole line.
constexpr float kTwoLinesSpeed = 6.6666665f;
constexpr float kManyLinesSpeed = 16.666668f;
constexpr float kLastLineSeconds = 0.25f;
}  // namespace

void HealthBarController::VisitFields(platform::FieldVisitor& v) {
  v.Field("lineNumText", lineNumText);
  v.Field("hpColor", hpColor);
  v.Field("hpBars", hpBars);
}

// ---------------------------------------------------------------- the rules as numbers

std::int32_t HealthBarController::GetLineNum(std::int32_t hp) const {
  return std::max(0, hp / hpPerLine) + (hp % hpPerLine > 0 ? 1 : 0);
}

std::int32_t HealthBarController::GetRemainder(std::int32_t hp) const { return std::max(0, hp % hpPerLine); }

std::int32_t HealthBarController::RepeatIdx(std::int32_t i, std::int32_t r) { return (i < 0 ? i + r : i) % r; }

bool HealthBarController::IsSameAmount(float a, float b) {
  float d = std::fabs(a - b);
  return d < 0.0001f || d > 0.9999f;
}

float HealthBarController::TargetAmount() const {
  return lineTo < lineNum ? 0.0f : static_cast<float>(remainder) / static_cast<float>(hpPerLine);
}

float HealthBarController::SegmentSpeed(bool firstAfterHit) const {
  std::int32_t toGo = lineNum - lineTo;
  if (firstAfterHit) return toGo > 2 ? kTwoLinesSpeed : 1.0f / ((tmpAmount - toAmount) * kLastLineSeconds);
  if (toGo > 2) return kManyLinesSpeed;
  if (toGo == 2) return kTwoLinesSpeed;
  return 1.0f / ((tmpAmount - toAmount) * kLastLineSeconds);
}

// ---------------------------------------------------------------- images

platform::Image* HealthBarController::Bar(std::int32_t i) const {
  if (i < 0 || i >= static_cast<std::int32_t>(hpBars.size())) return nullptr;
  return hpBars[static_cast<std::size_t>(i)].get();
}

bool HealthBarController::CanDraw() {
  bool ok = !hpBars.empty() && !hpColor.empty() &&
            std::all_of(hpBars.begin(), hpBars.end(), [](const auto& b) { return static_cast<bool>(b); });
  if (!ok && !reportedBadLists_) {
    reportedBadLists_ = true;
    platform::Log::Warning("HealthBarController on {}: needs its images and colours ({} images, {} colours); "
                           "the bar keeps the HP without drawing it",
                           object()->name(), hpBars.size(), hpColor.size());
  }
  return ok;
}

void HealthBarController::SetNewHPBar(std::int32_t barNum, std::int32_t colorNum) {
  platform::Image* bar = Bar(barNum);
  if (!bar) return;
  bar->transform().SetAsLastSibling();
  frontIdx = barNum;
  bar->SetColor(hpColor[static_cast<std::size_t>(RepeatIdx(colorNum, static_cast<std::int32_t>(hpColor.size())))]);
  bar->SetFillAmount(1);
}

void HealthBarController::ShowLineNum() {
  if (!lineNumText) return;
  lineNumText->SetText(lineNum < 2 ? std::string() : "X" + Util::GetTwoDigits(lineNum - 1));
}

// ---------------------------------------------------------------- rebuild

void HealthBarController::InitHpBar(std::int32_t maxHP, std::int32_t lineHP) {
  hpNow = maxHP;
  if (lineHP < 1) {
    platform::Log::Warning("HealthBarController: {} HP a line refused; keeping {}", lineHP, hpPerLine);
  } else {
    hpPerLine = lineHP;
  }
  InitHpBar();
}

void HealthBarController::InitHpBar() {
  onHpChanging = false;
  remainder = GetRemainder(hpNow);
  lineNum = GetLineNum(hpNow);
  if (CanDraw()) {
    auto n = static_cast<std::int32_t>(hpBars.size());
    auto colors = static_cast<std::int32_t>(hpColor.size());
    if (n < lineNum) {
      std::int32_t image = lineNum % n;
      std::int32_t color = (lineNum - n) % colors;
      for (std::int32_t i = 0; i < n; ++i) {
        SetNewHPBar(image, color);
        image = (image + 1) % n;
        color = (color + 1) % colors;
      }
    } else {
      for (std::int32_t b = 0; b < lineNum; ++b) SetNewHPBar(b, b);
      // Images above the line count stand for no line: a bar rebuilt with fewer lines than it
      // showed must not leave an old line behind to appear once the new ones drain away.
      for (std::int32_t b = std::max(0, lineNum); b < n; ++b) {
        Bar(b)->SetColor(platform::Color::Clear());
        Bar(b)->transform().SetAsFirstSibling();
      }
    }
    if (remainder > 0) {
      Bar(RepeatIdx(lineNum - 1, n))
          ->SetFillAmount(static_cast<float>(remainder) / static_cast<float>(hpPerLine));
    }
  }
  ShowLineNum();
}

void HealthBarController::SetHP(std::int32_t hp) {
  platform::Log::Info("HealthBarController.SetHP ({})", hp);
  hpNow = hp;
  InitHpBar();
}

// ---------------------------------------------------------------- drain

void HealthBarController::GetDamage(std::int32_t dmg) {
  // A dodge or a hit that rounds to nothing changes no HP, so it drains nothing.
  if (dmg == 0) return;
  hpNow = Saturating::Sub(hpNow, dmg);
  SetHpBars();
}

void HealthBarController::SetHpBars() {
  remainder = GetRemainder(hpNow);
  lineTo = GetLineNum(hpNow);
  // A drain only goes down; more lines than shown (a negative hit) show at once, as heals do.
  if (lineTo > lineNum) {
    InitHpBar();
    return;
  }
  toAmount = TargetAmount();
  platform::Image* top = TopBar();
  tmpAmount = top ? top->fillAmount() : 0.0f;
  if (!onHpChanging && hpNow > 0) timer = 0;
  onHpChanging = true;
  speed = SegmentSpeed(true);
}

void HealthBarController::OnUpdate() {
  if (onHpChanging) MoveHpBars(platform::Time::unscaledDeltaTime());
}

void HealthBarController::MoveHpBars(float dt) {
  platform::Image* top = TopBar();
  if (timer < 1) {
    // A segment with nothing to drain (or a fill above its start) has no finite positive rate:
    // it ends at once rather than leaving the timer at infinity or NaN.
    if (speed > 0 && std::isfinite(speed)) {
      timer += dt * speed;
    } else {
      timer = 1;
    }
    if (top) top->SetFillAmount(tmpAmount + (toAmount - tmpAmount) * platform::Clamp01(timer));
    return;
  }
  float fill = top ? top->fillAmount() : 0.0f;
  if (lineTo < lineNum && fill < 0.0001f) {
    ChangeToNextBar();
  } else {
    tmpAmount = fill;
  }
  toAmount = TargetAmount();
  if (lineNum == lineTo && IsSameAmount(tmpAmount, toAmount)) {
    onHpChanging = false;
  } else {
    timer = 0;
    speed = SegmentSpeed(false);
  }
  ShowLineNum();
}

void HealthBarController::ChangeToNextBar() {
  std::int32_t old = lineNum;
  lineNum = old - 1;
  tmpAmount = 1;
  toAmount = lineTo >= lineNum ? static_cast<float>(remainder) / static_cast<float>(hpPerLine) : 0.0f;
  if (!CanDraw()) return;
  auto n = static_cast<std::int32_t>(hpBars.size());
  platform::Image* emptied = Bar(frontIdx);
  emptied->transform().SetAsFirstSibling();
  emptied->SetFillAmount(1);
  if (old >= 4) {
    emptied->SetColor(hpColor[static_cast<std::size_t>(RepeatIdx(lineNum - 3, static_cast<std::int32_t>(hpColor.size())))]);
  } else {
    emptied->SetColor(platform::Color::Clear());
  }
  frontIdx = RepeatIdx(frontIdx - 1, n);
}
