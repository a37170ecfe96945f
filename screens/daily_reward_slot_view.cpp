/*
 * Switches one reward slot between two looks, claimed and open, by turning its graphics on and
 * off. Both looks and ClaimRect run Resolve first, so a caller needs no set-up call and a part
 * left unset is looked up on use. The two looks write the same parts, so either can follow the
 * other.
 */
#include "screens/daily_reward_slot_view.h"

#include "platform/core/fields.h"
#include "platform/core/object.h"

PLATFORM_REGISTER_COMPONENT(DailyRewardSlotView)

namespace {

constexpr platform::Color kLockedFace{0.45f, 0.5f, 0.55f, 1};

template <class T>
void Fill(platform::Handle<T>& slot, const platform::Object& root, std::string_view path) {
  // A handle that is already set wins, so a part wired in the scene is not replaced by the one
  // found by name.
  if (slot) return;
  if (platform::Object* o = root.Find(path)) slot = o->GetComponent<T>();
}

// Shows or hides a graphic; one on a child of its own goes with its object, while the claim
// button's face stays on the button's object.
void Show(platform::Graphic* g, bool on, bool withObject = true) {
  if (!g) return;
  g->SetEnabled(on);
  if (withObject) g->object()->SetActive(on);
}

}  // namespace

void DailyRewardSlotView::VisitFields(platform::FieldVisitor& v) {
  v.Field("buttonClaim", buttonClaim);
  v.Field("buttonClaimImage", buttonClaimImage);
  v.Field("textClaim", textClaim);
  v.Field("imageAds", imageAds);
  v.Field("coverImage", coverImage);
  v.Field("checkImage", checkImage);
  v.Field("badgeImage", badgeImage);
}

void DailyRewardSlotView::Resolve() {
  const platform::Object& root = *object();
  Fill(buttonClaim, root, "ButtonClaim");
  Fill(buttonClaimImage, root, "ButtonClaim");
  Fill(textClaim, root, "ButtonClaim/TextClaim");
  Fill(imageAds, root, "ButtonClaim/ImageAds");
  Fill(coverImage, root, "ImageCover");
  Fill(checkImage, root, "ImageCover/ImageCheck");
  Fill(badgeImage, root, "ImageBadge");
}

void DailyRewardSlotView::ShowClaimed() {
  Resolve();
  if (auto* b = buttonClaim.get()) b->SetInteractable(false);
  Show(buttonClaimImage.get(), false, false);
  Show(textClaim.get(), false);
  Show(imageAds.get(), false);
  // The check is a child of the cover, so the cover's object has to be active for the check to be
  // seen.
  Show(coverImage.get(), true);
  Show(checkImage.get(), true);
  Show(badgeImage.get(), false);
}

void DailyRewardSlotView::ShowOpen(bool interactable, bool badge) {
  Resolve();
  Show(buttonClaimImage.get(), true, false);
  Show(textClaim.get(), true);
  Show(imageAds.get(), true);
  Show(coverImage.get(), false);
  Show(checkImage.get(), false);
  if (auto* b = buttonClaim.get()) b->SetInteractable(interactable);
  if (auto* face = buttonClaimImage.get()) {
    // Remembered before the first SetColor, so the grey cannot be taken for the face's own colour:
    // after a locked showing, a later interactable one gets the stored colour back.
    if (!_faceColor) _faceColor = face->color();
    face->SetColor(interactable ? *_faceColor : kLockedFace);
  }
  Show(badgeImage.get(), badge);
}

platform::RectTransform* DailyRewardSlotView::ClaimRect() {
  Resolve();
  auto* b = buttonClaim.get();
  return b ? b->object()->GetComponent<platform::RectTransform>() : nullptr;
}
