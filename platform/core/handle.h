// Handles: references to objects and components that read as none once the target is destroyed.
// Everything that can be referred to derives from Trackable; no raw pointer outlives its target.
#pragma once

#include <memory>
#include <type_traits>

namespace platform {

class Trackable;

struct TrackState {
  Trackable* target;
};

class Trackable {
 public:
  Trackable() : track_(std::make_shared<TrackState>(TrackState{this})) {}
  virtual ~Trackable() { track_->target = nullptr; }
  Trackable(const Trackable&) = delete;
  Trackable& operator=(const Trackable&) = delete;

  const std::shared_ptr<TrackState>& track() const { return track_; }

 private:
  std::shared_ptr<TrackState> track_;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) { Reset(target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other) {
    Reset(other.get());
  }

  T* get() const { return state_ && state_->target ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Handle& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

  void Reset(T* target = nullptr) {
    ptr_ = target;
    state_.reset();
    if (!target) return;
    const Trackable* t;
    if constexpr (std::is_base_of_v<Trackable, T>) {
      t = target;
    } else {
      t = dynamic_cast<const Trackable*>(target);
    }
    if (t) state_ = t->track();
    else ptr_ = nullptr;
  }

 private:
  std::shared_ptr<TrackState> state_;
  T* ptr_ = nullptr;
};

}  // namespace platform
