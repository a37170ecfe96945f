/*
 * Turns designer fields into JSON and back through one visiting interface, so a type's single
 * field declaration serves both directions. Both visitors keep a stack of open containers: a begin
 * call pushes the nested list or record, fields act on the top, and the matching end call pops it.
 * Inside an object a value goes by its name; inside a list the name is ignored and order decides.
 * Problems are collected as text with the field's path and visiting goes on, so one pass can
 * report several. A reader needs Finish after the last field to check the top object's keys.
 */
#include "platform/assets/json_fields.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <cstdint>
#include <limits>

namespace platform {

// Widening 0.1f directly gives 0.10000000149011612. Printing the float's shortest text, "0.1", and
// parsing that as a double gives 0.1, which still reads back as the same float.
Json FloatToJson(float v) {
  if (!std::isfinite(v)) return static_cast<double>(v);  // nlohmann writes null; the reader reports it
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  double d = v;
  // If printing failed, d keeps the plainly widened value.
  if (ec == std::errc()) std::from_chars(buf, end, d);
  return d;
}

// ---------------------------------------------------------------- call arguments

bool ReadCallArg(const Json& call, CallArg& out, std::string& key, std::string& error) {
  // A failure resets out to a default argument, so a caller never sees a half-read one.
  auto fail = [&](const char* k, std::string what) {
    out = {};
    key = k;
    error = std::move(what);
    return false;
  };
  // Stays a default argument when none of the three keys is present, and that counts as success.
  CallArg read;
  int given = 0;
  if (auto it = call.find("string"); it != call.end()) {
    ++given;
    std::string text;
    if (std::string e = JsonToString(*it, text); !e.empty()) return fail("string", std::move(e));
    read = CallArg::OfText(std::move(text));
  }
  if (auto it = call.find("int"); it != call.end()) {
    ++given;
    std::int32_t value = 0;
    if (std::string e = JsonToInt32(*it, value); !e.empty()) return fail("int", std::move(e));
    read = CallArg::OfInt(value);
  }
  if (auto it = call.find("float"); it != call.end()) {
    ++given;
    float value = 0;
    if (std::string e = JsonToFloat(*it, value); !e.empty()) return fail("float", std::move(e));
    read = CallArg::OfFloat(value);
  }
  // Checked last, so a value of the wrong type is reported under its own key even when several
  // keys are given.
  if (given > 1) return fail("", "at most one of \"string\", \"int\" and \"float\"");
  out = std::move(read);
  return true;
}

void WriteCallArg(const CallArg& arg, Json& call) {
  switch (arg.kind) {
    // No key at all stands for no argument; ReadCallArg turns that back into a default argument.
    case CallArg::Kind::None: break;
    case CallArg::Kind::Text: call["string"] = arg.text; break;
    case CallArg::Kind::Int: call["int"] = arg.intValue; break;
    case CallArg::Kind::Float: call["float"] = FloatToJson(arg.floatValue); break;
  }
}

// ---------------------------------------------------------------- writer

JsonFieldWriter::JsonFieldWriter(JsonWriteHooks hooks) : hooks_(std::move(hooks)) { stack_.push_back(&root_); }

// Joins the open containers' names with dots: speed inside hit gives "hit.speed". List elements
// have no name and show as "[]", without their index, as in "waypoints.[]".
std::string JsonFieldWriter::FieldPath(std::string_view name) const {
  std::string p;
  for (auto& n : names_) p += n + ".";
  p += name.empty() ? std::string("[]") : std::string(name);
  return p;
}

void JsonFieldWriter::Put(std::string_view name, Json value) {
  Json& top = *stack_.back();
  // In a list the value is appended and the name dropped; in an object a repeated name overwrites
  // the earlier value.
  if (top.is_array()) top.push_back(std::move(value));
  else top[std::string(name)] = std::move(value);
}

void JsonFieldWriter::Field(std::string_view name, bool& v) { Put(name, v); }
void JsonFieldWriter::Field(std::string_view name, std::int32_t& v) { Put(name, v); }
void JsonFieldWriter::Field(std::string_view name, std::int64_t& v) { Put(name, v); }
void JsonFieldWriter::Field(std::string_view name, float& v) { Put(name, FloatToJson(v)); }
void JsonFieldWriter::Field(std::string_view name, double& v) { Put(name, v); }
void JsonFieldWriter::Field(std::string_view name, std::string& v) { Put(name, v); }
void JsonFieldWriter::Field(std::string_view name, Vec2& v) { Put(name, Json::array({FloatToJson(v.x), FloatToJson(v.y)})); }
void JsonFieldWriter::Field(std::string_view name, Vec3& v) {
  Put(name, Json::array({FloatToJson(v.x), FloatToJson(v.y), FloatToJson(v.z)}));
}
void JsonFieldWriter::Field(std::string_view name, Quat& v) {
  Put(name, Json::array({FloatToJson(v.x), FloatToJson(v.y), FloatToJson(v.z), FloatToJson(v.w)}));
}
void JsonFieldWriter::Field(std::string_view name, Color& v) {
  Put(name, Json::array({FloatToJson(v.r), FloatToJson(v.g), FloatToJson(v.b), FloatToJson(v.a)}));
}

void JsonFieldWriter::Reference(std::string_view name, const RefSlot& slot) {
  Trackable* target = slot.get ? slot.get() : nullptr;
  // An empty reference is written as an explicit null, and the hook is not called.
  if (!target) return Put(name, nullptr);
  std::string error;
  Json value = hooks_.reference ? hooks_.reference(target, slot.wantsObject, error) : Json();
  // An error doesn't stop the write: whatever the hook returned is still stored below, which keeps
  // later list elements at their positions.
  if (!error.empty()) errors_.push_back("field '" + FieldPath(name) + "': " + error);
  Put(name, std::move(value));
}

void JsonFieldWriter::ResourceReference(std::string_view name, const ResourceSlot& slot) {
  auto r = slot.get ? slot.get() : nullptr;
  if (!r) return Put(name, nullptr);
  std::string error;
  // Without a hook a resource is written as its path, whereas a reference without one becomes
  // null.
  Json value = hooks_.resource ? hooks_.resource(r, error) : Json(r->path());
  if (!error.empty()) errors_.push_back("field '" + FieldPath(name) + "': " + error);
  Put(name, std::move(value));
}

void JsonFieldWriter::Argument(CallArg& arg) {
  // The argument's key goes straight into the enclosing call object, beside its other fields, so
  // nothing is written when the top is a list.
  if (stack_.back()->is_object()) WriteCallArg(arg, *stack_.back());
}

void JsonFieldWriter::EnumField(std::string_view name, std::int32_t& v, std::span<const std::string_view> names) {
  // With names {"Idle", "Run"}, 1 is written as "Run", while 7 or -1 has no name and is written as
  // the number. The reader accepts both forms.
  if (v >= 0 && static_cast<std::size_t>(v) < names.size()) return Put(name, std::string(names[static_cast<std::size_t>(v)]));
  Put(name, v);
}

bool JsonFieldWriter::BeginList(std::string_view name, std::size_t&) {
  Put(name, Json::array());
  Json& top = *stack_.back();
  // Points at the array just stored inside its parent. The pointer holds because the parent gets
  // no new values until this list is closed; growing the parent earlier could move its elements.
  stack_.push_back(top.is_array() ? &top.back() : &top[std::string(name)]);
  names_.push_back(name.empty() ? "[]" : std::string(name));
  return true;
}

void JsonFieldWriter::EndList() {
  // Must pair with a BeginList. The root has to stay on the stack, since Put writes to the top
  // without checking for an empty stack.
  stack_.pop_back();
  names_.pop_back();
}

bool JsonFieldWriter::BeginRecord(std::string_view name) {
  Put(name, Json::object());
  Json& top = *stack_.back();
  stack_.push_back(top.is_array() ? &top.back() : &top[std::string(name)]);
  names_.push_back(name.empty() ? "[]" : std::string(name));
  return true;
}

void JsonFieldWriter::EndRecord() {
  stack_.pop_back();
  names_.pop_back();
}

// ---------------------------------------------------------------- reader

JsonFieldReader::JsonFieldReader(const Json& fields, JsonReadHooks hooks) : hooks_(std::move(hooks)) {
  stack_.push_back(Frame{&fields, "", 0, {}});
  if (!fields.is_object()) {
    Fail("", std::string("the fields must be an object, not ") + JsonTypeName(fields));
    // With no value, later lookups find nothing, so the fields keep what they had and this one
    // error is the only report.
    stack_.back().value = nullptr;
  }
}

void JsonFieldReader::Fail(const std::string& path, const std::string& what) {
  errors_.push_back(path.empty() ? what : "field '" + path + "': " + what);
}

// Consumes the next value and sets the path used in messages. Null means absent, and callers then
// leave the field as it was; a JSON null that is present comes back as a value.
const Json* JsonFieldReader::Take(std::string_view name, std::string& path) {
  Frame& f = stack_.back();
  if (!f.value) return nullptr;
  if (f.value->is_array()) {
    if (f.next >= f.value->size()) return nullptr;
    // The third element of waypoints gets the path "waypoints[2]"; next then moves on, so taking
    // twice would skip an element.
    path = f.path + "[" + std::to_string(f.next) + "]";
    return &(*f.value)[f.next++];
  }
  path = f.path.empty() ? std::string(name) : f.path + "." + std::string(name);
  // Claimed even when the key is absent or its value turns out wrong, so a known field is never
  // also reported as unknown.
  f.claimed.emplace_back(name);
  auto it = f.value->find(name);
  return it == f.value->end() ? nullptr : &*it;
}

// Looks without claiming the key or advancing the list, for fields that choose how to read by the
// value's type. The value must still be taken afterwards.
const Json* JsonFieldReader::Peek(std::string_view name) const {
  const Frame& f = stack_.back();
  if (!f.value) return nullptr;
  if (f.value->is_array()) return f.next < f.value->size() ? &(*f.value)[f.next] : nullptr;
  if (!f.value->is_object()) return nullptr;
  auto it = f.value->find(name);
  return it == f.value->end() ? nullptr : &*it;
}

// Catches misspelt keys: one no field asked for inside hit is reported as "hit.sped". Lists have
// no keys and are passed over.
void JsonFieldReader::CheckUnclaimed(const Frame& f) {
  if (!f.value || !f.value->is_object()) return;
  for (auto it = f.value->begin(); it != f.value->end(); ++it) {
    if (std::find(f.claimed.begin(), f.claimed.end(), it.key()) != f.claimed.end()) continue;
    Fail("", "unknown field '" + (f.path.empty() ? it.key() : f.path + "." + it.key()) + "'");
  }
}

void JsonFieldReader::Finish() {
  // Nested records are checked as they close, so only the top object is left, and only once all
  // containers are closed.
  if (stack_.size() == 1) CheckUnclaimed(stack_.front());
}

namespace {
std::string Expected(const char* what, const Json& got) { return std::string("expected ") + what + ", got " + JsonTypeName(got); }
}  // namespace

// Every scalar field goes through one range-checked conversion.
template <class T, class Convert>
void JsonFieldReader::Scalar(std::string_view name, T& v, Convert convert) {
  std::string path;
  const Json* j = Take(name, path);
  if (!j) return;
  if (std::string error = convert(*j, v); !error.empty()) Fail(path, error);
}

void JsonFieldReader::Field(std::string_view name, bool& v) { Scalar(name, v, JsonToBool); }
void JsonFieldReader::Field(std::string_view name, std::int32_t& v) { Scalar(name, v, JsonToInt32); }
void JsonFieldReader::Field(std::string_view name, std::int64_t& v) { Scalar(name, v, JsonToInt64); }
void JsonFieldReader::Field(std::string_view name, float& v) { Scalar(name, v, JsonToFloat); }
void JsonFieldReader::Field(std::string_view name, double& v) { Scalar(name, v, JsonToDouble); }
void JsonFieldReader::Field(std::string_view name, std::string& v) { Scalar(name, v, JsonToString); }

// Accepts minCount to maxCount numbers; out must have room for maxCount. On false, out may be
// partly filled and must not be used.
bool JsonFieldReader::ReadFloats(std::string_view name, float* out, std::size_t minCount, std::size_t maxCount,
                                 std::size_t& got, std::string& path) {
  got = 0;
  const Json* j = Take(name, path);
  if (!j) return false;
  auto bad = [&] {
    std::string what = minCount == maxCount ? "a list of " + std::to_string(minCount) + " numbers"
                                            : "a list of " + std::to_string(minCount) + " to " + std::to_string(maxCount) + " numbers";
    Fail(path, "expected " + what + ", got " + (j->is_array() ? "a list of " + std::to_string(j->size()) + " values" : JsonTypeName(*j)));
    return false;
  };
  if (!j->is_array() || j->size() < minCount || j->size() > maxCount) return bad();
  // All elements are checked before any is converted, so a non-number rejects the list as a whole,
  // while a number that fails conversion is named by index, as in "pos[1]".
  for (auto& e : *j)
    if (!e.is_number()) return bad();
  for (std::size_t i = 0; i < j->size(); ++i)
    if (std::string error = JsonToFloat((*j)[i], out[i]); !error.empty()) {
      Fail(path + "[" + std::to_string(i) + "]", error);
      return false;
    }
  got = j->size();
  return true;
}

void JsonFieldReader::Field(std::string_view name, Vec2& v) {
  float f[2];
  std::size_t n;
  std::string path;
  if (ReadFloats(name, f, 2, 2, n, path)) v = {f[0], f[1]};
}

void JsonFieldReader::Field(std::string_view name, Vec3& v) {
  float f[3];
  std::size_t n;
  std::string path;
  if (ReadFloats(name, f, 3, 3, n, path)) v = {f[0], f[1], f[2]};
}

void JsonFieldReader::Field(std::string_view name, Quat& v) {
  float f[4];
  std::size_t n;
  std::string path;
  if (!ReadFloats(name, f, 3, 4, n, path)) return;
  // Three numbers are Euler angles, four are x, y, z, w. The writer always uses four.
  v = n == 3 ? Quat::Euler(f[0], f[1], f[2]) : Quat{f[0], f[1], f[2], f[3]};
}

void JsonFieldReader::Field(std::string_view name, Color& v) {
  // A colour may also be "#RRGGBB" or "#RRGGBBAA", in a list as anywhere else.
  if (const Json* j = Peek(name); j && j->is_string()) {
    std::string path;
    // Claims the key or steps past the list element; j already points at the same value.
    Take(name, path);
    Color c;
    // Parsed into a temporary, so bad text leaves v unchanged.
    if (!Color::FromHex(j->get_ref<const std::string&>().c_str(), c))
      return Fail(path, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + j->get<std::string>() + "\"");
    v = c;
    return;
  }
  float c[4] = {1, 1, 1, 1};
  std::size_t n;
  std::string path;
  // Three numbers give an opaque colour: [0.5, 0.2, 0] gets alpha 1.
  if (ReadFloats(name, c, 3, 4, n, path)) v = {c[0], c[1], c[2], n == 4 ? c[3] : 1.0f};
}

void JsonFieldReader::Reference(std::string_view name, const RefSlot& slot) {
  std::string path;
  const Json* j = Take(name, path);
  // A missing key leaves the reference alone, but an explicit null goes on to the hook.
  if (!j) return;
  std::string error = hooks_.reference ? hooks_.reference(*j, slot) : "references are not allowed here";
  if (!error.empty()) Fail(path, error);
}

void JsonFieldReader::ResourceReference(std::string_view name, const ResourceSlot& slot) {
  std::string path;
  const Json* j = Take(name, path);
  if (!j) return;
  std::string error = hooks_.resource ? hooks_.resource(*j, slot) : "resources are not allowed here";
  if (!error.empty()) Fail(path, error);
}

void JsonFieldReader::Argument(CallArg& arg) {
  Frame& f = stack_.back();
  if (!f.value || !f.value->is_object()) return;
  // The three keys sit among the call's own fields, so they are claimed here, or closing the
  // record would report them as unknown.
  for (const char* key : {"string", "int", "float"}) f.claimed.emplace_back(key);
  CallArg read;
  std::string key, error;
  if (!ReadCallArg(*f.value, read, key, error)) {
    // An empty key means several were given, so the message names the call rather than one of its
    // keys.
    if (key.empty()) return Fail(f.path, "a call takes " + error);
    return Fail(f.path.empty() ? key : f.path + "." + key, error);
  }
  // Unlike other fields, an argument with no key present replaces the old value with the default
  // one.
  arg = std::move(read);
}

void JsonFieldReader::EnumField(std::string_view name, std::int32_t& v, std::span<const std::string_view> names) {
  // A number is read as a whole number; a name is looked up.
  const Json* j = Peek(name);
  // Also covers a missing value. Numbers are not checked against names, so one without a name
  // survives a round trip.
  if (!j || !j->is_string()) return Field(name, v);
  std::string path;
  Take(name, path);
  const auto& text = j->get_ref<const std::string&>();
  // The match is exact, including case, and the position in names becomes the value.
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == text) {
      v = static_cast<std::int32_t>(i);
      return;
    }
  std::string known;
  for (auto n : names) known += (known.empty() ? "\"" : ", \"") + std::string(n) + "\"";
  Fail(path, "unknown name \"" + text + "\"; expected one of " + known + " or a whole number");
}

bool JsonFieldReader::BeginList(std::string_view name, std::size_t& size) {
  std::string path;
  const Json* j = Take(name, path);
  if (!j) return false;
  if (!j->is_array()) {
    Fail(path, Expected("a list", *j));
    return false;
  }
  // Set only on success. A false return pushes nothing, so the caller must not call EndList after
  // it.
  size = j->size();
  stack_.push_back(Frame{j, path, 0, {}});
  return true;
}

void JsonFieldReader::EndList() {
  if (stack_.size() > 1) stack_.pop_back();
}

bool JsonFieldReader::BeginRecord(std::string_view name) {
  std::string path;
  const Json* j = Take(name, path);
  if (!j) return false;
  if (!j->is_object()) {
    Fail(path, Expected("an object", *j));
    return false;
  }
  stack_.push_back(Frame{j, path, 0, {}});
  return true;
}

void JsonFieldReader::EndRecord() {
  if (stack_.size() <= 1) return;
  // Must come before the pop, because the frame holds the list of claimed keys.
  CheckUnclaimed(stack_.back());
  stack_.pop_back();
}

}  // namespace platform
