// The cloud service stand-ins of this process: the document database, the analytics service,
// the availability check and the anonymous sign-in. The default set opens on first use in the
// data folder (again when the data folder changes), with results handed back to the main thread;
// Use installs a set of its own (folder, executor and scripted answers) and ResetStatics goes back
// to the default. The process closes the set on its way out.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/services/analytics_service.h"
#include "platform/services/anonymous_auth.h"
#include "platform/services/availability_check.h"
#include "platform/services/document_database.h"
#include "platform/services/executor.h"

namespace Velmora::Analytics {

class CloudServices {
 public:
  // How a set of services is opened.
  struct Options {
    std::filesystem::path dataFolder;              ///< where the cloud store file lives
    platform::Executor handBack;                   ///< how results reach the main thread
    platform::AvailabilityScript availability;     ///< answers of the availability check
    platform::SignInScript signIn;                 ///< answers of the sign-in
    platform::DocumentScript documents;            ///< treatment of document writes
    bool databaseAvailable = true;                 ///< false: the device has no document database
  };

  // The default instance of each service; none when it could not be opened. Handles stay valid
  // after the set is replaced.
  static std::shared_ptr<platform::DocumentDatabase> DefaultDatabase();
  static std::shared_ptr<platform::AnalyticsService> Analytics();
  static std::shared_ptr<platform::AvailabilityCheck> Availability();
  static std::shared_ptr<platform::AnonymousAuth> Auth();

  // Opens a new set now and uses it from here on.
  static void Use(Options options);
  // Drops the set; the next use opens the default one (data folder, main-thread hand-back).
  static void ResetStatics();
  // At the process's end: every queued record and write reaches the store, which is then
  // checkpointed and closed, so its file alone holds every row. Handles still held see closed
  // services (writes fault, events are dropped); later uses get none and open nothing.
  static void Close();
};

}  // namespace Velmora::Analytics
