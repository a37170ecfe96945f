/*
 * Drives the turn state of a board that has no battle of its own: starting writes the granted
 * buffs into the shared map and opens input, then each update reopens input when a removal has
 * finished.
 */
#include "board/board_test_turns.h"

#include "board/board_battle.h"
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
  BoardBattle& battle = BoardBattle::Get();
  auto held = battle.GetCollectedBuffs();
  for (const BuffGrant& g : buffs) held->Set(g.num, g.level);
  battle.SetPlayerInput();
}

void BoardTestTurns::OnUpdate() {
  BoardBattle& battle = BoardBattle::Get();
  CircleManager* board = battle.GetCircleManager();
  // RemoveCircles freezes the board before it sets PlayerAction, so an unfrozen board in that
  // state means the removal is over.
  if (battle.IsPlayerAction() && board && !board->isCircleStop) battle.SetPlayerInput();
}
