/*
 * Converts between template JSON and the ObjectTree a Template owns. LoadTemplateFile reads the
 * file, FromJson parses it into a fresh tree, and the collected messages are logged at the end;
 * Write goes the other way from a live object.
 */
#include "platform/assets/template.h"

#include "platform/assets/asset_file.h"
#include "platform/assets/asset_kinds.h"
#include "platform/assets/object_tree.h"
#include "platform/core/log.h"

namespace platform {

// Defined here, as is the destructor, because the header only forward-declares ObjectTree and
// unique_ptr needs the full type.
Template::Template() : tree_(std::make_unique<ObjectTree>()) {}
Template::~Template() = default;

// Needs a parsed tree: front() on an empty list is undefined.
const std::string& Template::name() const { return tree_->tops.front().name; }

std::shared_ptr<Template> Template::FromJson(const Json& file, const std::string& source, std::vector<std::string>& errors) {
  auto t = std::make_shared<Template>();
  t->tree_->source = source;
  t->tree_->singleRoot = true;
  for (auto it = file.begin(); file.is_object() && it != file.end(); ++it)
    if (it.key() != "kind" && it.key() != "root") errors.push_back(source + ": unknown key '" + it.key() + "'");
  if (!file.is_object() || !file.contains("root")) {
    errors.push_back(source + ": a template needs a \"root\" object");
    return nullptr;
  }
  // Unknown keys do not stop the parse, so one load reports them together with the tree's
  // problems. `errors` must come in empty, since an older message also makes the result none.
  if (!ParseObjectTree(file["root"], *t->tree_, errors) || !errors.empty()) return nullptr;
  return t;
}

bool Template::Write(Object* root, Json& file, std::vector<std::string>& errors) {
  Json tree;
  // A null root fails without adding a message.
  if (!root || !WriteObjectTree({root}, true, tree, errors)) return false;
  file = Json{{"kind", "template"}, {"root", std::move(tree)}};
  return true;
}

std::shared_ptr<Resource> LoadTemplateFile(const std::filesystem::path& file, const std::string& path) {
  Json j;
  if (ReadAssetFile(file, "template", j) != AssetFileRead::Ok) return nullptr;
  std::vector<std::string> errors;
  auto t = Template::FromJson(j, AssetSourceName(file, path), errors);
  for (auto& e : errors) Log::Error("{}", e);
  return t;
}

}  // namespace platform
