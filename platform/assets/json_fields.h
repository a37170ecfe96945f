// Designer fields as JSON: a FieldVisitor that writes a component's (or record's) fields into a
// JSON object, and one that reads them back, reporting unknown fields and wrong value types.
// References and resources go through callbacks, so files (paths) and in-memory copies
// (identities) share the same visitors.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/json_read.h"
#include "platform/core/fields.h"

namespace platform {

// How a writer turns a live target into JSON (called only for a non-empty target).
struct JsonWriteHooks {
  std::function<Json(Trackable* target, bool wantsObject, std::string& error)> reference;
  std::function<Json(const std::shared_ptr<Resource>& resource, std::string& error)> resource;
};

class JsonFieldWriter : public FieldVisitor {
 public:
  explicit JsonFieldWriter(JsonWriteHooks hooks);

  // The fields written so far, as one JSON object.
  const Json& result() const { return root_; }
  Json TakeResult() { return std::move(root_); }
  // Why a reference or resource couldn't be written ("field 'target': ..."), one per line.
  const std::vector<std::string>& errors() const { return errors_; }

  void Field(std::string_view name, bool& v) override;
  void Field(std::string_view name, std::int32_t& v) override;
  void Field(std::string_view name, std::int64_t& v) override;
  void Field(std::string_view name, float& v) override;
  void Field(std::string_view name, double& v) override;
  void Field(std::string_view name, std::string& v) override;
  void Field(std::string_view name, Vec2& v) override;
  void Field(std::string_view name, Vec3& v) override;
  void Field(std::string_view name, Quat& v) override;
  void Field(std::string_view name, Color& v) override;
  void Reference(std::string_view name, const RefSlot& slot) override;
  void ResourceReference(std::string_view name, const ResourceSlot& slot) override;
  void Argument(CallArg& arg) override;
  void EnumField(std::string_view name, std::int32_t& v, std::span<const std::string_view> names) override;
  bool BeginList(std::string_view name, std::size_t& size) override;
  void EndList() override;
  bool BeginRecord(std::string_view name) override;
  void EndRecord() override;
  using FieldVisitor::Field;

 private:
  void Put(std::string_view name, Json value);
  std::string FieldPath(std::string_view name) const;

  JsonWriteHooks hooks_;
  Json root_ = Json::object();
  std::vector<Json*> stack_;
  std::vector<std::string> names_;
  std::vector<std::string> errors_;
};

// How a reader sets a reference or resource from its JSON value (null included). Returns an
// error text, or "" when set.
struct JsonReadHooks {
  std::function<std::string(const Json& value, const RefSlot& slot)> reference;
  std::function<std::string(const Json& value, const ResourceSlot& slot)> resource;
};

class JsonFieldReader : public FieldVisitor {
 public:
  // `fields` must outlive the reader.
  JsonFieldReader(const Json& fields, JsonReadHooks hooks);

  // Call after VisitFields: reports the keys of the top object that no field claimed.
  void Finish();
  // "field 'speed': expected a number, got a string", one per problem.
  const std::vector<std::string>& errors() const { return errors_; }

  void Field(std::string_view name, bool& v) override;
  void Field(std::string_view name, std::int32_t& v) override;
  void Field(std::string_view name, std::int64_t& v) override;
  void Field(std::string_view name, float& v) override;
  void Field(std::string_view name, double& v) override;
  void Field(std::string_view name, std::string& v) override;
  void Field(std::string_view name, Vec2& v) override;
  void Field(std::string_view name, Vec3& v) override;
  void Field(std::string_view name, Quat& v) override;
  void Field(std::string_view name, Color& v) override;
  void Reference(std::string_view name, const RefSlot& slot) override;
  void ResourceReference(std::string_view name, const ResourceSlot& slot) override;
  void Argument(CallArg& arg) override;
  void EnumField(std::string_view name, std::int32_t& v, std::span<const std::string_view> names) override;
  bool BeginList(std::string_view name, std::size_t& size) override;
  void EndList() override;
  bool BeginRecord(std::string_view name) override;
  void EndRecord() override;
  using FieldVisitor::Field;

 private:
  struct Frame {
    const Json* value;
    std::string path;                 // "hit", "waypoints[2]"
    std::size_t next = 0;             // the next list element
    std::vector<std::string> claimed; // keys a field asked for
  };
  // The next value: the named key of an object, or a list's next element; null when absent.
  const Json* Peek(std::string_view name) const;
  const Json* Take(std::string_view name, std::string& path);
  void Fail(const std::string& path, const std::string& what);
  void CheckUnclaimed(const Frame& f);
  template <class T, class Convert>
  void Scalar(std::string_view name, T& v, Convert convert);
  bool ReadFloats(std::string_view name, float* out, std::size_t minCount, std::size_t maxCount, std::size_t& got,
                  std::string& path);

  JsonReadHooks hooks_;
  std::vector<Frame> stack_;
  std::vector<std::string> errors_;
};

// A call's argument in its file form, read from and written into the call's JSON object:
// at most one of "string", "int" (32-bit) and "float". A failed read names the key at fault
// ("" when more than one is given) and what is wrong with it.
bool ReadCallArg(const Json& call, CallArg& out, std::string& key, std::string& error);
void WriteCallArg(const CallArg& arg, Json& call);

// Shortest text that reads back as the same float, as a JSON number.
Json FloatToJson(float v);

}  // namespace platform
