// A headless world with the analytics stand-ins in its temp folder: results come back to the
// main thread through the engine, the clock for document stamps is fixed, and the device reads
// as a fixed test phone.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analytics/analytics_manager.h"
#include "analytics/cloud_services.h"
#include "platform/services/document_fields.h"
#include "platform/system/system_info.h"
#include "tests/support/headless_world.h"

namespace analyticstest {

class AnalyticsWorld : public testsupport::HeadlessWorld {
 protected:
  void SetUp() override;

  // Opens a fresh set of stand-ins in the data folder with these scripts.
  void UseServices(platform::AvailabilityScript availability = {}, platform::SignInScript signIn = {},
                   platform::DocumentScript documents = {}, bool databaseAvailable = true);
  // A kept object with the facade component, as a scene would make it.
  Velmora::Analytics::AnalyticsManager* CreateManager(bool trackSessions = true);
  // Steps frames until `done` holds (bounded: the stand-ins answer from their threads).
  bool StepUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // Starts a manager and steps until its backend is ready.
  Velmora::Analytics::AnalyticsManager* StartManager(bool trackSessions = true);

  // What reached the store so far.
  std::vector<platform::RecordedEvent> Events();
  std::vector<platform::RecordedEvent> EventsNamed(const std::string& name);
  std::optional<platform::DocumentFields> Document(const std::string& collection, const std::string& id);
  std::map<std::string, std::string> UserProperties();

  // Ends this run as the app would and starts the next one on the same folder.
  void Relaunch(platform::AvailabilityScript availability = {}, platform::SignInScript signIn = {});

  platform::SystemInfoValues device;
  std::chrono::system_clock::time_point utcNow;  ///< what the document stamps read
};

// The value of a parameter of an event, or none.
std::optional<platform::EventParameterValue> Param(const platform::RecordedEvent& e, const std::string& name);

}  // namespace analyticstest
