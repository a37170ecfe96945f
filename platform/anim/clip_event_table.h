// Clip event handlers by name. A component type that receives clip events derives from
// ClipEventReceiver and returns one table for its type, built once:
//
//   class CharPosAnimEvent : public Component, public ClipEventReceiver {
//    public:
//     static const ClipEventTable& Handlers() {
//       static const ClipEventTable table = ClipEventTable()
//           .On("CamShake", &CharPosAnimEvent::CamShake)        // void CamShake()
//           .On("ShowCombo", &CharPosAnimEvent::ShowCombo);     // void ShowCombo(int32_t)
//       return table;
//     }
//     const ClipEventTable& ClipEvents() const override { return Handlers(); }
//   };
//
// A derived type starts from its base's table (ClipEventTable(Base::Handlers()).On(...)), so it
// inherits every base handler and may replace one by registering the same name. A type that
// does not override ClipEvents() keeps its base's table.
//
// Handlers take no argument, or one of: const std::string& / std::string / std::string_view
// (text), int32_t, float. An event whose argument is of another kind passes that type's empty
// value ("", 0, 0.0) and is reported once.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/anim/animation_clip.h"
#include "platform/core/component.h"

namespace platform {

class ClipEventTable {
 public:
  struct Entry {
    ClipEventArg::Kind takes = ClipEventArg::Kind::None;  // the argument kind the handler reads
    std::function<void(Component&, const ClipEventArg&)> call;
  };

  template <class T>
  ClipEventTable& On(std::string name, void (T::*method)()) {
    static_assert(std::is_base_of_v<Component, T>, "handlers live on components");
    return Add(std::move(name), ClipEventArg::Kind::None,
               [method](Component& c, const ClipEventArg&) { (static_cast<T&>(c).*method)(); });
  }

  template <class T, class A>
  ClipEventTable& On(std::string name, void (T::*method)(A)) {
    static_assert(std::is_base_of_v<Component, T>, "handlers live on components");
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) {
      return Add(std::move(name), ClipEventArg::Kind::Text, [method](Component& c, const ClipEventArg& a) {
        static const std::string empty;
        (static_cast<T&>(c).*method)(a.kind == ClipEventArg::Kind::Text ? a.text : empty);
      });
    } else if constexpr (std::is_same_v<D, std::int32_t>) {
      return Add(std::move(name), ClipEventArg::Kind::Int, [method](Component& c, const ClipEventArg& a) {
        (static_cast<T&>(c).*method)(a.kind == ClipEventArg::Kind::Int ? a.intValue : 0);
      });
    } else if constexpr (std::is_same_v<D, float>) {
      return Add(std::move(name), ClipEventArg::Kind::Float, [method](Component& c, const ClipEventArg& a) {
        (static_cast<T&>(c).*method)(a.kind == ClipEventArg::Kind::Float ? a.floatValue : 0.0f);
      });
    } else {
      static_assert(sizeof(D) == 0, "a clip event handler takes text, int32_t or float");
    }
  }

  // The handler of that name, or nullptr.
  const Entry* Find(std::string_view name) const;
  std::size_t size() const { return entries_.size(); }

 private:
  ClipEventTable& Add(std::string name, ClipEventArg::Kind takes,
                      std::function<void(Component&, const ClipEventArg&)> call);

  std::map<std::string, Entry, std::less<>> entries_;
};

// Implemented by a component type that receives clip events.
class ClipEventReceiver {
 public:
  virtual ~ClipEventReceiver() = default;
  virtual const ClipEventTable& ClipEvents() const = 0;
};

}  // namespace platform
