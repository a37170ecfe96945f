// Stands in for the battle in the board's test scene: opens the board for links, hands every
// turn straight back once a link is removed, and can start the stage with some buffs held so
// that the board shows its higher numbers, two-colour and doubling circles.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component_types.h"

class BoardTestTurns : public platform::Component {
  PLATFORM_COMPONENT(BoardTestTurns)

 public:
  struct BuffGrant {
    std::int32_t num = 0;    // buff number
    std::int32_t level = 1;  // level held from the start
    void VisitFields(platform::FieldVisitor& v);
  };
  std::vector<BuffGrant> buffs;

  void VisitFields(platform::FieldVisitor& v) override;

 protected:
  void OnStart() override;
  void OnUpdate() override;
};
