// How a lower layer asks a higher one: the lower layer owns a small interface whose default
// answers are those of a scene without the higher part, and the higher layer fills it once, from
// a static initialiser in its own .cpp, with answers that call its real operations:
//
//   // board/board_battle.h (the lower layer)
//   class BoardBattle : public Upcall<BoardBattle> {
//    public:
//     virtual bool IsPlayerInput() const { return false; }
//   };
//   // battle/board_battle_answers.cpp (the higher layer)
//   struct Answers final : BoardBattle {
//     bool IsPlayerInput() const override { return StageController::IsPlayerInput(); }
//   } answers;
//   const bool filled = BoardBattle::Fill(answers);
//
//   BoardBattle::Get().IsPlayerInput();  // the board's call
//
// The answers hold no state (they read the higher layer's statics), so a fill is the program,
// like a component registration, and no reset hook clears it.
#pragma once

template <class Interface>
class Upcall {
 public:
  // The filled answers, or the interface's defaults while nothing filled it.
  static Interface& Get() { return filled_ ? *filled_ : Unfilled(); }
  // Called once by the higher layer's static initialiser; returns true so it can initialise a
  // static. The answers must live as long as the program.
  static bool Fill(Interface& answers) {
    filled_ = &answers;
    return true;
  }

 protected:
  // Never deleted through the interface.
  ~Upcall() = default;

 private:
  static Interface& Unfilled() {
    static struct : Interface {} none;
    return none;
  }
  static inline Interface* filled_ = nullptr;
};
