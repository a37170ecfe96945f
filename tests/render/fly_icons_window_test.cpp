// A burst of flying gold icons over the battle scene's menu in a real window (run by
// with_xvfb.sh), caught mid-flight: the screenshot (build/fly-icons.png) shows every icon where
// the draw list puts it, as the software painter draws it.
#include <string>
#include <vector>

#include "core/util.h"
#include "fx/resource_fly_effect.h"
#include "tests/render/stage_window.h"

using namespace platform;

namespace {

class FlyIconsWindow : public StageWindow {};

TEST_F(FlyIconsWindow, ABurstMidFlightShowsEveryIcon) {
  Load(1);
  Step(10);

  auto* source = Object::FindInScenes<RectTransform>("Canvas/Menu/StartButton");
  ASSERT_TRUE(source);
  ResourceFlyEffect::PlayGold(source, 500);
  StepSeconds(0.3 + 0.2);  // held, then a third of the way
  ASSERT_EQ(ResourceFlyEffect::Find()->activeFlights().size(), 20u);

  std::vector<std::string> icons;
  for (int i = 1; i <= ResourceFlyEffect::kMaxIcons; ++i) icons.push_back("Resources" + Util::GetTwoDigits(i));
  ExpectPartsDrawnAlike("fly-icons.png", icons, 1);
}

}  // namespace
