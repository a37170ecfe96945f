// The base of everything the resource loader hands out by path (text, templates, sprites, clips...).
#pragma once

#include <string>

namespace platform {

class Resource {
 public:
  virtual ~Resource() = default;
  // The path it was loaded by, without extension ("Datas/BuffData"); empty for one made in code.
  const std::string& path() const { return path_; }
  void SetPath(std::string path) { path_ = std::move(path); }

 private:
  std::string path_;
};

}  // namespace platform
