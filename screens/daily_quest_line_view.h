// One line of the daily quests panel: the quest's text, its progress, the claim button with the
// points it pays, the badge beside the button and the cover with its check once claimed. Each
// part may be set by the designers; EnsureRefs finds the rest by name under the line.
#pragma once

#include <string>

#include "platform/core/component_types.h"
#include "platform/core/handle.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class DailyQuestLineView : public platform::Component {
  PLATFORM_COMPONENT(DailyQuestLineView)

 public:
  platform::Text* TextCondition() const { return textCondition.get(); }
  platform::Text* TextProgress() const { return textProgress.get(); }
  platform::Text* TextPointAmount() const { return textPointAmount.get(); }
  platform::Button* ButtonClaim() const { return buttonClaim.get(); }
  platform::Image* BadgeImage() const { return badgeImage.get(); }
  platform::Image* CoverImage() const { return coverImage.get(); }
  platform::Image* CheckImage() const { return checkImage.get(); }

  // Fills every part still empty from its name under the line ("TextCondition", "TextProgress",
  // the claim button at pathButtonClaim with its "TextAmount", "ImageBadge" beside the button,
  // "ImageCover" with its "ImageCheck"); set parts stay as they are.
  void EnsureRefs(const std::string& pathButtonClaim);

  void VisitFields(platform::FieldVisitor& v) override;

  platform::Handle<platform::Text> textCondition;    // the quest's description
  platform::Handle<platform::Text> textProgress;     // count / target
  platform::Handle<platform::Text> textPointAmount;  // the points the quest pays
  platform::Handle<platform::Button> buttonClaim;
  platform::Handle<platform::Image> badgeImage;      // lit while the points can be claimed
  platform::Handle<platform::Image> coverImage;      // shown once the points are claimed
  platform::Handle<platform::Image> checkImage;
};
