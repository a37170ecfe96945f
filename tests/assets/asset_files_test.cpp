/*
 * Writes small JSON files into a temporary assets root, loads them by path through Resources, and
 * compares the objects or log lines that come back. Paths are given without the .json ending.
 * Templates are then cloned and scenes loaded by name, so that the values reach a live Probe where
 * they can be read. The log and the assets root belong to the fixture, so a test that rewrites one
 * path several times has to unload and clear the log in between.
 */
#include <gtest/gtest.h>

#include "platform/assets/clone.h"
#include "platform/assets/data_asset.h"
#include "platform/assets/material.h"
#include "platform/assets/scene_asset.h"
#include "platform/assets/template.h"
#include "platform/core/scene.h"
#include "tests/assets/asset_fixture.h"

using namespace platform;
using assettest::Probe;

namespace {

class SoundTable : public DataAsset {
  PLATFORM_DATA_ASSET(SoundTable)
 public:
  std::vector<std::string> clips;
  float volume = 1;
  // The strings are the keys a data file may use under "fields". A key not listed here fails the
  // load, as "volum" does below, and a listed key left out of the file keeps the initial value
  // above.
  void VisitFields(FieldVisitor& v) override {
    v.Field("clips", clips);
    v.Field("volume", volume);
  }
};

}  // namespace

PLATFORM_REGISTER_DATA_ASSET(SoundTable)

namespace {

class AssetFilesTest : public assettest::AssetWorld {};

// Pastes rootBody in unchanged, so it must be one whole JSON object. Inside this namespace the
// function's name hides the class of the same name, which is why the tests spell out
// platform::Template.
std::string Template(const std::string& rootBody) { return R"({"kind": "template", "root": )" + rootBody + "}"; }

// A load that finds nothing, or finds another kind, gives an empty pointer. A missing resource
// named by a field is milder: the template still loads and clones, the field stays empty, and a
// warning names the path.
TEST_F(AssetFilesTest, MissingResourcesReadAsNone) {
  Write("Prefabs/Empty.json", Template(R"({"name": "E", "components": [{"type": "Probe", "fields": {"text": "Datas/Gone"}}]})"));
  EXPECT_FALSE(Resources::Load<platform::Template>("Prefabs/Nothing"));
  EXPECT_FALSE(Resources::Load<Material>("Prefabs/Empty")) << "a template is not a material";
  auto t = Resources::Load<platform::Template>("Prefabs/Empty");
  ASSERT_TRUE(t);
  Object* copy = Clone(*t);
  EXPECT_FALSE(copy->GetComponent<Probe>()->text);
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "\"Datas/Gone\" not found"));
}

TEST_F(AssetFilesTest, ByteOrderMarkIsDropped) {
  // The three bytes are the UTF-8 byte order mark, which is not part of JSON and would stop a
  // strict parser at the first character.
  Write("Prefabs/Bom.json", "\xEF\xBB\xBF" + Template(R"({"name": "B"})"));
  auto t = Resources::Load<platform::Template>("Prefabs/Bom");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->name(), "B");
}

// The files are written out of order, so the sorted result can't come from creation order.
// "Hit/Hit01" leads because 'H' sorts before 'P', and the material Glow is passed over because its
// kind doesn't match.
TEST_F(AssetFilesTest, LoadAllIsRecursiveAndStable) {
  Write("Prefabs/Particles/Hit/Hit01.json", Template(R"({"name": "Hit01"})"));
  Write("Prefabs/Particles/Particle02.json", Template(R"({"name": "Particle02"})"));
  Write("Prefabs/Particles/Particle01.json", Template(R"({"name": "Particle01"})"));
  Write("Prefabs/Particles/Glow.json", R"({"kind": "material", "color": "#FFFFFF"})");
  auto first = Resources::LoadAll<platform::Template>("Prefabs/Particles");
  auto second = Resources::LoadAll<platform::Template>("Prefabs/Particles");
  std::vector<std::string> names;
  for (auto& t : first) names.push_back(t->path());
  EXPECT_EQ(names, (std::vector<std::string>{"Prefabs/Particles/Hit/Hit01", "Prefabs/Particles/Particle01",
                                             "Prefabs/Particles/Particle02"}));
  // The elements are pointers, so equality means that the second call handed back the same
  // objects, not equal copies.
  EXPECT_EQ(first, second);
}

// Each body must fail to load and log an error containing the given fragment. The fragments pin
// down how a place is named: objects by slashes ("Hud/Bar"), nested fields by dots ("hit.kind"),
// list items by index ("hits[0].damage").
TEST_F(AssetFilesTest, BadFilesFailWithAMessageNamingTheProblem) {
  struct Case {
    std::string body;
    std::string message;
  };
  std::string deep = R"({"name": "A"})";
  // Each round adds an object and a list, so two levels and 27 characters. The scene's own opening
  // adds two levels in 30 characters. After 49 rounds that is 2 + 98 = 100 levels and 30 + 1323 =
  // 1353 characters, so the brace at column 1354 opens level 101, the place the last case expects
  // in its message. Changing the text of either prefix moves that column.
  for (int i = 0; i < 60; ++i) deep = R"({"name": "A", "children": [)" + deep + "]}";
  // The number cases fail at two different stages. 1e400 overflows a double, so parsing itself
  // stops; 1e39 fits a double but not a float, whose limit is about 3.4e38, so it is refused when
  // the field or position is read.
  const Case cases[] = {
      {R"({"kind": "scene", "objects": [{"name": "Hud", "children": [{"name": "Bar", "components": [{"type": "Probe", "fields": {"sped": 1}}]}]}]})",
       "Scenes/Bad.json: object 'Hud/Bar', component 'Probe': unknown field 'sped'"},
      {R"({"kind": "scene", "objects": [{"name": "Hud", "components": [{"type": "Probe", "fields": {"hit": {"damage": 1, "kind": 2}}}]}]})",
       "unknown field 'hit.kind'"},
      {R"({"kind": "scene", "objects": [{"name": "Hud", "components": [{"type": "Nope"}]}]})",
       "Scenes/Bad.json: object 'Hud': unknown component type 'Nope'"},
      {R"({"kind": "scene", "objects": [{"name": "Hud", "components": [{"type": "Probe", "fields": {"hp": "ten"}}]}]})",
       "field 'hp': expected a whole number, got a string"},
      {R"({"kind": "scene", "objects": [{"name": "Hud", "components": [{"type": "Probe", "fields": {"hits": [{"damage": true}]}}]}]})",
       "field 'hits[0].damage': expected a number"},
      {R"({"kind": "scene", "objects": [{"name": "Hud", "components": [{"type": "Probe", "fields": {"target": {"ref": "Hud/Missing"}}}]}]})",
       "no object at \"Hud/Missing\""},
      {R"({"kind": "scene", "objects": [{"name": "Hud", "components": [{"type": "Probe", "fields": {"buddy": {"ref": "Hud", "component": "EarlyProbe"}}}]}]})",
       "has no component 'EarlyProbe'"},
      {R"({"kind": "scene", "objects": [{"name": "Hud", "positon": [0, 0, 0]}]})", "object 'Hud': unknown key 'positon'"},
      {R"({"kind": "scene", "objects": [{"name": "Hud", "position": [0, 0]}]})", "\"position\" must be a list of 3 numbers"},
      {R"({"kind": "scene", "objects": [{"name": "Hud",)", "Scenes/Bad.json"},
      {R"({"kind": "scene", "objects": [{"name": "Hud", "position": [0, 1e400, 0]}]})",
       "Scenes/Bad.json: number overflow parsing '1e400'"},
      {R"({"kind": "scene", "objects": [{"name": "Hud", "components": [{"type": "Probe", "fields": {"speed": -1e39}}]}]})",
       "field 'speed': number out of range"},
      {R"({"kind": "scene", "objects": [{"name": "Hud", "position": [0, 1e39, 0]}]})", "\"position\" must be a list of 3 numbers"},
      {R"([{"name": "Hud"}])", "Scenes/Bad.json: not a scene: the file holds a list, not an object"},
      {R"({"objects": []})", "Scenes/Bad.json: not a scene: the file has no \"kind\""},
      {R"({"kind": "scene", "objects": [)" + deep + "]}", "Scenes/Bad.json: line 1, column 1354: nests deeper than 100 levels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    // The cases share one path, so whatever was kept for it must go before the next body is read.
    // Clearing the log keeps an earlier message from satisfying this case.
    Resources::UnloadAll();
    log->Clear();
    Write("Scenes/Bad.json", c.body);
    EXPECT_FALSE(Resources::Load<SceneAsset>("Scenes/Bad"));
    EXPECT_TRUE(log->Contains(LogLevel::Error, c.message));
  }
}

// Covers scenes found by scanning the root and loaded by bare name, without folder or ending.
// Board refers to "Hud/Bar", which comes later in the file, so references can't be settled until
// the later objects exist.
TEST_F(AssetFilesTest, SceneFilesAreRegisteredAndBuildTheirObjects) {
  Write("Scenes/Stage01.json", R"({"kind": "scene", "objects": [
    {"name": "Board", "components": [{"type": "Probe", "fields": {"hp": 4, "target": {"ref": "Hud/Bar"}}}]},
    {"name": "Hud", "children": [{"name": "Bar"}]}]})");
  Write("Scenes/Broken.json", R"({"kind": "scene", "objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
  // Broken counts too: its unknown component type comes to light when the scene is loaded, not
  // when it is registered.
  EXPECT_EQ(RegisterSceneFiles(), 2);
  ASSERT_TRUE(SceneManager::LoadSceneNow("Stage01"));
  auto& roots = SceneManager::ActiveScene()->roots();
  ASSERT_EQ(roots.size(), 2u);
  Probe* p = roots[0]->GetComponent<Probe>();
  EXPECT_EQ(p->target.get(), roots[1]->Find("Bar"));
  // The 4 in the create step shows that fields are filled in before OnCreate runs.
  EXPECT_EQ(assettest::Steps(), (std::vector<std::string>{"Board:create:4", "Board:enable"}));
  EXPECT_FALSE(SceneManager::LoadSceneNow("Broken"));
  EXPECT_TRUE(log->Contains(LogLevel::Error, "unknown component type 'Nope'"));
  // Takes the names out again, since their files disappear with the temporary root.
  SceneManager::ClearRegistrations();
}

TEST_F(AssetFilesTest, TheGamesBootSceneLoads) {
  // Points at the game's real assets. The macro has to be a string literal, because it is joined
  // to "/assets" by placing the two side by side. TearDown sets this same root, so nothing needs
  // undoing here.
  Resources::SetRoot(LINKBATTLE_SOURCE_DIR "/assets");
  EXPECT_TRUE(Resources::Load<SceneAsset>("Scenes/Boot"));
}

TEST_F(AssetFilesTest, DataAssetsAndMaterialsLoadByPath) {
  Write("Configs/Sounds.json", R"({"kind": "data", "type": "SoundTable", "fields": {"clips": ["a", "b"], "volume": 0.5}})");
  Write("Configs/Bad.json", R"({"kind": "data", "type": "SoundTable", "fields": {"volum": 0.5}})");
  Write("Materials/LightMaterial.json", R"({"kind": "material", "color": [1, 1, 0.5], "texture": "Textures/Light"})");
  auto table = Resources::Load<SoundTable>("Configs/Sounds");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->clips, (std::vector<std::string>{"a", "b"}));
  EXPECT_FLOAT_EQ(table->volume, 0.5f);
  // Asking through the base type must find the object already loaded, not build a second one.
  EXPECT_EQ(Resources::Load<DataAsset>("Configs/Sounds"), table) << "one object per path";
  EXPECT_FALSE(Resources::Load<SoundTable>("Configs/Bad"));
  EXPECT_TRUE(log->Contains(LogLevel::Error, "Configs/Bad.json: unknown field 'volum'"));
  auto m = Resources::Load<Material>("Materials/LightMaterial");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->name, "LightMaterial");
  // The file gives three numbers, so alpha is filled in as 1.
  EXPECT_EQ(m->color, (Color{1, 1, 0.5f, 1}));
  // The texture is kept as path text; no such file was written, and the material loads all the
  // same.
  EXPECT_EQ(m->texture, "Textures/Light");
}

}  // namespace
