/*
 * Checks which hit sound gets picked and how a single clip is loaded and played, in a headless
 * world with a temporary assets folder. The hit tests write a config, start a player with it, call
 * the static play functions and read back what the one-shot recorder noted. The clip tests work a
 * layer lower, playing clips straight from an audio source, with damaged files and with a
 * replacement sink. The recorder and the play counters are static, and the tests compare them with
 * counts that start from zero.
 */
#include <gtest/gtest.h>

#include <map>

#include "fx/hit_sfx_config.h"
#include "fx/hit_sfx_player.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/one_shot_audio.h"
#include "tests/fx/fx_world.h"

using namespace platform;

namespace {

class HitSfxTest : public fxtest::FxWorld {
 protected:
  void SetUp() override {
    FxWorld::SetUp();
    // The files carry the .wav extension, while configs and load calls name the same clips without
    // it.
    for (auto name : {"A", "B", "S0", "S1"}) WriteWav(std::string("Sounds/Hit/") + name + ".wav");
  }
  // A player with a config of that JSON, started.
  HitSfxPlayer* MakePlayer(const std::string& fields) {
    // The text in `fields` is spliced in as it stands, so it must be a complete JSON object.
    Write("Configs/HitSfx.json", R"({"kind": "data", "type": "HitSfxConfig", "fields": )" + fields + "}");
    Object* o = Object::Create("Sfx");
    // The object stays inactive until the config is assigned, so the player cannot start without
    // it. Activation and one frame then run its start-up.
    o->SetActive(false);
    auto* p = o->AddComponent<HitSfxPlayer>();
    p->config = Resources::Load<HitSfxConfig>("Configs/HitSfx");
    EXPECT_TRUE(p->config);
    o->SetActive(true);
    Step();
    return p;
  }
  // The recorder is bounded, so for long runs compare playCount() rather than the length of this
  // list.
  std::vector<std::string> Played() {
    std::vector<std::string> out;
    for (auto& p : OneShotAudio::recentPlays()) out.push_back(p.clip);
    return out;
  }
};

TEST_F(HitSfxTest, SkillHitPlaysItsOwnSoundOnce) {
  // Each wrong choice would show up by name: B if the first entry for index 0 won, A if the skill
  // fell back to the basic pool.
  MakePlayer(R"({"basicPool": ["Sounds/Hit/A"], "skillHits": [
    {"skillIndex": 0, "clip": "Sounds/Hit/B"}, {"skillIndex": 0, "clip": "Sounds/Hit/S0"},
    {"skillIndex": 1, "clip": "Sounds/Hit/S1"}]})");
  HitSfxPlayer::PlaySkillHit(0);
  EXPECT_EQ(Played(), (std::vector<std::string>{"Sounds/Hit/S0"})) << "the later entry wins";
  EXPECT_EQ(OneShotAudio::playCount(), 1);
  EXPECT_FLOAT_EQ(OneShotAudio::recentPlays().back().volume, 1.0f);
}

TEST_F(HitSfxTest, SkillWithoutEntryPlaysABasicHitAndEntryWithoutClipIsSilent) {
  // A null clip is not the same as a missing entry: index 3 is listed and stays mute, while index
  // 4 is not listed and falls back to the pool.
  MakePlayer(R"({"basicPool": ["Sounds/Hit/A"], "skillHits": [{"skillIndex": 3, "clip": null}]})");
  HitSfxPlayer::PlaySkillHit(3);
  EXPECT_TRUE(Played().empty());
  HitSfxPlayer::PlaySkillHit(4);
  EXPECT_EQ(Played(), (std::vector<std::string>{"Sounds/Hit/A"}));
}

TEST_F(HitSfxTest, BasicHitPicksAmongTheSetClipsAlike) {
  MakePlayer(R"({"basicPool": ["Sounds/Hit/A", null, "Sounds/Hit/B"]})");
  std::map<std::string, int> seen;
  // The draws fill the recorder's window several times over. For 64 even picks the mean is 32 and
  // the standard deviation 4, so the limit of 16 lies four deviations away and chance alone rarely
  // fails the test.
  const int kDraws = 400;
  for (int i = 0; i < kDraws; ++i) HitSfxPlayer::PlayBasicHit();
  for (auto& p : OneShotAudio::recentPlays()) seen[p.clip]++;
  // If the null slot could be drawn, about a third of the calls would be silent and the count
  // would end near 267.
  EXPECT_EQ(OneShotAudio::playCount(), kDraws) << "an empty entry is never picked";
  ASSERT_EQ(seen.size(), 2u);
  // The recorder keeps the last 64: roughly half each.
  EXPECT_GT(seen["Sounds/Hit/A"], 16);
  EXPECT_GT(seen["Sounds/Hit/B"], 16);
}

// Covers three silent states in turn: no player in the scene, a pool holding nothing but null, and
// a live player whose config has been taken away.
TEST_F(HitSfxTest, NothingSoundsWithoutPlayerConfigOrClips) {
  HitSfxPlayer::PlayBasicHit();
  HitSfxPlayer::PlaySkillHit(0);
  auto* p = MakePlayer(R"({"basicPool": [null]})");
  HitSfxPlayer::PlayBasicHit();
  p->config = nullptr;
  HitSfxPlayer::PlaySkillHit(0);
  EXPECT_EQ(OneShotAudio::playCount(), 0);
}

TEST_F(HitSfxTest, ClipsArePreloadedWhenThePlayerStarts) {
  auto* p = MakePlayer(R"({"basicPool": ["Sounds/Hit/A"], "skillHits": [{"skillIndex": 2, "clip": "Sounds/Hit/S1"}]})");
  EXPECT_EQ(p->config->basicPool[0]->loadState(), AudioDataLoadState::Loaded);
  EXPECT_EQ(p->config->skillHits[0].clip->loadState(), AudioDataLoadState::Loaded);
  // 100 is WriteWav's default frame count, so the sample data really came from the file before any
  // play was asked for.
  EXPECT_EQ(p->config->basicPool[0]->samples(), 100);
  // MakePlayer adds no audio source itself, so this one came with the player.
  auto* source = p->object()->GetComponent<AudioSource>();
  ASSERT_TRUE(source);
  EXPECT_EQ(source->spatialBlend, 0.0f);
  EXPECT_FALSE(source->playOnAwake);
  EXPECT_EQ(source->priority, 0);
}

TEST_F(HitSfxTest, SecondPlayerRemovesItself) {
  auto* first = MakePlayer(R"({"basicPool": ["Sounds/Hit/A"]})");
  Object* other = Object::Create("Sfx2");
  // The second player is held by handle because it is destroyed during the Step. The handle then
  // tests false, where a raw pointer would dangle.
  Handle<HitSfxPlayer> second(other->AddComponent<HitSfxPlayer>());
  Step();
  EXPECT_FALSE(second);
  EXPECT_EQ(HitSfxPlayer::Instance.get(), first);
  Object::Destroy(first->object());
  Step();
  EXPECT_FALSE(HitSfxPlayer::Instance);
}

// --- clips

class AudioClipTest : public fxtest::FxWorld {};

TEST_F(AudioClipTest, DamagedFilesFailOnceWithAnErrorAndNeverPlay) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* error;
  };
  // The lengths are given explicitly because the literals contain zero bytes, at which a plain
  // C-string constructor would stop. The shared part ends just before the format fields, which
  // each case appends for itself.
  std::string header = std::string("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0", 20);
  std::vector<Case> cases = {
      {"Empty", "", "not a RIFF/WAVE"},
      {"Text", "hello, not a sound", "not a RIFF/WAVE"},
      {"Float", header + std::string("\x03\0\x01\0\x22\x56\0\0\x88\x58\x01\0\x04\0\x20\0data\0\0\0\0", 24), "only 8- and 16-bit"},
      {"Truncated", header + std::string("\x01\0\x01\0\x22\x56\0\0\x44\xac\0\0\x02\0\x10\0data\xff\0\0\0\x01\x02", 26), "past the end"},
      {"NoData", header + std::string("\x01\0\x01\0\x22\x56\0\0\x44\xac\0\0\x02\0\x10\0", 16), "no data chunk"},
  };
  Object* o = Object::Create("Speaker");
  auto* source = o->AddComponent<AudioSource>();
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write(std::string("Sounds/") + c.name + ".wav", c.bytes);
    auto clip = Resources::Load<AudioClip>(std::string("Sounds/") + c.name);
    // Loading the asset succeeds even for a damaged file; the damage surfaces in LoadAudioData.
    ASSERT_TRUE(clip);
    // Clearing here makes the line count below cover just this clip's audio loading.
    log->Clear();
    EXPECT_FALSE(clip->LoadAudioData());
    EXPECT_EQ(clip->loadState(), AudioDataLoadState::Failed);
    EXPECT_TRUE(log->Contains(LogLevel::Error, c.error));
    // Both the play and the second load meet a clip that has already failed, and neither may log
    // the error again.
    source->PlayOneShot(clip);
    EXPECT_FALSE(clip->LoadAudioData());
    EXPECT_EQ(log->Lines().size(), 1u) << "reported once";
  }
  EXPECT_EQ(OneShotAudio::playCount(), 0);
}

TEST_F(AudioClipTest, PlaysGoToTheInstalledSink) {
  struct Sink : AudioSink {
    std::vector<std::string>* log;
    // The sink is handed over to AudioOutput, so it records into a vector that the test can still
    // read.
    explicit Sink(std::vector<std::string>* l) : log(l) {}
    bool Preload(const std::string& file) override { log->push_back("preload " + file); return true; }
    bool PlayOnce(const std::string& file, float volume) override {
      log->push_back("play " + file + " " + std::to_string(volume));
      return true;
    }
  };
  std::vector<std::string> calls;
  AudioOutput::SetSink(std::make_unique<Sink>(&calls));
  WriteWav("Sounds/Ping.wav");
  auto clip = Resources::Load<AudioClip>("Sounds/Ping");
  auto* source = Object::Create("Speaker")->AddComponent<AudioSource>();
  source->volume = 0.5f;
  source->PlayOneShot(clip, 4);  // loads first; the volume is clamped
  std::string file = (root_ / "Sounds/Ping.wav").string();
  // The clamp applies to the product: 0.5 * 4 = 2 becomes 1. Clamping the scale alone would have
  // given 0.5.
  EXPECT_EQ(calls, (std::vector<std::string>{"preload " + file, "play " + file + " 1.000000"}));
  source->SetEnabled(false);
  source->PlayOneShot(clip);
  EXPECT_EQ(OneShotAudio::playCount(), 1) << "a disabled source is silent";
  EXPECT_EQ(AudioOutput::playCount(), 1);
}

}  // namespace
