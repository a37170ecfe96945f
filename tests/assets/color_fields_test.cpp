// Colours in files: "#RRGGBB", "#RRGGBBAA" or a list of numbers, alone or in a list of colours.
#include <gtest/gtest.h>

#include <vector>

#include "platform/assets/clone.h"
#include "platform/assets/json_fields.h"
#include "platform/assets/template.h"
#include "tests/assets/asset_fixture.h"

using namespace platform;

namespace {

class ColorProbe : public Component {
  PLATFORM_COMPONENT(ColorProbe)
 public:
  // White, so that a file without a tint can be told from one that sets it; the list-only case
  // below expects this value.
  Color tint = Color::White();
  std::vector<Color> colors;
  void VisitFields(FieldVisitor& v) override {
    v.Field("tint", tint);
    v.Field("colors", colors);
  }
};

}  // namespace

// Lets the "type": "ColorProbe" in the parsed text find this class.
PLATFORM_REGISTER_COMPONENT(ColorProbe)

namespace {

class ColorFields : public assettest::AssetWorld {
 protected:
  std::shared_ptr<Template> Parse(const std::string& fields) { return ParseComponent("ColorProbe", fields); }
};

TEST_F(ColorFields, HexAndNumbersReadAloneAndInLists) {
  const Color red{1, 0, 0, 1};
  // The hex byte 80 is 128, so the alpha is 128 / 255, about 0.502, and not the 0.5 that a number
  // list can give exactly.
  const Color halfBlue{0, 0, 1, 128 / 255.0f};
  struct Case {
    const char* fields;
    Color tint;
    std::vector<Color> colors;
  };
  // A key left out keeps the probe's default, and a list of three numbers gets alpha 1: [0, 1, 0]
  // reads as {0, 1, 0, 1}.
  const Case cases[] = {
      {R"({"tint": "#FF0000"})", red, {}},
      {R"({"tint": [0, 0, 1, 0.5]})", {0, 0, 1, 0.5f}, {}},
      {R"({"colors": ["#FF0000", "#0000FF80", [0, 1, 0]]})", Color::White(), {red, halfBlue, {0, 1, 0, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    auto t = Parse(c.fields);
    ASSERT_TRUE(t) << errors.front();
    // The template is only the parsed file; the values are checked on a component of an object
    // cloned from it.
    auto* p = Clone(*t)->GetComponent<ColorProbe>();
    EXPECT_EQ(p->tint, c.tint);
    EXPECT_EQ(p->colors, c.colors);
  }
  // A hex colour reads as the same floats wherever it stands.
  auto t = Parse(R"({"tint": "#E53935", "colors": ["#E53935"]})");
  ASSERT_TRUE(t);
  auto* p = Clone(*t)->GetComponent<ColorProbe>();
  // E5 is 229, and 229 / 255 has no exact float. Exact equality therefore fails if the single
  // field, the list and FromHex round differently.
  Color e;
  ASSERT_TRUE(Color::FromHex("#E53935", e));
  EXPECT_EQ(p->tint, e);
  EXPECT_EQ(p->colors, std::vector<Color>{e});
}

TEST_F(ColorFields, ABadColourNamesItsPlaceInTheList) {
  struct Case {
    const char* fields;
    const char* message;
  };
  const Case cases[] = {
      {R"({"tint": "#FF00"})", "field 'tint': expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"#FF00\""},
      {R"({"colors": ["#FF0000", "red"]})", "field 'colors[1]': expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"red\""},
      {R"({"colors": [[1, 0]]})", "field 'colors[0]': expected a list of 3 to 4 numbers"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    EXPECT_FALSE(Parse(c.fields));
    ASSERT_FALSE(errors.empty());
    // Looks for the message inside the error, which may carry more text around it. List places
    // count from 0, so "red", the second entry, is colors[1].
    EXPECT_NE(errors.front().find(c.message), std::string::npos) << errors.front();
  }
}

}  // namespace
