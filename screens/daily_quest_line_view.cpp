/*
 * Finds the parts of one quest line by name under the line's object, keeping each reference that
 * is already set, and exposes those references as fields. The button is looked up before the badge
 * and the cover before the check, because the later search starts from the earlier part.
 */
#include "screens/daily_quest_line_view.h"

#include "platform/core/object.h"
#include "platform/core/transform.h"

using platform::Object;

PLATFORM_REGISTER_COMPONENT(DailyQuestLineView)

namespace {

template <class T>
void FillFrom(platform::Handle<T>& ref, Object* under, const std::string& path) {
  if (ref || !under) return;
  ref = under->Find<T>(path);
}

}  // namespace

void DailyQuestLineView::EnsureRefs(const std::string& pathButtonClaim) {
  Object* line = object();
  FillFrom(textCondition, line, "TextCondition");
  FillFrom(textProgress, line, "TextProgress");
  FillFrom(textPointAmount, line, pathButtonClaim + "/TextAmount");
  FillFrom(buttonClaim, line, pathButtonClaim);
  // Without a Button component the object at the path still leads to the badge, through its
  // parent.
  if (!badgeImage) {
    Object* claim = buttonClaim ? buttonClaim->object() : line->Find(pathButtonClaim);
    FillFrom(badgeImage, claim ? claim->parent() : nullptr, "ImageBadge");
  }
  FillFrom(coverImage, line, "ImageCover");
  if (!checkImage && coverImage) FillFrom(checkImage, coverImage->object(), "ImageCheck");
}

void DailyQuestLineView::VisitFields(platform::FieldVisitor& v) {
  v.Field("textCondition", textCondition);
  v.Field("textProgress", textProgress);
  v.Field("textPointAmount", textPointAmount);
  v.Field("buttonClaim", buttonClaim);
  v.Field("badgeImage", badgeImage);
  v.Field("coverImage", coverImage);
  v.Field("checkImage", checkImage);
}
