// The buff offer over the battle in a real window (run by with_xvfb.sh): stage 7 started, its
// second wave's offer open. The window's screenshot (build/buff-offer.png) shows each card and
// the take-all button where the draw list puts them, as the software painter draws them.
#include <string>

#include "platform/services/ad_network.h"
#include "tests/render/stage_window.h"
#include "tests/support/local_ad_service.h"

using namespace platform;

namespace {

class BuffOfferWindow : public StageWindow {};

TEST_F(BuffOfferWindow, TheOfferShowsItsCardsOverTheBattle) {

  testsupport::CreateLocalAdService();
  Load(7);
  ASSERT_TRUE(StepUntil([] { return StageController::GetCircleManager()->circles.size() >= 19; }, 5));
  ASSERT_TRUE(testsupport::PressButton("Canvas/Menu/StartButton"));
  StepSeconds(0.6);
  // The first enemy falls and the second wave's enemy comes: the offer opens.
  NextWave();
  StepSeconds(1.0);
  ASSERT_TRUE(Object::FindInScenes("Canvas/BuffSelect/Panel")->activeInHierarchy());

  ExpectPartsDrawnAlike("buff-offer.png", {"ImageBuff", "TextName"}, 3);
}

}  // namespace
