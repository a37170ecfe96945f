// The parts of one daily reward slot, found by child name when the scene leaves them unset:
// "ButtonClaim" (with "TextClaim" and the ad mark "ImageAds"), "ImageCover" (with "ImageCheck")
// and "ImageBadge". A part the slot lacks stays empty and is skipped.
#pragma once

#include <optional>

#include "platform/core/component.h"
#include "platform/core/component_types.h"
#include "platform/core/handle.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class DailyRewardSlotView : public platform::Component {
  PLATFORM_COMPONENT(DailyRewardSlotView)

 public:
  platform::Handle<platform::Button> buttonClaim;      ///< "ButtonClaim"
  platform::Handle<platform::Image> buttonClaimImage;  ///< its face
  platform::Handle<platform::Text> textClaim;          ///< "ButtonClaim/TextClaim"
  platform::Handle<platform::Image> imageAds;          ///< "ButtonClaim/ImageAds", the ad mark
  platform::Handle<platform::Image> coverImage;        ///< "ImageCover", over a claimed slot
  platform::Handle<platform::Image> checkImage;        ///< "ImageCover/ImageCheck"
  platform::Handle<platform::Image> badgeImage;        ///< "ImageBadge", on the slot to claim next

  // Fills the unset parts from the children.
  void Resolve();
  // A claimed slot shows its cover and check; any other shows its button, interactable as told,
  // and its badge as told.
  void ShowClaimed();
  void ShowOpen(bool interactable, bool badge);
  // The claim button's rectangle, or none.
  platform::RectTransform* ClaimRect();

  void VisitFields(platform::FieldVisitor& v) override;

 private:
  // The claim face's own colour, remembered at its first showing; a step not open to claim
  // shows the face greyed instead.
  std::optional<platform::Color> _faceColor;
};
