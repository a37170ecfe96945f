/*
 * Checks the document database through its public calls, on a store file in a temporary folder.
 * SetMerge queues a write and reports its outcome to a completion on a worker thread, so the tests
 * gather outcomes in a locked collector, wait for the expected number and only then read the
 * document back. They cover merging, value kinds, increments from several threads and from two
 * open databases, refused addresses and reopening. Scripted modes make writes fail, wait or
 * vanish. Two tests stand outside the fixture because they need the opening itself to fail.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cmath>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/services/analytics_service.h"
#include "platform/services/document_database.h"
#include "platform/services/cloud_store_file.h"
#include "tests/support/temp_folder.h"
#include "tests/support/log_capture.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

// Collects completions from the worker thread and lets the test wait for a number of them.
class Completions {
 public:
  // The returned callback keeps a pointer to this object, so the object must outlive the writes it
  // tracks. Each call records outcome and thread under one lock, which keeps the two lists the
  // same length and in the same order.
  DocumentDatabase::Completion Track() {
    return [this](const TaskOutcome& outcome) {
      std::lock_guard lock(mutex_);
      outcomes_.push_back(outcome);
      threads_.push_back(std::this_thread::get_id());
      // Notifying with the lock still held means a waiting test cannot return, and destroy the
      // condition variable, before this call is done with it.
      arrived_.notify_all();
    };
  }
  // Returns true once at least count outcomes are in, including those that came before the call,
  // and false if the timeout passes first. It does not notice extra ones; tests that care check
  // the size afterwards.
  bool WaitFor(std::size_t count, std::chrono::milliseconds timeout = 10s) {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, timeout, [&] { return outcomes_.size() >= count; });
  }
  // Returns a copy made under the lock, so a test can walk through it while the worker may still
  // be adding.
  std::vector<TaskOutcome> outcomes() {
    std::lock_guard lock(mutex_);
    return outcomes_;
  }
  std::vector<std::thread::id> threads() {
    std::lock_guard lock(mutex_);
    return threads_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<TaskOutcome> outcomes_;
  std::vector<std::thread::id> threads_;
};

class DocumentDatabaseTest : public testing::Test {
 protected:
  void SetUp() override {
    // If opening fails, the fatal check in SetUp makes gtest skip the test body, so db_ is never
    // null there.
    db_ = DocumentDatabase::Open(folder_.path());
    ASSERT_TRUE(db_);
  }
  // Writes and waits for the completion.
  TaskOutcome Write(std::string_view collection, std::string_view id, const FieldWrites& fields) {
    Completions c;
    db_->SetMerge(collection, id, fields, c.Track());
    EXPECT_TRUE(c.WaitFor(1));
    auto got = c.outcomes();
    // A missing completion has already failed the check above; the faulted outcome spares the
    // caller from indexing an empty list.
    return got.empty() ? TaskOutcome::Faulted("no completion") : got[0];
  }

  // Must stay above db_: members are destroyed in reverse order, so the database closes before its
  // folder goes.
  testsupport::TempFolder folder_;
  std::unique_ptr<DocumentDatabase> db_;
};

TEST_F(DocumentDatabaseTest, MergeReplacesGivenFieldsAndKeepsTheOthers) {
  ASSERT_TRUE(Write("users", "u1", {{"name", std::string("a")}, {"level", std::int64_t{3}}, {"ratio", 0.5}})
                  .IsCompleted());
  // Touches level and adds done. The comparison of the whole document below then also proves that
  // name and ratio were kept and that nothing else appeared.
  ASSERT_TRUE(Write("users", "u1", {{"level", std::int64_t{4}}, {"done", true}}).IsCompleted());

  const auto doc = db_->Read("users", "u1");
  ASSERT_TRUE(doc);
  const DocumentFields expected{{"done", true}, {"level", std::int64_t{4}}, {"name", std::string("a")}, {"ratio", 0.5}};
  EXPECT_EQ(*doc, expected);
}

TEST_F(DocumentDatabaseTest, ValuesReadBackWithTheirKinds) {
  // Number-like text stays text, a bool stays a bool, extremes survive.
  const FieldWrites fields{{"text", std::string("007")},
                           {"iso", std::string("2025-01-31T09:05:07.1234567Z")},
                           {"min", std::numeric_limits<std::int64_t>::min()},
                           {"max", std::numeric_limits<std::int64_t>::max()},
                           {"no", false},
                           {"d", -1.25e300}};
  // Three segments, collection/document/collection, make a valid collection path. The 64-bit
  // extremes would be rounded if they passed through a double, and "007" would come back as 7 if
  // it were read as a number.
  ASSERT_TRUE(Write("users/u1/sessions", "s1", fields).IsCompleted());
  const auto doc = db_->Read("users/u1/sessions", "s1");
  ASSERT_TRUE(doc);
  EXPECT_EQ(std::get<std::string>(doc->at("text")), "007");
  EXPECT_EQ(std::get<std::string>(doc->at("iso")), "2025-01-31T09:05:07.1234567Z");
  EXPECT_EQ(std::get<std::int64_t>(doc->at("min")), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(std::get<std::int64_t>(doc->at("max")), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(std::get<bool>(doc->at("no")), false);
  EXPECT_EQ(std::get<double>(doc->at("d")), -1.25e300);
  // The same id in another collection is another document.
  EXPECT_FALSE(db_->Read("users", "s1"));
}

TEST_F(DocumentDatabaseTest, NotANumberAndInfinitiesReadBackAsWrittenAndSurviveIncrements) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  ASSERT_TRUE(Write("users", "u1", {{"nan", nan}, {"inf", inf}, {"-inf", -inf}}).IsCompleted());
  // NaN + 1 stays NaN and infinity - 1 stays infinity, so both fields must keep their value and
  // their double kind. "-inf" is not in this write and must be left as it was.
  ASSERT_TRUE(Write("users", "u1", {{"nan", FieldIncrement{1}}, {"inf", FieldIncrement{-1}}}).IsCompleted());
  const auto doc = db_->Read("users", "u1");
  ASSERT_TRUE(doc);
  ASSERT_TRUE(std::holds_alternative<double>(doc->at("nan")));
  EXPECT_TRUE(std::isnan(std::get<double>(doc->at("nan"))));
  EXPECT_EQ(std::get<double>(doc->at("inf")), inf);
  EXPECT_EQ(std::get<double>(doc->at("-inf")), -inf);
}

TEST_F(DocumentDatabaseTest, AnIncrementBeyondSixtyFourBitsFaultsAndKeepsTheValue) {
  constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
  struct Case {
    std::int64_t stored, delta;
  };
  // Each sum leaves the range: max + 1, (max - 5) + 6 = max + 1, min - 1, and -2 + min = min - 2.
  // The last has the extreme in the delta instead of the stored value.
  for (const Case c : {Case{max, 1}, Case{max - 5, 6}, Case{min, -1}, Case{-2, min}}) {
    SCOPED_TRACE(std::to_string(c.stored) + " + " + std::to_string(c.delta));
    // Plain values, not increments, so each round starts from the same known state whatever the
    // one before left.
    ASSERT_TRUE(Write("users", "u1", {{"n", c.stored}, {"other", std::int64_t{1}}}).IsCompleted());
    const std::int64_t before = std::get<std::int64_t>(db_->Read("users", "u1")->at("n"));
    // The increment of "other" is harmless by itself, 1 + 1 = 2. It must still read 1 afterwards,
    // because one overflowing field faults the whole write.
    const TaskOutcome o = Write("users", "u1", {{"other", FieldIncrement{1}}, {"n", FieldIncrement{c.delta}}});
    EXPECT_TRUE(o.IsFaulted());
    EXPECT_NE(o.message.find("would overflow a 64-bit integer"), std::string::npos) << o.message;
    const auto doc = db_->Read("users", "u1");
    ASSERT_TRUE(std::holds_alternative<std::int64_t>(doc->at("n")));
    EXPECT_EQ(std::get<std::int64_t>(doc->at("n")), before);
    EXPECT_EQ(std::get<std::int64_t>(doc->at("other")), 1) << "the whole write is undone";
  }
  // The edge from the allowed side: (max - 1) + 1 is exactly max and must be accepted.
  ASSERT_TRUE(Write("users", "u1", {{"n", max - 1}}).IsCompleted());
  EXPECT_TRUE(Write("users", "u1", {{"n", FieldIncrement{1}}}).IsCompleted()) << "up to the maximum itself";
  EXPECT_EQ(std::get<std::int64_t>(db_->Read("users", "u1")->at("n")), max);
}

TEST(CloudStoreFile, ANamedPipeInItsPlaceIsRefusedAtOnceAndLeftAlone) {
  testsupport::TempFolder folder;
  // Opening a named pipe can block until someone opens its other end, so an Open that did not
  // check the file type first could hang here instead of failing.
  ASSERT_EQ(::mkfifo(CloudStoreFile(folder.path()).c_str(), 0644), 0);
  EXPECT_FALSE(DocumentDatabase::Open(folder.path()));
  EXPECT_FALSE(AnalyticsService::Open(folder.path()));
  // Neither attempt may have deleted the pipe or put a database file in its place.
  EXPECT_TRUE(std::filesystem::is_fifo(CloudStoreFile(folder.path())));
}

TEST_F(DocumentDatabaseTest, EmptyMergeCreatesTheDocument) {
  // Read keeps a missing document (no value) apart from one without fields (an empty map); a merge
  // with no fields must give the latter.
  ASSERT_TRUE(Write("users", "empty", {}).IsCompleted());
  const auto doc = db_->Read("users", "empty");
  ASSERT_TRUE(doc);
  EXPECT_TRUE(doc->empty());
}

TEST_F(DocumentDatabaseTest, IncrementsStartFromZeroAndKeepOtherFields) {
  ASSERT_TRUE(Write("users", "u1", {{"name", std::string("a")}, {"gold", std::string("lots")}}).IsCompleted());
  // The missing session_count counts from 0: 0 + 1 = 1 here, then 1 - 3 = -2 in the next write, so
  // counters may go below zero.
  ASSERT_TRUE(Write("users", "u1", {{"session_count", FieldIncrement{1}}, {"gold", FieldIncrement{5}}}).IsCompleted());
  ASSERT_TRUE(Write("users", "u1", {{"session_count", FieldIncrement{-3}}}).IsCompleted());
  ASSERT_TRUE(Write("users", "new", {{"n", FieldIncrement{7}}}).IsCompleted());

  const auto doc = db_->Read("users", "u1");
  ASSERT_TRUE(doc);
  EXPECT_EQ(std::get<std::int64_t>(doc->at("session_count")), -2);
  EXPECT_EQ(std::get<std::int64_t>(doc->at("gold")), 5);  // a non-number becomes a fresh counter
  EXPECT_EQ(std::get<std::string>(doc->at("name")), "a");
  EXPECT_EQ(std::get<std::int64_t>(db_->Read("users", "new")->at("n")), 7);
}

TEST_F(DocumentDatabaseTest, ConcurrentIncrementsAllCount) {
  constexpr int kThreads = 8;
  constexpr int kPerThread = 1000;
  Completions c;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      // The threads share one document and one collector. If an increment read the value and wrote
      // it back in separate steps, two threads could start from the same number and the sum would
      // fall short of 8000.
      for (int i = 0; i < kPerThread; ++i) db_->SetMerge("users", "u1", {{"kills", FieldIncrement{1}}}, c.Track());
    });
  for (auto& t : threads) t.join();
  // Joining the threads only means that all writes are queued; this waits until they are done,
  // with a longer limit because there are 8000.
  ASSERT_TRUE(c.WaitFor(kThreads * kPerThread, 60s));
  for (const auto& o : c.outcomes()) ASSERT_TRUE(o.IsCompleted()) << o.message;
  EXPECT_EQ(std::get<std::int64_t>(db_->Read("users", "u1")->at("kills")), kThreads * kPerThread);
}

TEST_F(DocumentDatabaseTest, IncrementsFromTwoOpenDatabasesOnOneFileAllCount) {
  // A lock inside one DocumentDatabase cannot order the writes of the other, so the increment has
  // to be atomic in the file itself. 200 from each side must give 400.
  auto other = DocumentDatabase::Open(folder_.path());
  ASSERT_TRUE(other);
  Completions c;
  for (int i = 0; i < 200; ++i) {
    db_->SetMerge("users", "u1", {{"n", FieldIncrement{1}}}, c.Track());
    other->SetMerge("users", "u1", {{"n", FieldIncrement{1}}}, c.Track());
  }
  ASSERT_TRUE(c.WaitFor(400, 60s));
  for (const auto& o : c.outcomes()) ASSERT_TRUE(o.IsCompleted()) << o.message;
  EXPECT_EQ(std::get<std::int64_t>(db_->Read("users", "u1")->at("n")), 400);
}

TEST_F(DocumentDatabaseTest, BadAddressesAreFaultedWritesThatStoreNothing) {
  struct Case {
    const char* collection;
    const char* id;
    const char* field;
  };
  // In order: an empty collection; a path of two segments, which names a document and not a
  // collection; an empty segment in the middle, at the start and at the end; an empty id; an id
  // containing a slash; an empty field name.
  const Case cases[] = {
      {"", "u1", "f"},         {"users/u1", "s1", "f"},   {"users//sessions", "s1", "f"},
      {"/users", "u1", "f"},   {"users/", "u1", "f"},     {"users", "", "f"},
      {"users", "a/b", "f"},   {"users", "u1", ""},
  };
  for (const auto& c : cases) {
    // Bad addresses are reported through the completion like any other fault, so Write gets its
    // outcome here without a timeout.
    const TaskOutcome o = Write(c.collection, c.id, {{c.field, std::int64_t{1}}});
    EXPECT_TRUE(o.IsFaulted()) << c.collection << " | " << c.id << " | " << c.field;
    EXPECT_FALSE(o.message.empty());
  }
  EXPECT_FALSE(db_->Read("users", "u1"));
  EXPECT_FALSE(db_->Read("users/u1", "s1"));
}

TEST_F(DocumentDatabaseTest, SqlLookingNamesAreStoredLiterally) {
  const std::string id = "x'); DROP TABLE cloud_documents; --";
  const std::string field = "f\" = 1; DELETE FROM cloud_document_fields; --";
  // Still a valid address: the middle segment holds no slash, so the path has three segments and
  // is stored rather than refused.
  const std::string collection = "users/'; DROP TABLE cloud_document_fields; --/sessions";
  ASSERT_TRUE(Write("users", "keep", {{"a", std::int64_t{1}}}).IsCompleted());
  // One plain value and one increment, so hostile names are tried with both kinds of write. The
  // "keep" document written before shows that the tables were not dropped or emptied.
  ASSERT_TRUE(Write(collection, id, {{field, std::string("'; --")}, {"n", FieldIncrement{2}}}).IsCompleted());

  const auto doc = db_->Read(collection, id);
  ASSERT_TRUE(doc);
  EXPECT_EQ(std::get<std::string>(doc->at(field)), "'; --");
  EXPECT_EQ(std::get<std::int64_t>(doc->at("n")), 2);
  ASSERT_TRUE(db_->Read("users", "keep"));
  EXPECT_EQ(std::get<std::int64_t>(db_->Read("users", "keep")->at("a")), 1);
}

TEST_F(DocumentDatabaseTest, CompletionsRunOnAWorkerThread) {
  Completions c;
  db_->SetMerge("users", "u1", {{"a", true}}, c.Track());
  db_->SetMerge("users", "", {{"a", true}}, c.Track());  // a fault too
  ASSERT_TRUE(c.WaitFor(2));
  // Callers must therefore expect a completion on another thread, even for an address that is
  // wrong from the start.
  for (auto id : c.threads()) EXPECT_NE(id, std::this_thread::get_id());
}

TEST_F(DocumentDatabaseTest, ScriptedFailuresFaultWithTheMessageAndWriteNothing) {
  // The scripted message must come back unchanged. The increment must not create the document
  // either, which the Read below checks.
  db_->SetScript({DocumentScript::WriteMode::Fail, "PERMISSION_DENIED: no"});
  const TaskOutcome o = Write("users", "u1", {{"n", FieldIncrement{1}}});
  EXPECT_TRUE(o.IsFaulted());
  EXPECT_EQ(o.message, "PERMISSION_DENIED: no");
  EXPECT_FALSE(db_->Read("users", "u1"));

  // An empty script brings back normal writing.
  db_->SetScript({});
  EXPECT_TRUE(Write("users", "u1", {{"n", FieldIncrement{1}}}).IsCompleted());
}

TEST_F(DocumentDatabaseTest, HeldWritesLandOnlyWhenReleased) {
  Completions c;
  db_->SetScript({DocumentScript::WriteMode::Hold, {}});
  db_->SetMerge("users", "u1", {{"n", FieldIncrement{1}}}, c.Track());
  db_->SetMerge("users", "u1", {{"n", FieldIncrement{1}}}, c.Track());
  // The mode counts at the time of SetMerge: resetting the script before the flush does not free
  // the two writes already held.
  db_->SetScript({});
  // Flush must return although writes are held, and it must not release them.
  db_->Flush();
  EXPECT_EQ(c.outcomes().size(), 0u);
  EXPECT_EQ(db_->HeldWriteCount(), 2u);
  EXPECT_FALSE(db_->Read("users", "u1"));

  db_->ReleaseHeldWrites();
  ASSERT_TRUE(c.WaitFor(2));
  EXPECT_EQ(db_->HeldWriteCount(), 0u);
  // Both held increments are applied on release, 0 + 1 + 1 = 2, with neither replacing the other.
  EXPECT_EQ(std::get<std::int64_t>(db_->Read("users", "u1")->at("n")), 2);
}

TEST_F(DocumentDatabaseTest, LostWritesNeverCompleteAndLaterWritesGoOn) {
  Completions c;
  db_->SetScript({DocumentScript::WriteMode::Lose, {}});
  db_->SetMerge("users", "lost", {{"n", std::int64_t{1}}}, c.Track());
  db_->SetScript({});
  db_->SetMerge("users", "kept", {{"n", std::int64_t{1}}}, c.Track());
  // The single completion can only be the one for "kept", which shows that a lost write does not
  // block those queued behind it. The flush then gives a stray second completion the chance to
  // show up before the count is checked.
  ASSERT_TRUE(c.WaitFor(1));
  db_->Flush();
  EXPECT_EQ(c.outcomes().size(), 1u);
  EXPECT_FALSE(db_->Read("users", "lost"));
  EXPECT_TRUE(db_->Read("users", "kept"));
}

TEST_F(DocumentDatabaseTest, DocumentsSurviveReopen) {
  ASSERT_TRUE(Write("users", "u1", {{"n", FieldIncrement{3}}}).IsCompleted());
  // The old database is destroyed first. Assigning directly would open the file a second time
  // while the first object still had it open.
  db_.reset();
  db_ = DocumentDatabase::Open(folder_.path());
  ASSERT_TRUE(db_);
  EXPECT_EQ(std::get<std::int64_t>(db_->Read("users", "u1")->at("n")), 3);
}

TEST(DocumentDatabaseOpen, AnUnusableFolderGivesNoDatabaseAndAnErrorLine) {
  testsupport::TempFolder folder;
  // A regular file used as a parent folder: nothing can be created below it, so Open cannot make
  // its store there.
  const auto file = folder.path() / "plain_file";
  std::ofstream(file) << "x";
  auto capture = std::make_shared<testsupport::CaptureSink>();
  // The log sinks are shared by the whole program, so the capture replaces them just for this call
  // and the defaults are put back before the last check. The test holds its own pointer to the
  // capture and can read it after the swap.
  Log::ClearSinks();
  Log::AddSink(capture);
  EXPECT_FALSE(DocumentDatabase::Open(file / "sub"));
  Log::SetDefaultSinks();
  EXPECT_TRUE(capture->Contains(LogLevel::Error, "cannot open the document database"));
}

}  // namespace
