// Enumerations in files: by name where the enumeration names its values, numbers always.
#include <gtest/gtest.h>

#include <vector>

#include "core/prop_color.h"
#include "platform/assets/clone.h"
#include "platform/assets/json_fields.h"
#include "platform/assets/template.h"
#include "platform/ui/ui_rect.h"
#include "tests/assets/asset_fixture.h"

using namespace platform;

namespace {

enum class Plain : int { A, B, C };  // names nothing: numbers only

// Two enumerations with named values, one alone and one in a list, next to one without names, so
// each way of reading is reached by its own key.
class EnumProbe : public Component {
  PLATFORM_COMPONENT(EnumProbe)
 public:
  TextAnchor anchor = TextAnchor::UpperLeft;
  std::vector<PropColor> colors;
  Plain plain = Plain::A;
  void VisitFields(FieldVisitor& v) override {
    v.Field("anchor", anchor);
    v.Field("colors", colors);
    v.Field("plain", plain);
  }
};

}  // namespace

// Lets the "type": "EnumProbe" in the parsed text find this class.
PLATFORM_REGISTER_COMPONENT(EnumProbe)

namespace {

class EnumFields : public assettest::AssetWorld {
 protected:
  std::shared_ptr<Template> Parse(const std::string& fields) { return ParseComponent("EnumProbe", fields); }
};

TEST_F(EnumFields, NamesAndNumbersBothRead) {
  struct Case {
    const char* fields;
    TextAnchor anchor;
    std::vector<PropColor> colors;
    Plain plain;
  };
  // "MiddleCenter" and 4 must give the same anchor. The last row mixes names and a number in one
  // list, where 0 is Red, and reads 2 as Plain::C, since A is 0. Keys left out keep the probe's
  // defaults.
  const Case cases[] = {
      {R"({"anchor": "MiddleCenter"})", TextAnchor::MiddleCenter, {}, Plain::A},
      {R"({"anchor": 4})", TextAnchor::MiddleCenter, {}, Plain::A},
      {R"({"colors": ["Yel", 0, "none"], "plain": 2})", TextAnchor::UpperLeft, {PropColor::Yel, PropColor::Red, PropColor::none}, Plain::C},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    auto t = Parse(c.fields);
    ASSERT_TRUE(t) << errors.front();
    auto* p = Clone(*t)->GetComponent<EnumProbe>();
    EXPECT_EQ(p->anchor, c.anchor);
    EXPECT_EQ(p->colors, c.colors);
    EXPECT_EQ(p->plain, c.plain);
  }
}

TEST_F(EnumFields, AnUnknownNameFailsTheFileAndListsTheNames) {
  struct Case {
    const char* fields;
    const char* message;
  };
  // The rows are an unknown name, an unknown name inside a list, a name for an enumeration that
  // has none, and a fraction. 4.5 must fail and not be cut to 4, which would pass as MiddleCenter.
  const Case cases[] = {
      {R"({"anchor": "Middle"})", "field 'anchor': unknown name \"Middle\"; expected one of \"UpperLeft\""},
      {R"({"colors": ["Red", "Green"]})", "field 'colors[1]': unknown name \"Green\""},
      {R"({"plain": "B"})", "field 'plain': expected a whole number, got a string"},
      {R"({"anchor": 4.5})", "field 'anchor': expected a whole number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    // One bad value fails the whole parse: the template is null and the reason is in errors.
    EXPECT_FALSE(Parse(c.fields));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find(c.message), std::string::npos) << errors.front();
  }
}

TEST_F(EnumFields, WritingGivesNamesAndKeepsValuesWithoutOne) {
  auto* o = Object::Create("E");
  auto* p = o->AddComponent<EnumProbe>();
  p->anchor = TextAnchor::LowerRight;
  // 42 stands for a value without a name. It has to come out as the number 42, so that writing a
  // file loses nothing.
  p->colors = {PropColor::BluYel, static_cast<PropColor>(42)};
  p->plain = Plain::B;
  Json file;
  std::vector<std::string> errs;
  ASSERT_TRUE(Template::Write(o, file, errs));
  // The probe is the only component added to the object, so it is found at index 0.
  const Json& fields = file["root"]["components"][0]["fields"];
  EXPECT_EQ(fields["anchor"], "LowerRight");
  EXPECT_EQ(fields["colors"], Json::parse(R"(["BluYel", 42])"));
  // Plain has no names, so B is written as its number, 1.
  EXPECT_EQ(fields["plain"], 1);
}

}  // namespace
