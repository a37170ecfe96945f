// What every balance table shares: one process-wide table object, built from its resources by
// InitStaticData, read only through the table's static queries, forgotten at the one reset
// point. A table derives from BalanceTable<Self> and writes only what is its own:
//
//   class StageRewardData : public BalanceTable<StageRewardData> {
//    public:
//     static int32_t GetCurrentRewardNum(int32_t stageNum);            // its queries
//     StageRewardData(Key, DataWrapper data) : BalanceTable(std::move(data)) {}
//    private:
//     friend BalanceTable;
//     static TableResult<std::unique_ptr<StageRewardData>> Build();  // reads and checks its file
//     static const char* const kNotLoaded;                             // a query's error before the build
//     static std::unique_ptr<StageRewardData>& Slot() { return stageReward; }
//     static std::unique_ptr<StageRewardData> stageReward;             // the table object
//   };
#pragma once

#include <memory>
#include <utility>

#include "core/data_wrapper.h"
#include "core/table_error.h"
#include "platform/core/reset_hooks.h"

template <class T>
class BalanceTable {
 public:
  // Builds the table and makes it the one the queries answer from. On failure (logged) the
  // queries keep answering from the table built before, if any.
  static TableResult<const T*> InitStaticData() {
    static_cast<void>(&resetHook_);  // a table that can be built is reset with the rest
    auto built = T::Build();
    if (!built) return ReportTableError(built.error());
    T::Slot() = std::move(built.value());
    return static_cast<const T*>(T::Slot().get());
  }
  static bool IsLoaded() { return T::Slot() != nullptr; }
  // Forgets the table (run at the one reset point).
  static void ResetStatics() { T::Slot().reset(); }

  // The table's main resource, as read.
  const DataWrapper& data() const { return data_; }

 protected:
  // Only Build makes a table.
  struct Key {
    explicit Key() = default;
  };
  explicit BalanceTable(DataWrapper data) : data_(std::move(data)) {}

  // The built table, or nullptr after logging the table's not-loaded error.
  static const T* Table() {
    if (!T::Slot()) ReportTableNotLoaded(T::kNotLoaded);
    return T::Slot().get();
  }

  DataWrapper data_;

 private:
  static inline const bool resetHook_ = platform::ResetHooks::Add(&ResetStatics);
};
