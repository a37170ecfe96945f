// The start-up controller: loads the balance tables and the save state before any other reader,
// shows the three balances and keeps them in step with the save state's currency events. The
// first one is kept across scenes; a later copy removes itself.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/component_types.h"
#include "platform/core/handle.h"
#include "platform/ui/text.h"

class GameController : public platform::Component {
  PLATFORM_COMPONENT(GameController)

 public:
  // Runs before every component that reads the tables or the save; only the ad service is earlier.
  static constexpr int kExecutionOrder = -900;
  int ExecutionOrder() const override { return kExecutionOrder; }

  static platform::Handle<GameController> gc;  // the kept instance

  platform::Handle<platform::Text> goldText;
  platform::Handle<platform::Text> gemText;
  platform::Handle<platform::Text> key01Text;

  void VisitFields(platform::FieldVisitor& v) override;
  // The scene buttons reach LoadStage and LoadScene by name.
  static void DeclareMethods(platform::MethodTable& m);

  // The six tables in start-up order; false (with the table's error logged) at the first failure.
  static bool LoadBalanceData();
  // Points the save at "Save.dat" in the data folder, loads it or makes a new player, shows balances.
  static void LoadSaveData();

  static void ShowGold(std::int32_t gold);
  static void ShowGem(std::int32_t gem);
  static void ShowKey01(std::int32_t key01);

  // Scene buttons.
  void LoadStage();
  void LoadScene(const std::string& sName);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
};
