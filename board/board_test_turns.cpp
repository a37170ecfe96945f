/*
 * Writes the configured buffs into the collected map at start, then checks every frame whether a
 * removal has finished and, if so, returns the stage to player input.
 */
#include "board/board_test_turns.h"

#include "battle/buff_manager.h"
#include "battle/stage_controller.h"
#include "board/circle_manager.h"
#include "core/buff_data.h"
#include "platform/core/fields.h"

PLATFORM_REGISTER_COMPONENT(BoardTestTurns)

void BoardTestTurns::BuffGrant::VisitFields(platform::FieldVisitor& v) {
  v.Field("num", num);
  v.Field("level", level);
}

void BoardTestTurns::VisitFields(platform::FieldVisitor& v) { v.Field("buffs", buffs); }

void BoardTestTurns::OnStart() {
  if (!buffs.empty() && !BuffData::IsLoaded() && !BuffData::InitStaticData().ok()) buffs.clear();
  auto held = BuffManager::GetCollectedBuffs();
  for (const BuffGrant& g : buffs) held->Set(g.num, g.level);
  StageController::SetPlayerInput();
}

void BoardTestTurns::OnUpdate() {
  CircleManager* board = StageController::GetCircleManager();
  // RemoveCircles freezes the board before it sets PlayerAction, so a clear flag here means the
  // removal is over.
  if (StageController::IsPlayerAction() && board && !board->isCircleStop) StageController::SetPlayerInput();
}
