/*
 * Keeps documents as rows of two SQLite tables, one naming the documents and one with a row for
 * each field. SetMerge checks a write and applies the script on the caller's thread, then posts
 * it; WriteBatch, on the queue's worker, groups posted writes into transactions and calls their
 * completions afterwards. Read goes round the queue with a connection of its own, so it sees
 * committed data alone. One mutex covers the script, the held writes and the closed flag, and
 * Close depends on it to refuse new writes before it stops the worker.
 */
#include "platform/services/document_database.h"

#include <algorithm>
#include <type_traits>

#include "platform/core/log.h"
#include "platform/services/cloud_store_file.h"
#include "platform/services/document_path.h"
#include "platform/services/sqlite_connection.h"

namespace platform {

namespace {

// Values carry their kind beside them so that booleans and number-like text read back as written.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS cloud_documents (
  collection  TEXT NOT NULL,
  document_id TEXT NOT NULL,
  PRIMARY KEY (collection, document_id)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS cloud_document_fields (
  collection  TEXT NOT NULL,
  document_id TEXT NOT NULL,
  field       TEXT NOT NULL,
  kind        TEXT NOT NULL CHECK (kind IN ('text', 'integer', 'double', 'bool')),
  value,
  PRIMARY KEY (collection, document_id, field)
) WITHOUT ROWID;
)sql";

constexpr const char* kInsertDocument =
    "INSERT OR IGNORE INTO cloud_documents (collection, document_id) VALUES (?1, ?2)";
constexpr const char* kSetField =
    "INSERT INTO cloud_document_fields (collection, document_id, field, kind, value) VALUES (?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT (collection, document_id, field) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kReadField =
    "SELECT kind, value FROM cloud_document_fields WHERE collection = ?1 AND document_id = ?2 AND field = ?3";
// A conflict still counts as success: the write completes although the field keeps its old value.
constexpr const char* kSetFieldIfMissing =
    "INSERT INTO cloud_document_fields (collection, document_id, field, kind, value) VALUES (?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT (collection, document_id, field) DO NOTHING";
// A number field grows by the delta (a NaN, kept as text, stays NaN); anything else is replaced
// by it, as a fresh counter. An integer sum beyond 64 bits is refused before this runs.
constexpr const char* kIncrementField =
    "INSERT INTO cloud_document_fields (collection, document_id, field, kind, value) "
    "VALUES (?1, ?2, ?3, 'integer', ?4) "
    "ON CONFLICT (collection, document_id, field) DO UPDATE SET "
    "value = CASE WHEN kind = 'double' AND typeof(value) = 'text' THEN value "
    "WHEN kind IN ('integer', 'double') THEN value + excluded.value ELSE excluded.value END, "
    "kind = CASE WHEN kind = 'double' THEN 'double' ELSE 'integer' END";

// The fault of a write issued after Close.
constexpr const char* kClosedError = "the cloud store is closed";

// Writes per transaction: bounds how long completions wait behind a long queue.
constexpr std::size_t kMaxBatch = 512;

// Binds kind and value as parameters 4 and 5, for a FieldWrite or for the DocumentValue inside a
// FieldSetIfMissing. An increment or a set-if-missing itself matches no branch and binds nothing,
// so WriteBatch sorts those out first.
template <class Value>
void BindFieldValue(SqliteStatement& s, const Value& value) {
  std::visit(
      [&](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::string>) {
          s.BindText(4, "text");
          s.BindText(5, v);
        } else if constexpr (std::is_same_v<V, std::int64_t>) {
          s.BindText(4, "integer");
          s.BindInt64(5, v);
        } else if constexpr (std::is_same_v<V, double>) {
          s.BindText(4, "double");
          s.BindDouble(5, v);
        } else if constexpr (std::is_same_v<V, bool>) {
          s.BindText(4, "bool");
          s.BindInt64(5, v ? 1 : 0);
        }
      },
      value);
}

}  // namespace

std::unique_ptr<DocumentDatabase> DocumentDatabase::Open(const std::filesystem::path& dataFolder,
                                                         DocumentScript script) {
  std::string error;
  auto connection = OpenCloudStore(dataFolder, kSchema, error);
  if (!connection) {
    Log::Error("[CloudStore] cannot open the document database in {}: {}", dataFolder.string(), error);
    return nullptr;
  }
  return std::unique_ptr<DocumentDatabase>(
      new DocumentDatabase(CloudStoreFile(dataFolder), std::move(connection), std::move(script)));
}

DocumentDatabase::DocumentDatabase(std::filesystem::path file, std::unique_ptr<SqliteConnection> connection,
                                   DocumentScript script)
    : file_(std::move(file)),
      connection_(std::move(connection)),
      script_(std::move(script)),
      queue_([this](std::vector<Write>& batch) { WriteBatch(batch); }) {}

// Members go in reverse order: the queue first, which finishes its jobs while the rest still
// exists, then the statements, then the connection they were prepared on.
DocumentDatabase::~DocumentDatabase() = default;

void DocumentDatabase::SetMerge(std::string_view collectionPath, std::string_view documentId,
                                const FieldWrites& fields, Completion done) {
  Write write{std::string(collectionPath), std::string(documentId), fields, std::move(done), {}};
  write.invalid = DocumentAddressError(collectionPath, documentId);
  if (write.invalid.empty() && fields.count(std::string()) != 0) write.invalid = "empty field name";
  {
    // A unique_lock, since the closed path must let go before it calls `done`: a completion that
    // calls SetMerge again would lock the same mutex twice.
    std::unique_lock lock(scriptMutex_);
    if (closed_) {
      lock.unlock();
      if (write.done) write.done(TaskOutcome::Faulted(kClosedError));
      return;
    }
    // A write with a bad address skips the script and faults through the queue, even in Hold or
    // Lose mode.
    if (write.invalid.empty()) {
      switch (script_.writes) {
        case DocumentScript::WriteMode::Apply: break;
        case DocumentScript::WriteMode::Fail: write.invalid = script_.failMessage; break;
        case DocumentScript::WriteMode::Hold: held_.push_back(std::move(write)); return;
        case DocumentScript::WriteMode::Lose: return;
      }
    }
    // Posted under the lock, so that Close cannot come between the test and the post.
    queue_.Post(std::move(write));
  }
}

void DocumentDatabase::Close() {
  {
    std::lock_guard lock(scriptMutex_);
    if (closed_) return;
    closed_ = true;
    held_.clear();
  }
  // Outside the lock: the last completions run during Stop, and one that issues another write
  // needs scriptMutex_, which would leave both threads waiting.
  queue_.Stop();
  // Freed before the connection, because sqlite3_close refuses to close while prepared statements
  // remain. The worker has been joined, so this thread may touch both.
  statements_.reset();
  if (!connection_->Checkpoint())
    Log::Error("[CloudStore] the document database's log stays beside the store: {}", connection_->LastError());
  connection_.reset();
}

// Prepared once on the worker thread and kept for its life.
struct DocumentDatabase::Statements {
  explicit Statements(SqliteConnection& db)
      : insertDocument(db, kInsertDocument),
        setField(db, kSetField),
        setFieldIfMissing(db, kSetFieldIfMissing),
        incrementField(db, kIncrementField),
        readField(db, kReadField),
        savepoint(db, "SAVEPOINT write"),
        release(db, "RELEASE write"),
        rollback(db, "ROLLBACK TO write") {}
  bool ok() const {
    return insertDocument.ok() && setField.ok() && setFieldIfMissing.ok() && incrementField.ok() && readField.ok() &&
           savepoint.ok() && release.ok() && rollback.ok();
  }
  SqliteStatement insertDocument;
  SqliteStatement setField;
  SqliteStatement setFieldIfMissing;
  SqliteStatement incrementField;
  SqliteStatement readField;
  SqliteStatement savepoint;
  SqliteStatement release;
  SqliteStatement rollback;
};

void DocumentDatabase::WriteBatch(std::vector<Write>& batch) {
  SqliteConnection& db = *connection_;
  if (!statements_) statements_ = std::make_unique<Statements>(db);
  SqliteStatement& insertDocument = statements_->insertDocument;
  SqliteStatement& setField = statements_->setField;
  SqliteStatement& incrementField = statements_->incrementField;
  const bool prepared = statements_->ok();

  for (std::size_t begin = 0; begin < batch.size(); begin += kMaxBatch) {
    // With 1200 writes the ranges are 0 to 511, 512 to 1023 and 1024 to 1199, each with its own
    // commit and completions.
    const std::size_t end = std::min(batch.size(), begin + kMaxBatch);
    std::vector<TaskOutcome> outcomes(end - begin);
    // IMMEDIATE takes the write lock at the start, so no other connection can change a field
    // between the overflow check and the increment.
    const bool open = prepared && db.Exec("BEGIN IMMEDIATE");
    const std::string openError = prepared ? db.LastError() : "cannot prepare the document statements";

    for (std::size_t i = begin; i < end; ++i) {
      Write& w = batch[i];
      TaskOutcome& outcome = outcomes[i - begin];
      if (!w.invalid.empty()) {
        outcome = TaskOutcome::Faulted(w.invalid);
        continue;
      }
      if (!open) {
        outcome = TaskOutcome::Faulted(openError);
        continue;
      }
      // Each write is all or nothing inside the batch's transaction.
      statements_->savepoint.Run();
      // The document row comes first, so a write with no fields still creates a document that Read
      // finds.
      insertDocument.BindText(1, w.collection);
      insertDocument.BindText(2, w.documentId);
      bool ok = insertDocument.Run();
      std::string refused;
      for (auto it = w.fields.begin(); ok && it != w.fields.end(); ++it) {
        const auto& [field, value] = *it;
        const auto* inc = std::get_if<FieldIncrement>(&value);
        const auto* ifMissing = std::get_if<FieldSetIfMissing>(&value);
        // Assigns, then tests: a non-empty text refuses the increment and with it the whole write.
        // The check reads inside this transaction, so it counts increments made earlier in the
        // batch.
        if (inc && (refused = IncrementOverflow(w, field, inc->delta), !refused.empty())) {
          ok = false;
          break;
        }
        // An increment of 3 turns the integer 5 into 8, and the text "abc" or a missing field into
        // 3.
        SqliteStatement& s = inc ? incrementField : ifMissing ? statements_->setFieldIfMissing : setField;
        s.BindText(1, w.collection);
        s.BindText(2, w.documentId);
        s.BindText(3, field);
        if (inc)
          s.BindInt64(4, inc->delta);
        else if (ifMissing)
          BindFieldValue(s, ifMissing->value);
        else
          BindFieldValue(s, value);
        ok = s.Run();
      }
      if (ok) {
        statements_->release.Run();
      } else {
        // LastError is read before the rollback, which would replace the message.
        outcome = TaskOutcome::Faulted(refused.empty() ? db.LastError() : refused);
        // ROLLBACK TO undoes this write but leaves its savepoint in place; the release removes it.
        // Earlier writes of the transaction stay.
        statements_->rollback.Run();
        statements_->release.Run();
      }
    }

    // A failed commit takes back the whole range: writes that looked completed now fault with the
    // commit's error, while those already faulted keep their own reason.
    if (open && !db.Exec("COMMIT")) {
      const std::string error = db.LastError();
      db.Exec("ROLLBACK");
      for (auto& o : outcomes)
        if (o.IsCompleted()) o = TaskOutcome::Faulted(error);
    }
    // Called after the commit and in batch order, so a completion that calls Read finds its own
    // write.
    for (std::size_t i = begin; i < end; ++i)
      if (batch[i].done) batch[i].done(outcomes[i - begin]);
  }
}

// With 9223372036854775807 stored, a delta of 1 is refused; 5 with a delta of -8 gives -3 and
// passes. A missing field, a double, text or a boolean gives an empty text, as there is no integer
// sum to overflow. Uses the worker's prepared statement, so it belongs inside WriteBatch.
std::string DocumentDatabase::IncrementOverflow(const Write& w, const std::string& field, std::int64_t delta) {
  SqliteStatement& read = statements_->readField;
  read.BindText(1, w.collection);
  read.BindText(2, w.documentId);
  read.BindText(3, field);
  std::string error;
  std::int64_t sum = 0;
  if (read.Step() == SqliteStatement::Result::Row && read.ColumnText(0) == "integer" && read.ColumnIsInteger(1) &&
      __builtin_add_overflow(read.ColumnInt64(1), delta, &sum))
    error = "the increment of field '" + field + "' would overflow a 64-bit integer; the value stays " +
            std::to_string(read.ColumnInt64(1));
  read.Reset();
  return error;
}

// None stands for a missing document and for a file that cannot be opened; a document without
// fields gives an empty map.
std::optional<DocumentFields> DocumentDatabase::Read(std::string_view collectionPath,
                                                     std::string_view documentId) const {
  std::string error;
  auto db = SqliteConnection::Open(file_, error);
  if (!db) {
    Log::Error("[CloudStore] cannot read {}/{}: {}", collectionPath, documentId, error);
    return std::nullopt;
  }
  SqliteStatement exists(*db, "SELECT 1 FROM cloud_documents WHERE collection = ?1 AND document_id = ?2");
  exists.BindText(1, collectionPath);
  exists.BindText(2, documentId);
  // The statement stays on its row until the function returns, which keeps its read transaction
  // open: the fields below come from the same state of the file even if the worker commits in
  // between.
  if (exists.Step() != SqliteStatement::Result::Row) return std::nullopt;

  SqliteStatement fields(*db,
                         "SELECT field, kind, value FROM cloud_document_fields "
                         "WHERE collection = ?1 AND document_id = ?2 ORDER BY field");
  fields.BindText(1, collectionPath);
  fields.BindText(2, documentId);
  DocumentFields out;
  while (fields.Step() == SqliteStatement::Result::Row) {
    // The stored kind picks the type, not SQLite's own: a boolean lies there as an integer, and a
    // NaN as text that ColumnDouble turns back.
    const std::string kind = fields.ColumnText(1);
    DocumentValue value;
    if (kind == "integer")
      value = fields.ColumnInt64(2);
    else if (kind == "double")
      value = fields.ColumnDouble(2);
    else if (kind == "bool")
      value = fields.ColumnInt64(2) != 0;
    else
      value = fields.ColumnText(2);
    out.emplace(fields.ColumnText(0), std::move(value));
  }
  return out;
}

// Writes already posted or held keep the treatment they got when issued.
void DocumentDatabase::SetScript(DocumentScript script) {
  std::lock_guard lock(scriptMutex_);
  script_ = std::move(script);
}

// Released writes bypass the current script and line up behind those posted in the meantime, so a
// late one can replace a newer value of the same field.
void DocumentDatabase::ReleaseHeldWrites() {
  std::vector<Write> held;
  {
    std::lock_guard lock(scriptMutex_);
    held.swap(held_);
  }
  for (auto& w : held) queue_.Post(std::move(w));
}

std::size_t DocumentDatabase::HeldWriteCount() const {
  std::lock_guard lock(scriptMutex_);
  return held_.size();
}

void DocumentDatabase::Flush() { queue_.Drain(); }

}  // namespace platform
