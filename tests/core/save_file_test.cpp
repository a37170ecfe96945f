// The save file on disk: the new player, loading old and damaged saves, safe replacement, and
// faults of the data folder (a save that can't be opened, a write killed half-way).
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sys/stat.h>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string_view>

#include "core/binary_stream.h"
#include "platform/assets/resources.h"
#include "table_fixture.h"
#include "platform/core/log.h"
#include "platform/nrbf/dotnet.h"
#include "platform/nrbf/writer.h"
#include "platform/system/files.h"
#include "core/util.h"
#include "tests/core/save_dump.h"
#include "tests/support/file_faults.h"
#include "tests/support/temp_folder.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_seam.h"

using platform::DateTime;
using namespace platform::nrbf;
namespace fs = std::filesystem;

namespace {

// A file that can't be opened gives an empty vector, not an error, so callers for whom that
// matters must check the result.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Directory iteration has no set order, so the names are sorted to let tests compare whole lists
// and rely on positions.
std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A failed read is not reported here; the test that uses it checks that the result is not empty.
std::string Bytes(const fs::path& file) {
  std::string bytes;
  platform::Files::Read(file, bytes);
  return bytes;
}

// Counts lines, not occurrences: the comparison adds 1 or 0 for each line, however often the text
// appears in it.
int LinesWith(const testsupport::CaptureSink& log, const std::string& text) {
  int n = 0;
  for (auto& line : log.Lines()) n += line.text.find(text) != std::string::npos;
  return n;
}

class SaveFile : public testing::Test {
 protected:
  void SetUp() override {
    // The new player draws on the designers' tables, loaded first as at start-up.
    LoadPlayerTables();
    SaveDataObject::SetDataPathFileName(dir_.path().string(), "Save.dat");
    platform::Log::AddSink(log_);
    // Day records are keyed by local date, so the zone is fixed to keep the tests independent of
    // the machine. Setting it for each test also undoes the change made by the test that moves
    // west of UTC.
    setenv("TZ", "UTC0", 1);
    tzset();
  }
  // The sink was added to the process-wide log, so it is taken out again, or the lines of later
  // tests would go on being collected here.
  void TearDown() override {
    platform::Log::RemoveSink(log_);
  }
  std::string SavePath() const { return (dir_.path() / ("Save.dat")).string(); }

  testsupport::TempFolder dir_;
  std::shared_ptr<testsupport::CaptureSink> log_ = std::make_shared<testsupport::CaptureSink>();
};

TEST_F(SaveFile, FirstStartWritesTheNewPlayerWithTheFirstDayRecords) {
  EXPECT_FALSE(SaveDataObject::LoadData());
  EXPECT_TRUE(log_->Contains("LoadError: "));
  // The counter is not reset for this test, so only the difference between two readings is
  // meaningful.
  const std::int64_t writesBefore = TestSeam::SaveCount();
  SaveDataObject::InitNewSaveDataObject();
  EXPECT_EQ(TestSeam::SaveCount() - writesBefore, 2);  // Save, then SaveImmediate

  const SaveDataObject& made = *SaveDataObject::data;
  // Comparing dates says nothing about their kind, so the kinds get their own checks: Utc for the
  // latest time, Local for the day that keys the records.
  const DateTime day = DateTime::FromCivil(2026, 3, 26);
  EXPECT_EQ(made.latestTime, SaveDataObject::NewPlayerLatestTime());
  EXPECT_EQ(made.latestTime.Kind(), platform::DateTimeKind::Utc);
  ASSERT_EQ(made.dailyShopProduct.size(), 1u);
  EXPECT_EQ(made.dailyShopProduct.begin()->first, day);
  EXPECT_EQ(made.dailyShopProduct.begin()->first.Kind(), platform::DateTimeKind::Local);
  // The date pick of 2026-03-26 is the tenth entry of a list of ten.
  const std::vector<std::int32_t>& heroes = CharacterData::GetAllNum();
  const std::vector<std::int32_t>& skills = SkillData::GetAllNum();
  ASSERT_EQ(heroes.size(), 10u);
  EXPECT_EQ(made.dailyShopProduct.begin()->second.item01, heroes[9]);
  EXPECT_EQ(made.dailyShopProduct.begin()->second.item02, Util::PicOne(skills, day));
  EXPECT_EQ(made.dailyShopProduct.begin()->second.item03, 2);
  ASSERT_TRUE(made.dailyReward.Contains(day));
  ASSERT_TRUE(made.dailyQuest.Contains(day));
  EXPECT_EQ(made.dailyQuest.Find(day)->rewardType, 2);
  const std::vector<std::int32_t>& quests = QuestListData::GetAllNums();
  ASSERT_FALSE(quests.empty());
  ASSERT_EQ(made.dailyQuest.Find(day)->questCount->size(), quests.size());
  EXPECT_EQ(made.dailyQuest.Find(day)->questCount->begin()->first, quests[0]);
  EXPECT_EQ(made.dailyQuest.Find(day)->questPointClaimed->size(), quests.size());
  // Every table number has its entry, in table order.
  ASSERT_EQ(made.charCollected.size(), heroes.size());
  EXPECT_EQ(made.charCollected.begin()->first, heroes[0]);
  EXPECT_EQ(made.skillNew.size(), skills.size());
  EXPECT_EQ(made.charUpgrade.Get(heroes[1]), 0);
  EXPECT_TRUE(log_->Contains("InitcharData. GetAll Num : 12001, 12002"));
  EXPECT_EQ(made.stageNow, 1);
  EXPECT_EQ(made.sortType, SortType::pwr);
  EXPECT_EQ(made.selectedChar, 12001);
  // The tables give each number an entry at 0, then the starting character and skills are raised
  // to 1; heroes[1] above keeps its 0.
  EXPECT_EQ(made.charUpgrade.Get(12001), 1);
  EXPECT_EQ(made.skillUpgrade.Get(11003), 1);
  EXPECT_EQ(made.selectedSkill.Get(PropColor::Blu), 11002);
  EXPECT_TRUE(made.finTutorial.empty());
  EXPECT_TRUE(made.rewardedAdLoadStats.has_value());
  EXPECT_FALSE(made.score.has_value());
  EXPECT_EQ(made.availableNum.size(), 9u);

  // What is on disk is what is in memory.
  const std::string written = DumpSave(made);
  SaveDataObject::data.reset();
  ASSERT_TRUE(SaveDataObject::LoadData());
  EXPECT_EQ(DumpSave(*SaveDataObject::data), written);
}

// The new player's time is the same instant in each zone and falls on the 26th in UTC. On that
// date this zone is on summer time, four hours behind, where it is still the 25th, so the records
// must be keyed by the 25th.
TEST_F(SaveFile, NewPlayerDayIsTheLocalDateWestOfUtc) {
  setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
  tzset();
  SaveDataObject::InitNewSaveDataObject();
  EXPECT_EQ(SaveDataObject::data->dailyQuest.begin()->first, DateTime::FromCivil(2026, 3, 25));
}

// A root written by an older build: only some members, and maps made when the tables were
// smaller.
Graph OldSave() {
  GraphBuilder b;
  const TypeRef i32 = TypeRef::Int32();
  const std::int32_t chars = b.AddDictionary(i32, i32, false, {{Value::Prim(Primitive::Int32(12001)), Value::Prim(Primitive::Int32(3))}});
  // An empty map that only retiredMember refers to, so the loader meets a member it doesn't know
  // that holds an object, not just a number.
  const std::int32_t dropped = b.AddDictionary(i32, i32, false, {});
  const std::string mapName = GenericName("System.Collections.Generic.Dictionary", {i32, i32});
  // Names, types and values are three parallel lists, so an entry added to one needs its partner
  // at the same place in the others. Two of the known maps are present but null, and members such
  // as selectedSkill are absent altogether.
  const std::int32_t root = b.AddClass(
      "SaveDataObject", kGameLibrary, {"gold", "charUpgrade", "stageNow", "skillCollected", "retiredMember", "dailyQuest"},
      {TypeInfo::Prim(PrimitiveType::Int32), TypeInfo::SystemClass(mapName), TypeInfo::Prim(PrimitiveType::Int32),
       TypeInfo::SystemClass(mapName), TypeInfo::SystemClass(mapName), TypeInfo::SystemClass(mapName)},
      {Value::Prim(Primitive::Int32(40)), Value::Ref(chars), Value::Prim(Primitive::Int32(9)), Value::Null(), Value::Ref(dropped),
       Value::Null()});
  b.SetRoot(root);
  return b.Take();
}

TEST_F(SaveFile, OldSavesLackingMembersAndTableNumbersLoad) {
  // The log line is added to the failure message because LoadData itself returns only false.
  WriteBytes(SavePath(), WriteStream(OldSave()).bytes);
  ASSERT_TRUE(SaveDataObject::LoadData()) << (log_->Lines().empty() ? "" : log_->Lines().back().text);
  const SaveDataObject& s = *SaveDataObject::data;
  EXPECT_EQ(s.gold, 40);
  EXPECT_EQ(s.stageNow, 9);
  EXPECT_EQ(s.charUpgrade.Get(12001), 3);
  EXPECT_FALSE(s.charUpgrade.Contains(12002)) << "a number the old table lacked is not added";
  // Get on a number without an entry gives 0, which is why the missing entry has to be checked
  // with Contains first.
  EXPECT_EQ(s.charUpgrade.Get(12002), 0);
  // Absent and null maps read as empty, every one of them, not only those of the integrity fill.
  EXPECT_TRUE(s.dailyQuest.empty());
  EXPECT_TRUE(s.skillCollected.empty());
  EXPECT_TRUE(s.selectedSkill.empty());
  EXPECT_FALSE(s.rewardedAdLoadStats.has_value());
  EXPECT_EQ(s.latestTime, DateTime());
  // And it writes back as a full root.
  SaveDataObject::Save();
  SaveDataObject::data.reset();
  ASSERT_TRUE(SaveDataObject::LoadData());
  EXPECT_EQ(SaveDataObject::data->charUpgrade.Get(12001), 3);
}

// The end is marked inside the stream, so the reader must stop there and not at the end of the
// file. Were the filler read as records, the load would fail.
TEST_F(SaveFile, BytesAfterTheMessageEndAreIgnored) {
  BinaryStream::Save(RichSave(), dir_.path().string(), "Save.dat");
  std::vector<std::uint8_t> bytes = ReadBytes(SavePath());
  bytes.insert(bytes.end(), 3000, 0xAB);  // the tail of an older, longer stream
  WriteBytes(SavePath(), bytes);
  ASSERT_TRUE(SaveDataObject::LoadData());
  EXPECT_EQ(DumpSave(*SaveDataObject::data), DumpSave(RichSave()));
}

// The rich save is written first because it is longer. If the file were overwritten in place, its
// tail would remain after the shorter stream and the byte comparison would fail.
TEST_F(SaveFile, ShorterStreamReplacesTheWholeFile) {
  BinaryStream::Save(RichSave(), dir_.path().string(), "Save.dat");
  BinaryStream::Save(SparseSave(), dir_.path().string(), "Save.dat");
  const std::vector<std::uint8_t> bytes = ReadBytes(SavePath());
  EXPECT_EQ(bytes, WriteStream(ToStreamGraph(SparseSave())).bytes);
  EXPECT_EQ(FilesIn(dir_.path().string()), std::vector<std::string>{"Save.dat"}) << "no temporary file is left behind";
}

TEST_F(SaveFile, FailedWriteKeepsTheOldSave) {
  // The target is a folder with something inside: the final rename fails after the new stream
  // was written in full. The old content (here the folder) stays and no temporary file remains.
  std::filesystem::create_directory(SavePath());
  std::ofstream(SavePath() + "/keep") << "x";
  SaveDataObject::data = std::make_unique<SaveDataObject>(RichSave());
  SaveDataObject::Save();
  // The text is matched exactly as the code logs it, spelling included, so changing the message
  // means changing this line too.
  EXPECT_TRUE(log_->Contains(platform::LogLevel::Info, "Unkown Error : "));
  EXPECT_TRUE(std::filesystem::is_directory(SavePath()));
  EXPECT_EQ(FilesIn(dir_.path().string()), std::vector<std::string>{"Save.dat"});
}

TEST_F(SaveFile, UnreadableSaveIsKeptAsideBeforeTheNewPlayerIsWritten) {
  BinaryStream::Save(RichSave(), dir_.path().string(), "Save.dat");
  std::vector<std::uint8_t> damaged = ReadBytes(SavePath());
  // Half a stream still begins properly, so the load gets under way and fails at the missing end.
  // That is a different case from an empty file, which is not kept.
  damaged.resize(damaged.size() / 2);
  WriteBytes(SavePath(), damaged);

  EXPECT_FALSE(SaveDataObject::LoadData());
  EXPECT_TRUE(log_->Contains(platform::LogLevel::Info, "LoadError: unexpected end of stream"));
  SaveDataObject::InitNewSaveDataObject();

  const std::vector<std::string> files = FilesIn(dir_.path().string());
  ASSERT_EQ(files.size(), 2u);
  // In the sorted list the plain name comes before the longer name that starts with it, so the new
  // save is first and the kept one second. The rest of the kept name is not checked, only its
  // beginning.
  EXPECT_EQ(files[0], "Save.dat");
  EXPECT_EQ(files[1].rfind("Save.dat.damaged-", 0), 0u) << files[1];
  EXPECT_EQ(ReadBytes((dir_.path() / (files[1])).string()), damaged) << "the damaged save is kept byte for byte";
}

// The test makes no file, yet one of 0 bytes is there at the end: loading creates it. The first
// call thus covers the missing save and the second the empty one, and neither leaves a damaged
// copy.
TEST_F(SaveFile, EmptyOrMissingSaveIsNotKeptAside) {
  EXPECT_FALSE(SaveDataObject::LoadData());
  EXPECT_FALSE(SaveDataObject::LoadData());
  EXPECT_EQ(FilesIn(dir_.path().string()), std::vector<std::string>{"Save.dat"});
  EXPECT_EQ(std::filesystem::file_size(SavePath()), 0u);
}

// The stream is well formed and even has a gold member of the right type, so the class name of the
// root is the only thing to refuse it by. Nothing is left in memory afterwards.
TEST_F(SaveFile, ForeignRootIsRefused) {
  GraphBuilder b;
  b.SetRoot(b.AddClass("OtherRoot", kGameLibrary, {"gold"}, {TypeInfo::Prim(PrimitiveType::Int32)}, {Value::Prim(Primitive::Int32(1))}));
  WriteBytes(SavePath(), WriteStream(b.Take()).bytes);
  EXPECT_FALSE(SaveDataObject::LoadData());
  EXPECT_TRUE(log_->Contains("LoadError: the stream's root is not a SaveDataObject"));
  EXPECT_EQ(SaveDataObject::data, nullptr);
}

TEST_F(SaveFile, QueuedWriteGoesToTheInstalledWriterWithTheDelayNeverNegative) {
  std::vector<float> asked;
  TestSeam::SetQueuedSaveHandler([&](float d) { asked.push_back(d); });
  // There is nothing to write without a root, so the handler must not be called at all.
  SaveDataObject::QueueSave(0.25f);  // no root: nothing
  EXPECT_TRUE(asked.empty());
  SaveDataObject::data = std::make_unique<SaveDataObject>(SparseSave());
  SaveDataObject::QueueSave(SaveDataObject::DefaultQueuedSaveDelaySeconds);
  SaveDataObject::QueueSave(-3.0f);
  // The default delay arrives unchanged as 0.25 and -3 is raised to 0, so a handler never has to
  // deal with a time in the past.
  EXPECT_EQ(asked, (std::vector<float>{0.25f, 0.0f}));
}

}  // namespace

namespace {

// The rich save's graph with one change made to a copy of its nodes.
Graph Altered(const std::function<void(Graph& original, std::unordered_map<std::int32_t, Node>& nodes)>& change) {
  // Works on copies of the nodes held by id, then builds a new graph from them. The unordered map
  // gives them back in no set order, which does no harm because references and the root go by id,
  // not by position.
  Graph g = ToStreamGraph(RichSave());
  std::unordered_map<std::int32_t, Node> nodes;
  for (const Node& n : g.nodes()) nodes.emplace(n.id, n);
  change(g, nodes);
  Graph out;
  out.rootId = g.rootId;
  for (auto& [id, n] : nodes) out.Add(std::move(n));
  return out;
}

// Values and types are stored in the order of the names, so one index serves all three. A name
// that isn't there gives an index past the end, so callers must pass one the layout has.
std::size_t MemberIndex(const Node& n, const std::string& name) {
  const auto& names = n.layout->memberNames;
  return static_cast<std::size_t>(std::find(names.begin(), names.end(), std::string_view(name)) - names.begin());
}

// Each graph is a stream the writer accepts, and only its meaning is wrong. The loader must
// therefore check what a reference really leads to before following it; trusting the declared type
// could send it round a cycle.
TEST_F(SaveFile, WrongTypesAndCyclesFailIntoTheNewPlayerPath) {
  struct Case { const char* what; Graph graph; const char* error; };
  Case cases[] = {
      {"an int member holding a double", Altered([](Graph& g, auto& nodes) {
         Node& root = nodes.at(g.rootId);
         // The layout is held by shared pointer and may serve other nodes, so a copy is changed
         // and then put in place. Type and value change together, so that the stream itself stays
         // valid and only the loader can object.
         auto layout = std::make_shared<ClassLayout>(*root.layout);
         const std::size_t i = MemberIndex(root, "gold");
         layout->memberTypes[i] = TypeInfo::Prim(PrimitiveType::Double);
         root.values[i] = Value::Prim(Primitive::Double(1.5));
         root.layout = layout;
       }), "member gold of SaveDataObject has the wrong type"},
      {"a map member referring back to the root", Altered([](Graph& g, auto& nodes) {
         Node& root = nodes.at(g.rootId);
         // The declared type still promises a map; only the node behind the reference is wrong. It
         // is the class of that node that has to be checked.
         root.values[MemberIndex(root, "skillUpgrade")] = Value::Ref(g.rootId);
       }), "member skillUpgrade: not a hash map"},
      {"a map whose entries are the map itself", Altered([](Graph& g, auto& nodes) {
         Node& root = nodes.at(g.rootId);
         const std::int32_t mapId = root.values[MemberIndex(root, "charNew")].objectId;
         Node& map = nodes.at(mapId);
         // The reference leads to a class node where an array belongs, so the loader stops at the
         // first step and doesn't go round the loop.
         map.values[MemberIndex(map, "KeyValuePairs")] = Value::Ref(mapId);
       }), "member charNew: map entries are not an array"},
      {"a day's quest counts referring to the map of days", Altered([](Graph& g, auto& nodes) {
         Node& root = nodes.at(g.rootId);
         const std::int32_t days = root.values[MemberIndex(root, "dailyQuest")].objectId;
         for (auto& [id, n] : nodes) {
           // The target is a real map, so the check for a map passes. Its keys are dates, however,
           // and that is where reading it as quest counts must fail.
           if (n.kind == Node::Kind::Class && n.layout->name == "DailyQuest") n.values[MemberIndex(n, "questCount")] = Value::Ref(days);
         }
       }), "a key of questCount is not an int"},
      {"a day record of the wrong class", Altered([](Graph&, auto& nodes) {
         for (auto& [id, n] : nodes) {
           if (n.kind == Node::Kind::Class && n.layout->name == "DailyQuest") {
             auto layout = std::make_shared<ClassLayout>(*n.layout);
             layout->name = "DailyShopProduct";
             n.layout = layout;
           }
         }
       }), "expected a DailyQuest record"},
  };
  for (Case& c : cases) {
    // Confirms that the altered graph could be written, so that the failed load below is due to
    // its content.
    const WriteResult w = WriteStream(c.graph);
    ASSERT_TRUE(w.ok) << c.what << ": " << w.error;
    WriteBytes(SavePath(), w.bytes);
    // Cleared for each row, so the expected error can't be found in a line left by an earlier one.
    log_->Clear();
    EXPECT_FALSE(SaveDataObject::LoadData()) << c.what;
    EXPECT_EQ(SaveDataObject::data, nullptr);
    EXPECT_TRUE(log_->Contains(platform::LogLevel::Info, std::string("LoadError: ") + c.error))
        << c.what << ": " << (log_->Lines().empty() ? "" : log_->Lines().front().text);
    // A refused save may leave a copy beside it, so the whole folder is emptied. It is made again
    // because the next row writes into the same path.
    std::filesystem::remove_all(dir_.path().string());
    std::filesystem::create_directory(dir_.path().string());
  }
}

TEST_F(SaveFile, RepeatedDayKeyIsRefused) {
  const DateTime day = DateTime::FromCivil(2026, 3, 24, 0, 0, 0, platform::DateTimeKind::Local);
  // The same day once marked local and once unmarked: map keys compare by date and time only.
  GraphBuilder b;
  const TypeRef reward = TypeRef::Class("SaveDataObject+DailyReward", kGameLibrary);
  // Adds a new record on each call, so the two entries share nothing but the day, and the repeated
  // key is the only thing wrong.
  auto record = [&] {
    return Value::Ref(b.AddClass("SaveDataObject+DailyReward", kGameLibrary, {"claimedCount"}, {TypeInfo::Prim(PrimitiveType::Int32)},
                                 {Value::Prim(Primitive::Int32(1))}));
  };
  // Both keys have the same ticks and differ only in kind, so they count as one key. The load is
  // refused; neither entry quietly wins over the other.
  const std::int32_t map = b.AddDictionary(TypeRef::Date(), reward, false,
                                           {{Value::Prim(Primitive::Date(day)), record()},
                                            {Value::Prim(Primitive::Date(day.WithKind(platform::DateTimeKind::Unspecified))), record()}});
  b.SetRoot(b.AddClass("SaveDataObject", kGameLibrary, {"dailyReward"},
                       {TypeInfo::SystemClass(GenericName("System.Collections.Generic.Dictionary", {TypeRef::Date(), reward}))},
                       {Value::Ref(map)}));
  WriteBytes(SavePath(), WriteStream(b.Take()).bytes);
  EXPECT_FALSE(SaveDataObject::LoadData());
  EXPECT_TRUE(log_->Contains("LoadError: member dailyReward holds a key twice"));
}

// A save that can't be opened may still hold good progress, unlike one that was read and found
// damaged. So it is neither moved aside nor replaced, and writes are held for the rest of the run
// while play goes on in memory.
TEST_F(SaveFile, SaveThatCannotBeOpenedIsLeftAloneAndThisRunPlaysOnWithoutWriting) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"a save we may not read",
       [](const fs::path& save) {
         BinaryStream::Save(RichSave(), save.parent_path().string(), "Save.dat");
         fs::permissions(save, fs::perms::none);
       }},
      // Opening a named pipe for reading waits for a writer unless it is refused first.
      {"a named pipe", [](const fs::path& save) { ASSERT_EQ(::mkfifo(save.c_str(), 0644), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(SavePath());
    // The hold on writes and the root of the previous row are static state, so they are reset, and
    // the data path is then set again before the next load.
    SaveDataObject::ResetStatics();
    SaveDataObject::SetDataPathFileName(dir_.path().string(), "Save.dat");
    log_->Clear();
    c.make(SavePath());
    const bool pipe = fs::is_fifo(SavePath());
    // Reading a pipe would wait for a writer, so its content is not taken; further down it is only
    // checked that it is still a pipe.
    const std::string before = pipe ? "" : Bytes(SavePath());
    {
      // The guard lasts only for this block. The bytes of the save are read before and after it,
      // outside its reach.
      testsupport::PermissionsApply permissions;
      EXPECT_FALSE(SaveDataObject::LoadData());
      SaveDataObject::InitNewSaveDataObject();
      ASSERT_NE(SaveDataObject::data, nullptr) << "play goes on with a new player in memory";
      // Three ways of asking for a write, queued through the gold change, direct and immediate,
      // and each of them must respect the hold.
      SaveDataObject::AddGold(10);
      SaveDataObject::Save();
      SaveDataObject::SaveImmediate();
      EXPECT_TRUE(SaveDataObject::WritesHeld());
    }
    EXPECT_EQ(LinesWith(*log_, "could not be opened"), 1) << "one line at start, none per skipped write";
    EXPECT_EQ(LinesWith(*log_, "access authority error"), 0);
    EXPECT_EQ(LinesWith(*log_, "Unkown Error"), 0);
    EXPECT_EQ(FilesIn(dir_.path().string()), std::vector<std::string>{"Save.dat"}) << "not moved aside, nothing written beside";
    if (pipe) {
      EXPECT_TRUE(fs::is_fifo(SavePath()));
    } else {
      ASSERT_FALSE(before.empty());
      EXPECT_EQ(Bytes(SavePath()), before) << "the progress is intact";
    }
  }
}

// A write goes to a temporary file first, so a process killed in the middle leaves the old save
// whole and a partial file beside it, which the next load has to clear away.
TEST_F(SaveFile, WriteKilledHalfWayLeavesATemporaryThatTheNextStartRemoves) {
  BinaryStream::Save(RichSave(), dir_.path().string(), "Save.dat");
  const auto size = static_cast<std::size_t>(fs::file_size(SavePath()));
  // Files that only look alike stay.
  const std::vector<std::string> others = {"Save.dat.tmp-abc", "Other.dat.tmp-abcdef", "Save.dat.damaged-20260101-000000"};
  for (auto& name : others) std::ofstream(dir_.path() / name) << "keep";

  // SIGXFSZ is the signal for writing past a file size limit. The limit is half the size of the
  // present save, so the write stops well before the new stream is complete.
  const int signal = testsupport::KillMidWrite(
      [&] {
        // Other progress than the file holds, so that the file is written again.
        SaveDataObject::data = std::make_unique<SaveDataObject>(RichSave());
        SaveDataObject::data->gold += 1;
        SaveDataObject::Save();
      },
      size / 2);
  ASSERT_EQ(signal, SIGXFSZ) << "the write was cut half-way";
  std::vector<std::string> left = FilesIn(dir_.path().string());
  // The three look-alikes, the old save and one temporary file make five.
  ASSERT_EQ(left.size(), others.size() + 2);
  // The prefix has 13 characters and the random part 6, hence 19 in all; the short look-alike has
  // 16 and is not counted.
  EXPECT_EQ(std::count_if(left.begin(), left.end(), [](auto& n) { return n.rfind("Save.dat.tmp-", 0) == 0 && n.size() == 19; }), 1);

  ASSERT_TRUE(SaveDataObject::LoadData()) << "the old save is whole";
  std::vector<std::string> expected = others;
  expected.push_back("Save.dat");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FilesIn(dir_.path().string()), expected);
}

}  // namespace

namespace {

// Every byte the writer puts out stays as it was when these files were made: the record order,
// the numbering and which class records carry their metadata again.
TEST(SaveBytes, TheWriterPutsOutTheKeptFilesByteForByte) {
  struct Case {
    const char* file;
    SaveDataObject save;
  };
  // The saves are built in code, so a change to either builder, or to how a root becomes a stream,
  // shows up here as a difference from the kept files.
  const Case cases[] = {{"rich_save.dat", RichSave()}, {"sparse_save.dat", SparseSave()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::ifstream in(std::string(LINKBATTLE_SOURCE_DIR) + "/tests/core/golden/" + c.file, std::ios::binary);
    // The extra parentheses around the first argument keep the line from being parsed as a
    // function declaration.
    const std::vector<std::uint8_t> kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A missing file reads as empty, so it is caught here with a clear failure and not as a
    // difference at byte 0.
    ASSERT_FALSE(kept.empty());
    const auto written = platform::nrbf::WriteStream(ToStreamGraph(c.save));
    ASSERT_TRUE(written.ok) << written.error;
    // Given both ends, mismatch stops at the end of the shorter range. Both iterators must
    // therefore be at their ends, or a stream that is only the beginning of the other would pass.
    const auto diff = std::mismatch(kept.begin(), kept.end(), written.bytes.begin(), written.bytes.end());
    EXPECT_TRUE(diff.first == kept.end() && diff.second == written.bytes.end())
        << "first difference at byte " << (diff.first - kept.begin()) << " of " << kept.size() << " (written "
        << written.bytes.size() << ")";
  }
}

}  // namespace
