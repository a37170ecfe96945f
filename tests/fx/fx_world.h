// A headless world with its own assets root for the pool and effect tests, and helpers that
// write templates and sounds into it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "fx/object_pool_controller.h"
#include "fx/particle_pool_effect_warmup.h"
#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/one_shot_audio.h"
#include "platform/core/object.h"
#include "tests/support/headless_world.h"

namespace fxtest {

class FxWorld : public testsupport::HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    root_ = testsupport::MakeTempDir("lb_fx");
    platform::Resources::SetRoot(root_);
  }
  void TearDown() override {
    HeadlessWorld::TearDown();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  void Write(const std::string& rel, const std::string& bytes) {
    auto file = root_ / rel;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }

  // A template named after the file, with a particle burst and a pooled lifetime.
  std::shared_ptr<platform::Template> WriteEffect(const std::string& path, float lifeTime, bool particles = true) {
    std::string name = path.substr(path.rfind('/') + 1);
    std::string ps = particles ? R"({"type": "ParticleSystem", "fields": {"duration": 0.2, "lifetime": 0.2, "burst": 4}},)" : "";
    Write(path + ".json", fmt::format(R"({{"kind": "template", "root": {{"name": "{}", "components": [{}
      {{"type": "PooledInstance", "fields": {{"lifeTime": {}}}}}]}}}})", name, ps, lifeTime));
    return platform::Resources::Load<platform::Template>(path);
  }

  // A short 16-bit mono WAV file of `frames` samples.
  void WriteWav(const std::string& rel, std::uint32_t frames = 100) {
    std::string b;
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(v >> (8 * i))); };
    auto u16 = [&](std::uint16_t v) { b.push_back(static_cast<char>(v)); b.push_back(static_cast<char>(v >> 8)); };
    b += "RIFF";
    u32(36 + frames * 2);
    b += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    u32(44100);
    u16(2);
    u16(16);
    b += "data";
    u32(frames * 2);
    for (std::uint32_t i = 0; i < frames; ++i) u16(static_cast<std::uint16_t>(i * 300));
    Write(rel, b);
  }

  // The scene's pool.
  ObjectPoolController* MakePool(const std::string& name = "Pool") {
    return platform::Object::Create(name)->AddComponent<ObjectPoolController>();
  }

  std::filesystem::path root_;
};

}  // namespace fxtest
