// The asset files we ship, checked against the components' own field declarations.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/assets/data_asset.h"
#include "platform/assets/json_fields.h"
#include "platform/core/component.h"
#include "platform/core/component_types.h"

using namespace platform;

namespace {

// Where a file holds a number and the writer, which names what it can, holds a name: an
// enumeration written by number.
void FindNumbered(const Json& file, const Json& written, const std::string& where, std::vector<std::string>& out) {
  // An anchor given as 4 comes back from the writer as "MiddleCenter" and is listed as: .anchor =
  // 4 ("MiddleCenter"). Ordinary numbers are written back as numbers and pass, and a colour given
  // as a number list is no match for a string either.
  if (file.is_number() && written.is_string()) {
    out.push_back(where + " = " + file.dump() + " (\"" + written.get<std::string>() + "\")");
  } else if (file.is_object() && written.is_object()) {
    // Walks the file's keys; a key the writer didn't produce has nothing to be compared with and
    // is passed over.
    for (auto it = file.begin(); it != file.end(); ++it)
      if (auto w = written.find(it.key()); w != written.end()) FindNumbered(*it, *w, where + "." + it.key(), out);
  } else if (file.is_array() && written.is_array()) {
    for (std::size_t i = 0; i < file.size() && i < written.size(); ++i)
      FindNumbered(file[i], written[i], where + "[" + std::to_string(i) + "]", out);
  }
}

// Reads the fields into `visit`'s target, writes them back and compares.
template <class Visit>
void CheckFields(const Json& fields, Visit visit, const std::string& where, std::vector<std::string>& out) {
  JsonReadHooks read;
  // Both hooks ignore what they are given, so no reference is looked up and no resource is loaded
  // for this check.
  read.reference = [](const Json&, const RefSlot&) { return std::string(); };
  read.resource = [](const Json&, const ResourceSlot&) { return std::string(); };
  JsonFieldReader reader(fields, read);
  // The order matters: the first visit fills the target from the file, the second writes out what
  // it then holds.
  visit(reader);
  JsonFieldWriter writer({});
  visit(writer);
  FindNumbered(fields, writer.result(), where, out);
}

// Goes down the object tree and lengthens the path at each level, so an entry can read
// "a.json:/Root/Child Probe.anchor = 4 (...)".
void CheckObject(const Json& object, const std::string& where, std::vector<std::string>& out) {
  const std::string path = where + "/" + object.value("name", std::string("?"));
  for (const Json& c : object.value("components", Json::array())) {
    const std::string type = c.value("type", std::string());
    // The component is made without an object, and only its VisitFields is called.
    std::unique_ptr<Component> probe = ComponentTypes::Create(type);
    // Types that aren't registered and components without fields have nothing to compare and are
    // skipped.
    if (!probe || !c.contains("fields")) continue;
    CheckFields(c["fields"], [&](FieldVisitor& v) { probe->VisitFields(v); }, path + " " + type, out);
  }
  for (const Json& child : object.value("children", Json::array())) CheckObject(child, path, out);
}

TEST(ShippedFiles, WriteEveryEnumerationByName) {
  const std::filesystem::path root = LINKBATTLE_SOURCE_DIR "/assets";
  std::vector<std::string> numbered;
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".json") continue;
    const std::string name = std::filesystem::relative(entry.path(), root).string();
    // With exceptions turned off, a broken file gives a discarded value, so the assertion below
    // can name the file.
    Json file = Json::parse(std::ifstream(entry.path()), nullptr, false);
    ASSERT_FALSE(file.is_discarded()) << name;
    const std::string kind = file.value("kind", std::string());
    if (kind == "template") {
      CheckObject(file["root"], name + ":", numbered);
    } else if (kind == "scene") {
      for (const Json& o : file["objects"]) CheckObject(o, name + ":", numbered);
    } else if (kind == "data") {
      // A data type that isn't registered gives null and is skipped, though its file still counts.
      auto data = DataAssetTypes::Create(file.value("type", std::string()));
      if (data) CheckFields(file["fields"], [&](FieldVisitor& v) { data->VisitFields(v); }, name + ":", numbered);
    }
    ++files;
  }
  // Without this, a wrong or empty folder would pass, since no file means no numbered enumeration.
  EXPECT_GT(files, 0) << "no asset files under " << root;
  std::string list;
  // Joins all the finds, so that one failing run shows every place to correct.
  for (const std::string& n : numbered) list += "\n  " + n;
  EXPECT_TRUE(numbered.empty()) << numbered.size() << " enumerations written by number:" << list;
}

}  // namespace
