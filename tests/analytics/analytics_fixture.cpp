/*
 * Builds a repeatable world for the analytics tests and gives them ways to drive it and read back
 * what was sent. Set-up fixes the data folder, the device values and the UTC clock before it opens
 * the services. Answers from the services are posted to the engine, so a test has to step frames
 * until the state it waits for is reached. The readers flush before they read, so work still
 * queued is counted too.
 */
#include "tests/analytics/analytics_fixture.h"

#include <thread>

#include "analytics/utc_text.h"
#include "core/save_data_object.h"
#include "platform/core/object.h"
#include "platform/system/data_folder.h"
#include "platform/system/settings.h"

namespace analyticstest {

using namespace Velmora::Analytics;

void AnalyticsWorld::SetUp() {
  HeadlessWorld::SetUp();
  platform::DataFolder::Set(dataDir());
  device.deviceModel = "TestMaker Phone 7";
  device.operatingSystem = "Debian GNU/Linux 12 (Linux 6.1.0 x86_64)";
  device.graphicsDeviceName = "";
  device.systemMemoryMb = 7826;
  device.systemLanguage = "Korean";
  device.appVersion = "1.0.0";
  device.engineVersion = "1.0.0";
  device.platformName = "LinuxPlayer";
  platform::SystemInfo::Override(device);
  // Month, hour, minute and second have one digit each, so a stamp without zero padding would
  // show.
  utcNow = std::chrono::sys_days{std::chrono::year{2025} / 1 / 31} + std::chrono::hours{9} +
           std::chrono::minutes{5} + std::chrono::seconds{7};
  // The clock reads the member at each call, so a test moves later stamps by adding to utcNow.
  SetUtcClock([this] { return utcNow; });
  UseServices();
}

void AnalyticsWorld::UseServices(platform::AvailabilityScript availability, platform::SignInScript signIn,
                                 platform::DocumentScript documents, bool databaseAvailable) {
  CloudServices::Options o;
  o.dataFolder = dataDir();
  // The engine is looked up when an answer arrives, not when the options are built.
  o.handBack = [](std::function<void()> fn) { platform::Engine::Get().Post(std::move(fn)); };
  o.availability = std::move(availability);
  o.signIn = std::move(signIn);
  o.documents = std::move(documents);
  o.databaseAvailable = databaseAvailable;
  CloudServices::Use(std::move(o));
}

AnalyticsManager* AnalyticsWorld::CreateManager(bool trackSessions) {
  auto* object = platform::Object::Create("Analytics");
  // Adding the component to an inactive object lets trackSessions be set before activation starts
  // the manager.
  object->SetActive(false);
  auto* manager = object->AddComponent<AnalyticsManager>();
  manager->trackSessions = trackSessions;
  object->SetActive(true);
  return manager;
}

bool AnalyticsWorld::StepUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  // The condition is tested before the first step, so one that already holds costs no frame.
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Step();
  }
  return true;
}

AnalyticsManager* AnalyticsWorld::StartManager(bool trackSessions) {
  AnalyticsManager* manager = CreateManager(trackSessions);
  // The manager may be destroyed while frames run, so the handle is tested before backendReady is
  // read.
  platform::Handle<AnalyticsManager> h(manager);
  EXPECT_TRUE(StepUntil([&] { return h && h->backendReady; }));
  return h.get();
}

std::vector<platform::RecordedEvent> AnalyticsWorld::Events() {
  auto analytics = CloudServices::Analytics();
  analytics->Flush();
  return analytics->ReadEvents();
}

std::vector<platform::RecordedEvent> AnalyticsWorld::EventsNamed(const std::string& name) {
  std::vector<platform::RecordedEvent> out;
  for (auto& e : Events())
    if (e.name == name) out.push_back(std::move(e));
  return out;
}

std::optional<platform::DocumentFields> AnalyticsWorld::Document(const std::string& collection,
                                                                 const std::string& id) {
  auto database = CloudServices::DefaultDatabase();
  database->Flush();
  return database->Read(collection, id);
}

std::map<std::string, std::string> AnalyticsWorld::UserProperties() {
  auto analytics = CloudServices::Analytics();
  analytics->Flush();
  return analytics->ReadUserProperties();
}

void AnalyticsWorld::Relaunch(platform::AvailabilityScript availability, platform::SignInScript signIn) {
  // Quit comes first because it ends a running session, which still needs the manager and the old
  // services.
  engine().Quit();
  platform::Engine::Reset();
  AnalyticsManager::ResetStatics();
  platform::Settings::Reset();  // read back from the file, as a new process would
  UseServices(std::move(availability), std::move(signIn));
}

std::optional<platform::EventParameterValue> Param(const platform::RecordedEvent& e, const std::string& name) {
  for (const auto& p : e.parameters)
    if (p.name == name) return p.value;
  return std::nullopt;
}

}  // namespace analyticstest
