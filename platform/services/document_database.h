// The cloud document database stand-in: documents addressed by collection path and document id,
// kept in the cloud store file of the app data folder. Writes are merge-all (the given fields are
// created or replaced, the others kept, the document created when missing) and may carry
// server-side integer increments or first-only values. Writes run on the database's worker thread, and their
// completions run there too, with faults as values. Safe to call from any thread.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/background_queue.h"
#include "platform/services/document_fields.h"
#include "platform/services/task_outcome.h"

namespace platform {

class SqliteConnection;

// How the stand-in treats the next writes, for tests.
struct DocumentScript {
  enum class WriteMode {
    Apply,  ///< written, then completed (the normal case)
    Fail,   ///< not written; completed faulted with `failMessage`
    Hold,   ///< neither written nor completed until ReleaseHeldWrites (a late answer)
    Lose,   ///< never written, never completed
  };
  WriteMode writes = WriteMode::Apply;         ///< the mode of each write as it is issued
  std::string failMessage = "PERMISSION_DENIED: write rejected";  ///< the fault text of a failed write
};

class DocumentDatabase {
 public:
  using Completion = std::function<void(const TaskOutcome& outcome)>;

  // Opens the database in `dataFolder` (created when missing). None, with an error logged, when
  // the file cannot be opened: the database is then unavailable.
  static std::unique_ptr<DocumentDatabase> Open(const std::filesystem::path& dataFolder,
                                                DocumentScript script = {});
  // Writes already issued are carried out first; held ones are dropped without completion.
  ~DocumentDatabase();

  // Carries out every write issued so far (held ones are dropped without completion), puts the
  // log into the database file and closes it. A later write completes faulted at once, on the
  // caller's thread. Not from a completion.
  void Close();

  // --- Writing
  // Merges `fields` into the document. The map is copied before the call returns. `done` (may be
  // empty) runs on the worker thread once the write is committed or has failed; a bad collection
  // path, document id or empty field name is a faulted write.
  void SetMerge(std::string_view collectionPath, std::string_view documentId, const FieldWrites& fields,
                Completion done = {});

  // --- Reading back (tests and tools): the document as committed now, or none when missing.
  // Reads on the calling thread through a connection of its own.
  std::optional<DocumentFields> Read(std::string_view collectionPath, std::string_view documentId) const;

  // --- Scripting (tests)
  void SetScript(DocumentScript script);
  // Carries out the writes held so far (written and completed as usual).
  void ReleaseHeldWrites();
  std::size_t HeldWriteCount() const;
  // Blocks until every write issued so far (held ones aside) is committed and completed.
  void Flush();

 private:
  struct Write {
    std::string collection;
    std::string documentId;
    FieldWrites fields;
    Completion done;
    std::string invalid;  ///< when not empty, the write faults with this text (bad address, scripted failure)
  };

  DocumentDatabase(std::filesystem::path file, std::unique_ptr<SqliteConnection> connection, DocumentScript script);
  void WriteBatch(std::vector<Write>& batch);
  // Why incrementing `field` by `delta` would leave the 64-bit range, or "" when it fits.
  std::string IncrementOverflow(const Write& w, const std::string& field, std::int64_t delta);

  std::filesystem::path file_;
  struct Statements;
  std::unique_ptr<SqliteConnection> connection_;  ///< used by the worker only
  std::unique_ptr<Statements> statements_;        ///< the worker's prepared statements
  mutable std::mutex scriptMutex_;  ///< guards the script, the held writes and `closed_`
  DocumentScript script_;
  std::vector<Write> held_;
  bool closed_ = false;
  BackgroundQueue<Write> queue_;  // last: its worker uses everything above
};

}  // namespace platform
