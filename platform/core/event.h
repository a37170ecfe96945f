// Multicast events. A Delegate is a handler with an identity, so that removing a handler takes
// out an equal entry: the same free function, the same object and member function, or a copy of
// the same lambda delegate. A handler bound to a destroyed object or component is skipped.
//
//   Event<int> GoldChanged;
//   GoldChanged.Add(Delegate<int>(&OnGold));                 // free or static function
//   GoldChanged.Add(Delegate<int>(this, &Label::OnGold));    // member function
//   auto d = Delegate<int>([](int) {}); GoldChanged.Add(d); GoldChanged.Remove(d);
//   GoldChanged.Raise(42);
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/handle.h"

namespace platform {

namespace detail {
std::uint64_t NextDelegateId();
}

template <class... A>
class Delegate {
 public:
  Delegate() = default;

  Delegate(void (*fn)(A...)) : fn_(fn), kind_(fn ? Kind::Function : Kind::None) {
    std::memcpy(method_, &fn, sizeof(fn));
  }

  template <class T, class Base>
    requires std::is_base_of_v<Base, T>
  Delegate(T* target, void (Base::*method)(A...))
      : fn_([target, method](A... a) { (target->*method)(std::forward<A>(a)...); }),
        kind_(Kind::Member), target_(target), methodType_(&typeid(method)) {
    static_assert(sizeof(method) <= sizeof(method_));
    std::memcpy(method_, &method, sizeof(method));
    if constexpr (std::is_base_of_v<Trackable, T>) guard_ = target->track();
  }

  template <class F>
    requires(std::is_invocable_v<F&, A...> && !std::is_pointer_v<std::decay_t<F>> &&
             !std::is_same_v<std::decay_t<F>, Delegate>)
  Delegate(F&& f) : fn_(std::forward<F>(f)), kind_(Kind::Lambda), id_(detail::NextDelegateId()) {}

  // Skips the call once the bound object is gone.
  template <class F>
  static Delegate Guarded(const Trackable* owner, F&& f) {
    Delegate d(std::forward<F>(f));
    if (owner) d.guard_ = owner->track();
    return d;
  }

  explicit operator bool() const { return kind_ != Kind::None; }

  bool IsAlive() const { return !guard_ || guard_->target; }

  void operator()(A... a) const {
    if (kind_ == Kind::None || !IsAlive()) return;
    fn_(std::forward<A>(a)...);
  }

  bool operator==(const Delegate& o) const {
    if (kind_ != o.kind_) return false;
    switch (kind_) {
      case Kind::None: return true;
      case Kind::Function: return std::memcmp(method_, o.method_, sizeof(void (*)())) == 0;
      case Kind::Member:
        return target_ == o.target_ && *methodType_ == *o.methodType_ &&
               std::memcmp(method_, o.method_, sizeof(method_)) == 0;
      case Kind::Lambda: return id_ == o.id_;
    }
    return false;
  }

 private:
  enum class Kind : std::uint8_t { None, Function, Member, Lambda };
  std::function<void(A...)> fn_;
  Kind kind_ = Kind::None;
  const void* target_ = nullptr;
  const std::type_info* methodType_ = nullptr;
  alignas(void*) unsigned char method_[2 * sizeof(void*)] = {};
  std::uint64_t id_ = 0;
  std::shared_ptr<TrackState> guard_;
};

template <class... A>
class Event {
 public:
  using Handler = Delegate<A...>;

  // Appends; the same handler may be added more than once.
  void Add(Handler h) {
    if (h) handlers_.push_back(std::move(h));
  }
  // Takes out the last entry equal to h; returns whether one was found.
  bool Remove(const Handler& h) {
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
      if (*it == h) {
        handlers_.erase(std::next(it).base());
        return true;
      }
    }
    return false;
  }
  Event& operator+=(Handler h) { Add(std::move(h)); return *this; }
  Event& operator-=(const Handler& h) { Remove(h); return *this; }

  // Calls a snapshot of the handlers in add order; handlers may add or remove meanwhile.
  void Raise(A... a) const {
    if (handlers_.empty()) return;
    auto snapshot = handlers_;
    for (auto& h : snapshot) h(a...);
  }
  void operator()(A... a) const { Raise(a...); }

  bool HasSubscribers() const { return !handlers_.empty(); }
  std::size_t Count() const { return handlers_.size(); }
  void Clear() { handlers_.clear(); }

 private:
  std::vector<Handler> handlers_;
};

}  // namespace platform
