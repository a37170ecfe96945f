/*
 * Builds animation clips and animator controllers from JSON, checks the fields while reading them,
 * and registers both as resource kinds. A file loader reads the text and passes it to the matching
 * parser; Finish then hands on the result or logs the failure and returns null. Within a parse the
 * readers share one Reader, which keeps the first failure and the path of its field, and a false
 * result travels back up to the parser, which drops the partly built object. Loading a controller
 * also loads the clips its states name.
 */
#include "platform/anim/animation_loaders.h"

#include <initializer_list>
#include <mutex>

#include "platform/assets/json_fields.h"
#include "platform/assets/resources.h"
#include "platform/assets/text_asset.h"
#include "platform/core/log.h"
#include "platform/system/files.h"

namespace platform {

namespace {

using json = nlohmann::json;

// Builds the field path shown in error messages: "states[2]" with "name" gives "states[2].name",
// and at the top level the key stands alone.
std::string At(const std::string& at, std::string_view key) {
  return at.empty() ? std::string(key) : at + "." + std::string(key);
}
std::string At(const std::string& at, std::size_t index) { return at + "[" + std::to_string(index) + "]"; }

// Collects the first failure; every reader returns false once something failed.
struct Reader {
  // Path of the failed field; empty when the failure concerns the document as a whole.
  std::string field;
  std::string message;
  bool failed = false;

  // Returns false in every case, so a reader can fail and leave in one statement. Only the first
  // failure is stored, which keeps the innermost and most exact message.
  bool Fail(std::string f, std::string m) {
    if (!failed) {
      failed = true;
      field = std::move(f);
      message = std::move(m);
    }
    return false;
  }

  // `v` is an object whose keys are all in `allowed`.
  bool Object(const json& v, const std::string& at, std::initializer_list<std::string_view> allowed) {
    if (!v.is_object()) return Fail(at, "expected an object");
    for (auto it = v.begin(); it != v.end(); ++it) {
      bool known = false;
      for (auto k : allowed) known = known || it.key() == k;
      // Unknown keys are refused so that a misspelt optional field, such as "lop" for "loop", is
      // reported and not silently left at its default.
      if (!known) return Fail(At(at, it.key()), "unknown field");
    }
    return true;
  }

  // The shared range-checked conversions (json_read.h).
  bool Checked(const std::string& at, std::string error) { return error.empty() || Fail(at, std::move(error)); }
  // The conversions return an error text that is empty on success; Checked files any other text
  // under the field's path.
  bool Float(const json& v, const std::string& at, float& out) { return Checked(at, JsonToFloat(v, out)); }
  bool Int(const json& v, const std::string& at, std::int32_t& out) { return Checked(at, JsonToInt32(v, out)); }
  bool Bool(const json& v, const std::string& at, bool& out) { return Checked(at, JsonToBool(v, out)); }

  bool Text(const json& v, const std::string& at, std::string& out, bool allowEmpty = false) {
    if (!Checked(at, JsonToString(v, out))) return false;
    // Readers further down build on this rule: ReadCurve looks at the first and last character of
    // a path without testing for empty text.
    if (out.empty() && !allowEmpty) return Fail(at, "must not be empty");
    return true;
  }

  bool Vec(const json& v, const std::string& at, Vec3& out) {
    if (!v.is_array() || v.size() != 3) return Fail(at, "expected [x, y, z]");
    // Stops at the first bad component, so the failure names that one, for example "value[1]" for
    // a wrong y.
    return Float(v[0], At(at, 0), out.x) && Float(v[1], At(at, 1), out.y) && Float(v[2], At(at, 2), out.z);
  }

  // A list of unique names.
  bool Names(const json& v, const std::string& at, std::vector<std::string>& out) {
    if (!v.is_array()) return Fail(at, "expected a list of names");
    for (std::size_t i = 0; i < v.size(); ++i) {
      std::string name;
      if (!Text(v[i], At(at, i), name)) return false;
      for (auto& n : out)
        if (n == name) return Fail(At(at, i), "\"" + name + "\" is declared twice");
      // Added only after the comparison with the names before it, so the list keeps the file's
      // order and a repeat is reported at its second place.
      out.push_back(std::move(name));
    }
    return true;
  }
};

bool Parse(std::string_view text, json& out, Reader& r) {
  std::string error;
  // The failure is recorded only when parsing did not succeed, and with an empty path because no
  // field has been reached yet.
  return ParseJson(text, out, error) || r.Fail("", "not valid JSON (" + error + ")");
}

// ---------------------------------------------------------------- clips

bool ReadEvent(const json& v, const std::string& at, float length, ClipEvent& e, Reader& r) {
  if (!r.Object(v, at, {"time", "handler", "string", "int", "float"})) return false;
  // Indexing a const json object with an absent key is not allowed, so presence is tested before
  // the value is taken. The other readers follow the same order.
  if (!v.contains("time")) return r.Fail(At(at, "time"), "missing");
  if (!r.Float(v["time"], At(at, "time"), e.time)) return false;
  // Both ends are allowed: in a clip of length 2, the times 0 and 2 pass and 2.5 fails.
  if (e.time < 0 || e.time > length) return r.Fail(At(at, "time"), "must lie within 0 and the clip's length");
  if (!v.contains("handler")) return r.Fail(At(at, "handler"), "missing");
  if (!r.Text(v["handler"], At(at, "handler"), e.handler)) return false;
  std::string key, error;
  // An empty key means the error concerns the event as a whole, so it is filed under the event's
  // own path and worded as a full sentence.
  if (!ReadCallArg(v, e.arg, key, error)) return r.Fail(key.empty() ? at : At(at, key), key.empty() ? "an event takes " + error : error);
  return true;
}

// A key's value in the form of its property: [x, y, z]; true or false (active); a number 0 … 1
// (alpha); [r, g, b, a] or "#RRGGBB(AA)" (colour).
bool ReadCurveValue(const json& v, const std::string& at, CurveProperty property, CurveValue& out, Reader& r) {
  switch (property) {
    case CurveProperty::Position:
    case CurveProperty::Rotation:
    case CurveProperty::Scale: {
      Vec3 xyz;
      if (!r.Vec(v, at, xyz)) return false;
      // The fourth place has no meaning for a vector and is set to 0.
      out = {xyz.x, xyz.y, xyz.z, 0};
      return true;
    }
    case CurveProperty::Active: {
      bool shown = false;
      if (!r.Bool(v, at, shown)) return false;
      // Stored as 1 or 0, on either side of the 0.5 above which the child is shown.
      out = {shown ? 1.0f : 0.0f, 0, 0, 0};
      return true;
    }
    case CurveProperty::Alpha: {
      float a = 0;
      if (!r.Float(v, at, a)) return false;
      if (a < 0 || a > 1) return r.Fail(at, "an alpha lies within 0 and 1");
      out = {a, 0, 0, 0};
      return true;
    }
    case CurveProperty::Color: {
      Color c;
      if (v.is_string()) {
        if (!Color::FromHex(v.get_ref<const std::string&>().c_str(), c))
          return r.Fail(at, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
      } else {
        if (!v.is_array() || v.size() != 4) return r.Fail(at, "expected [r, g, b, a] or \"#RRGGBBAA\"");
        // Pointers in r, g, b, a order let one loop fill the colour and name the bad part by its
        // index, such as "value[2]" for blue.
        float* parts[] = {&c.r, &c.g, &c.b, &c.a};
        for (std::size_t i = 0; i < 4; ++i) {
          if (!r.Float(v[i], At(at, i), *parts[i])) return false;
          if (*parts[i] < 0 || *parts[i] > 1) return r.Fail(At(at, i), "a colour part lies within 0 and 1");
        }
      }
      out = {c.r, c.g, c.b, c.a};
      return true;
    }
  }
  // Reached only by a value outside the enumeration, since each case above returns.
  return r.Fail(at, "unknown property");
}

bool ReadCurve(const json& v, const std::string& at, float length, ClipCurve& c, Reader& r) {
  if (!r.Object(v, at, {"path", "property", "keys"})) return false;
  if (!v.contains("path")) return r.Fail(At(at, "path"), "missing");
  // The object itself is moved by game code (its runs); clips move children only.
  if (!r.Text(v["path"], At(at, "path"), c.path)) return false;
  // A slash is refused at either end only, so "Body/Arm" passes while "/Body" and "Body/" fail.
  if (c.path.front() == '/' || c.path.back() == '/') return r.Fail(At(at, "path"), "must be a child path such as \"PosAnim\"");
  std::string property;
  if (!v.contains("property")) return r.Fail(At(at, "property"), "missing");
  if (!r.Text(v["property"], At(at, "property"), property)) return false;
  // The property has to be settled before the keys are read, because it decides which form
  // ReadCurveValue accepts.
  if (property == "position") c.property = CurveProperty::Position;
  else if (property == "rotation") c.property = CurveProperty::Rotation;
  else if (property == "scale") c.property = CurveProperty::Scale;
  else if (property == "active") c.property = CurveProperty::Active;
  else if (property == "color") c.property = CurveProperty::Color;
  else if (property == "alpha") c.property = CurveProperty::Alpha;
  else
    return r.Fail(At(at, "property"),
                  "expected \"position\", \"rotation\", \"scale\", \"active\", \"color\" or \"alpha\"");
  if (!v.contains("keys")) return r.Fail(At(at, "keys"), "missing");
  const json& keys = v["keys"];
  if (!keys.is_array() || keys.empty()) return r.Fail(At(at, "keys"), "expected a list of at least one key");
  for (std::size_t i = 0; i < keys.size(); ++i) {
    std::string k = At(At(at, "keys"), i);
    CurveKey key;
    if (!r.Object(keys[i], k, {"time", "value"})) return false;
    if (!keys[i].contains("time")) return r.Fail(At(k, "time"), "missing");
    if (!r.Float(keys[i]["time"], At(k, "time"), key.time)) return false;
    if (key.time < 0 || key.time > length) return r.Fail(At(k, "time"), "must lie within 0 and the clip's length");
    // ClipCurve::Sample searches the keys by bisection and relies on this order. Equal times are
    // allowed and make a jump: with keys at 0, 1, 1 and 2, the value runs towards the second key
    // and takes the third key's value at exactly 1.
    if (!c.keys.empty() && key.time < c.keys.back().time) return r.Fail(At(k, "time"), "keys must be in time order");
    if (!keys[i].contains("value")) return r.Fail(At(k, "value"), "missing");
    if (!ReadCurveValue(keys[i]["value"], At(k, "value"), c.property, key.value, r)) return false;
    c.keys.push_back(key);
  }
  return true;
}

// ---------------------------------------------------------------- controllers

bool ReadTransition(const json& v, const std::string& at, bool fromAnyState, const AnimatorController& c,
                    const std::vector<std::string>& stateNames, AnimatorTransition& t, Reader& r) {
  if (!r.Object(v, at, {"to", "trigger", "exit", "when"})) return false;
  std::string to;
  if (!v.contains("to")) return r.Fail(At(at, "to"), "missing");
  if (!r.Text(v["to"], At(at, "to"), to)) return false;
  // The target is looked up in the list of names and not in the controller, whose states are still
  // being added; -1 marks a name that was not found.
  t.to = -1;
  for (std::size_t i = 0; i < stateNames.size(); ++i)
    if (stateNames[i] == to) t.to = static_cast<std::int32_t>(i);
  if (t.to < 0) return r.Fail(At(at, "to"), "no state \"" + to + "\"");
  bool exit = false;
  if (v.contains("exit") && !r.Bool(v["exit"], At(at, "exit"), exit)) return false;
  const bool hasTrigger = v.contains("trigger");
  // Tested before the general rule below, so that the message fits a transition from any state.
  if (fromAnyState && exit) return r.Fail(At(at, "exit"), "a transition from any state needs a trigger");
  // Equality covers both wrong cases, a transition with neither cause and one with both. An
  // explicit "exit": false beside a trigger is accepted, but without a trigger it is refused.
  if (exit == hasTrigger)
    return r.Fail(at, "a transition has either a \"trigger\" or \"exit\": true");
  t.atExit = exit;
  if (hasTrigger) {
    std::string trigger;
    if (!r.Text(v["trigger"], At(at, "trigger"), trigger)) return false;
    // Triggers and ints are resolved to indices here, so the controller's name lists must be
    // complete before any transition is read.
    t.trigger = c.FindTrigger(trigger);
    if (t.trigger < 0) return r.Fail(At(at, "trigger"), "no trigger \"" + trigger + "\" is declared");
  }
  if (v.contains("when")) {
    const std::string w = At(at, "when");
    const json& when = v["when"];
    if (!r.Object(when, w, {"int", "equals", "notEquals"})) return false;
    IntCondition cond;
    std::string name;
    if (!when.contains("int")) return r.Fail(At(w, "int"), "missing");
    if (!r.Text(when["int"], At(w, "int"), name)) return false;
    cond.param = c.FindInt(name);
    if (cond.param < 0) return r.Fail(At(w, "int"), "no int \"" + name + "\" is declared");
    const bool eq = when.contains("equals"), ne = when.contains("notEquals");
    // True when both comparisons are given as well as when none is, so one test refuses both.
    if (eq == ne) return r.Fail(w, "expected exactly one of \"equals\" and \"notEquals\"");
    cond.compare = eq ? IntCompare::Equals : IntCompare::NotEquals;
    const char* key = eq ? "equals" : "notEquals";
    if (!r.Int(when[key], At(w, key), cond.value)) return false;
    // Set only when the file has "when"; otherwise the transition keeps its default condition.
    t.condition = cond;
  }
  return true;
}

bool ReadTransitions(const json& v, const std::string& at, bool fromAnyState, const AnimatorController& c,
                     const std::vector<std::string>& stateNames, std::vector<AnimatorTransition>& out, Reader& r) {
  if (!v.is_array()) return r.Fail(at, "expected a list of transitions");
  for (std::size_t i = 0; i < v.size(); ++i) {
    AnimatorTransition t;
    if (!ReadTransition(v[i], At(at, i), fromAnyState, c, stateNames, t, r)) return false;
    out.push_back(std::move(t));
  }
  return true;
}

// ---------------------------------------------------------------- resource kinds

std::string ReadFile(const std::filesystem::path& file, std::string& error) {
  std::string bytes;
  const FileStatus read = Files::Read(file, bytes);
  // The loaders judge the read by this text alone: if it is not empty, they report it and do not
  // parse the bytes.
  error = read.reason;
  return StripBom(std::move(bytes));
}

// Common end of both loaders: a parsed value is passed on as a plain resource, and a failure
// becomes one log line and a null result. A failure without a field, such as an unreadable file,
// is logged without the field part.
template <class T>
std::shared_ptr<Resource> Finish(AnimationParse<T> parsed, const char* what, const std::filesystem::path& file) {
  if (parsed.value) return parsed.value;
  if (parsed.field.empty())
    Log::Error("Cannot load {} \"{}\": {}", what, file.generic_string(), parsed.message);
  else
    Log::Error("Cannot load {} \"{}\": {}: {}", what, file.generic_string(), parsed.field, parsed.message);
  return nullptr;
}

std::shared_ptr<Resource> LoadClipFile(const std::filesystem::path& file, const std::string&) {
  std::string error;
  std::string text = ReadFile(file, error);
  if (!error.empty()) return Finish(AnimationParse<AnimationClip>{nullptr, "", error}, "animation clip", file);
  return Finish(ParseAnimationClip(text), "animation clip", file);
}

std::shared_ptr<Resource> LoadControllerFile(const std::filesystem::path& file, const std::string&) {
  std::string error;
  std::string text = ReadFile(file, error);
  if (!error.empty()) return Finish(AnimationParse<AnimatorController>{nullptr, "", error}, "animator controller", file);
  // Clips are fetched through Resources while the controller is being parsed, so a clip that
  // cannot be loaded makes the whole controller fail at that state's "clip" field.
  return Finish(ParseAnimatorController(text, [](const std::string& path) { return Resources::Load<AnimationClip>(path); }),
                "animator controller", file);
}

}  // namespace

AnimationParse<AnimationClip> ParseAnimationClip(std::string_view text) {
  Reader r;
  json v;
  auto clip = std::make_shared<AnimationClip>();
  // Shared exit of the parser: after a failure the value is null and the partly filled clip is
  // released, otherwise the clip is returned with empty error texts.
  auto done = [&]() -> AnimationParse<AnimationClip> {
    if (r.failed) return {nullptr, r.field, r.message};
    return {clip, "", ""};
  };
  if (!Parse(text, v, r) || !r.Object(v, "", {"length", "loop", "events", "curves"})) return done();
  // The length is read before events and curves because their times are checked against it.
  if (!v.contains("length")) {
    r.Fail("length", "missing");
    return done();
  }
  if (!r.Float(v["length"], "length", clip->length)) return done();
  if (clip->length < 0) {
    r.Fail("length", "must not be negative");
    return done();
  }
  if (v.contains("loop") && !r.Bool(v["loop"], "loop", clip->loop)) return done();
  // A clip of length 0 has no span to wrap around in, so it may not loop.
  if (clip->loop && clip->length <= 0) {
    r.Fail("loop", "a looping clip needs a length above 0");
    return done();
  }
  if (v.contains("events")) {
    const json& events = v["events"];
    if (!events.is_array()) {
      r.Fail("events", "expected a list of events");
      return done();
    }
    for (std::size_t i = 0; i < events.size(); ++i) {
      ClipEvent e;
      if (!ReadEvent(events[i], At("events", i), clip->length, e, r)) return done();
      clip->events.push_back(std::move(e));
    }
    // Unlike curve keys, events may stand in any order in the file; they are sorted once all are
    // read, and events at the same time keep their order.
    clip->SortEvents();
  }
  if (v.contains("curves")) {
    const json& curves = v["curves"];
    if (!curves.is_array()) {
      r.Fail("curves", "expected a list of curves");
      return done();
    }
    for (std::size_t i = 0; i < curves.size(); ++i) {
      ClipCurve c;
      if (!ReadCurve(curves[i], At("curves", i), clip->length, c, r)) return done();
      clip->curves.push_back(std::move(c));
    }
  }
  return done();
}

AnimationParse<AnimatorController> ParseAnimatorController(std::string_view text, const ClipResolver& clips) {
  Reader r;
  json v;
  auto c = std::make_shared<AnimatorController>();
  auto done = [&]() -> AnimationParse<AnimatorController> {
    if (r.failed) return {nullptr, r.field, r.message};
    return {c, "", ""};
  };
  if (!Parse(text, v, r) || !r.Object(v, "", {"ints", "triggers", "defaultState", "states", "anyState"}))
    return done();
  if (v.contains("ints") && !r.Names(v["ints"], "ints", c->ints)) return done();
  if (v.contains("triggers") && !r.Names(v["triggers"], "triggers", c->triggers)) return done();
  // Ints and triggers share one set of names, so a name may not be declared as both.
  for (std::size_t i = 0; i < c->triggers.size(); ++i)
    if (c->FindInt(c->triggers[i]) >= 0) {
      r.Fail(At("triggers", i), "\"" + c->triggers[i] + "\" is also an int");
      return done();
    }
  if (!v.contains("states")) {
    r.Fail("states", "missing");
    return done();
  }
  const json& states = v["states"];
  if (!states.is_array() || states.empty()) {
    r.Fail("states", "expected a list of at least one state");
    return done();
  }
  // Names first, so that transitions may point at later states.
  std::vector<std::string> names;
  // Each pass adds exactly one name or ends the parse, so a name's position equals its state's
  // index: a transition target of 2 is the third state listed.
  for (std::size_t i = 0; i < states.size(); ++i) {
    const std::string at = At("states", i);
    if (!r.Object(states[i], at, {"name", "clip", "loop", "speed", "transitions"})) return done();
    if (!states[i].contains("name")) {
      r.Fail(At(at, "name"), "missing");
      return done();
    }
    std::string name;
    if (!r.Text(states[i]["name"], At(at, "name"), name)) return done();
    for (auto& n : names)
      if (n == name) {
        r.Fail(At(at, "name"), "\"" + name + "\" is declared twice");
        return done();
      }
    names.push_back(std::move(name));
  }
  // The second pass fills in the states in the same order, which keeps the indices taken from the
  // names valid for the finished list.
  for (std::size_t i = 0; i < states.size(); ++i) {
    const std::string at = At("states", i);
    const json& s = states[i];
    AnimatorState state;
    state.name = names[i];
    if (s.contains("clip")) {
      std::string path;
      if (!r.Text(s["clip"], At(at, "clip"), path)) return done();
      // With an empty resolver no clip can be found, so a controller whose states name clips
      // fails, while one without clips still parses.
      auto clip = clips ? clips(path) : nullptr;
      if (!clip) {
        r.Fail(At(at, "clip"), "no clip \"" + path + "\"");
        return done();
      }
      state.clip = std::move(clip);
    }
    // Read after the clip because the length tested here comes from it. Without the field the
    // state's loop setting is left at its default.
    if (s.contains("loop")) {
      bool loop = false;
      if (!r.Bool(s["loop"], At(at, "loop"), loop)) return done();
      if (loop && state.length() <= 0) {
        r.Fail(At(at, "loop"), "a looping state needs a clip with a length above 0");
        return done();
      }
      state.loop = loop;
    }
    if (s.contains("speed")) {
      if (!r.Float(s["speed"], At(at, "speed"), state.speed)) return done();
      // A speed of 0 is accepted; only values below it are refused.
      if (state.speed < 0) {
        r.Fail(At(at, "speed"), "must not be negative");
        return done();
      }
    }
    // The false marks a transition that belongs to one state, which may therefore use "exit" in
    // place of a trigger.
    if (s.contains("transitions") &&
        !ReadTransitions(s["transitions"], At(at, "transitions"), false, *c, names, state.transitions, r))
      return done();
    c->states.push_back(std::move(state));
  }
  if (v.contains("defaultState")) {
    std::string name;
    if (!r.Text(v["defaultState"], "defaultState", name)) return done();
    // Looked up after the loop, when the controller holds all its states; without the field the
    // default index stays as it is.
    c->defaultState = c->FindState(name);
    if (c->defaultState < 0) {
      r.Fail("defaultState", "no state \"" + name + "\"");
      return done();
    }
  }
  // Passing true makes a trigger compulsory for these transitions; targets are resolved against
  // the same list of names.
  if (v.contains("anyState") && !ReadTransitions(v["anyState"], "anyState", true, *c, names, c->anyState, r))
    return done();
  return done();
}

void RegisterAnimationResourceKinds() {
  static std::once_flag once;
  // Repeated or simultaneous calls register the two kinds a single time, and a call that arrives
  // meanwhile waits until the registration is done.
  std::call_once(once, [] {
    Resources::RegisterKind(typeid(AnimationClip), {"clip"}, &LoadClipFile);
    Resources::RegisterKind(typeid(AnimatorController), {"controller"}, &LoadControllerFile);
  });
}

}  // namespace platform
