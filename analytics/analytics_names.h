// The names the analytics sends: events, parameters, currency sources and document collections.
#pragma once

namespace Velmora::Analytics {

// AnalyticsManager sends the first four itself: the session pair when a session opens and closes,
// and the currency pair according to the sign of a balance change.
struct AnalyticsEventNames {
  static constexpr const char* SessionStart = "app_session_start";
  static constexpr const char* SessionEnd = "app_session_end";
  static constexpr const char* CurrencyEarned = "currency_earned";
  static constexpr const char* CurrencySpent = "currency_spent";
  static constexpr const char* StageStart = "stage_start";
  static constexpr const char* WaveReached = "wave_reached";
  static constexpr const char* StageClear = "stage_clear";
  static constexpr const char* StageFail = "stage_fail";
  static constexpr const char* PlayerDeath = "player_death";
  static constexpr const char* EnemyKilled = "enemy_killed";
  static constexpr const char* DailyQuestClaimed = "daily_quest_claimed";
  static constexpr const char* DailyRewardClaimed = "daily_reward_claimed";
  static constexpr const char* TutorialComplete = "tutorial_step_complete";
  static constexpr const char* PerfSample = "perf_sample";
};

// Keys within one event must differ, because AnalyticsMap::Set replaces the value of a key it
// already holds. A currency event carries CurrencyType, Delta and Source together.
struct AnalyticsParamNames {
  static constexpr const char* StageId = "stage_id";
  static constexpr const char* WaveNum = "wave_num";
  static constexpr const char* PlaySeconds = "play_seconds";
  static constexpr const char* SkillNum = "skill_num";
  static constexpr const char* DeathCause = "death_cause";
  static constexpr const char* CurrencyType = "currency_type";
  // For currency events this is a magnitude: a fall from 100 to 70 sends 30, and the event name
  // tells the direction.
  static constexpr const char* Delta = "delta";
  static constexpr const char* Source = "source";
  static constexpr const char* SessionId = "session_id";
  // Whole seconds; the session document uses the same text as a field name.
  static constexpr const char* DurationSeconds = "duration_seconds";
  static constexpr const char* DayIndex = "day_index";
  static constexpr const char* StepId = "step_id";
  static constexpr const char* AvgFps = "avg_fps";
  static constexpr const char* MinFps = "min_fps";
  static constexpr const char* DeviceModel = "device_model";
};

// Where a currency change came from; announced by the code that moves the currency.
struct AnalyticsSources {
  // Used when no source was announced or the announced one has expired.
  static constexpr const char* Unknown = "unknown";
  static constexpr const char* StageReward = "stage_reward";
  static constexpr const char* StageRewardDoubled = "stage_reward_doubled";
  static constexpr const char* Shop = "shop";
  static constexpr const char* Quest = "quest";
  static constexpr const char* DailyReward = "daily_reward";
  static constexpr const char* CharUpgrade = "char_upgrade";
};

// SessionsCollection in the manager spells out "users/" itself, so a change to this value must be
// made there as well to keep sessions under their user.
struct AnalyticsCollections {
  static constexpr const char* Users = "users";
};

}  // namespace Velmora::Analytics
