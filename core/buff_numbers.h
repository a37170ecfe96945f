// The buff numbers that the game's code reads by name; everything else about a buff (weights,
// effect values, exclusions, texts) is in the buff table.
#pragma once

#include <cstdint>

namespace BuffNum {

inline constexpr std::int32_t First = 13001;          // icons and table rows count from here
inline constexpr std::int32_t MoreCircles = 13001;    // the board holds more circles
inline constexpr std::int32_t RedWeight = 13002;      // + 0, 1, 2: Red, Blu, Yel spawn weight
inline constexpr std::int32_t HigherNumbers = 13005;  // its level sets how high numbers go
inline constexpr std::int32_t DualWeight = 13006;     // + 0, 1, 2: RedBlu, BluYel, YelRed weight
inline constexpr std::int32_t Doubling = 13009;       // the doubling circle's chance
inline constexpr std::int32_t SelectAll = 13010;      // a link may take the whole board
inline constexpr std::int32_t Recover = 13011;        // immediate: heal a share of max HP
inline constexpr std::int32_t WaveAttack = 13012;     // attack up during the wave it was taken in
inline constexpr std::int32_t Revive = 13013;         // one revive while at level 1
inline constexpr std::int32_t Attack = 13014;         // attack percent
inline constexpr std::int32_t MaxHp = 13015;          // max HP percent; immediate: heal as much
inline constexpr std::int32_t Critical = 13016;       // critical chance percent
inline constexpr std::int32_t DamageCut = 13017;      // damage taken cut percent
inline constexpr std::int32_t ExtraCircle = 13018;    // a hit may add a board circle
inline constexpr std::int32_t CriticalExtra = 13019;  // critical chance percent, added to 13016
inline constexpr std::int32_t AttackExtra = 13020;    // attack percent, added to 13014
inline constexpr std::int32_t MaxHpExtra = 13023;     // max HP percent, added to 13015
inline constexpr std::int32_t Dodge = 13024;          // chance to dodge an enemy hit
inline constexpr std::int32_t SkillPower = 13025;     // skill hits percent

}  // namespace BuffNum
