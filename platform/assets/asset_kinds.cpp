/*
 * Pairs each built-in resource kind with its file extension and loader; all of them use .json, so
 * the extension alone doesn't tell the kinds apart.
 */
#include "platform/assets/asset_kinds.h"

#include "platform/assets/data_asset.h"
#include "platform/assets/material.h"
#include "platform/assets/scene_asset.h"
#include "platform/assets/template.h"

namespace platform {

std::vector<BuiltInKind> BuiltInAssetKinds() {
  return {
      {typeid(Template), {"json"}, &LoadTemplateFile},
      {typeid(SceneAsset), {"json"}, &LoadSceneFile},
      {typeid(Material), {"json"}, &LoadMaterialFile},
      {typeid(DataAsset), {"json"}, &LoadDataAssetFile},
  };
}

}  // namespace platform
