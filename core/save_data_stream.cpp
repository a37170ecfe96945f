/*
 * Converts the save root to an NRBF object graph and back. For writing, ToStreamGraph adds the
 * maps and records to a GraphBuilder, using the layouts cached by T(), and then fills the root's
 * values in the order RootLayout lists them. For reading, FromStreamGraph runs a SaveReader that
 * looks members up by name, so their order is free and a missing one reads as zero, empty or
 * unset. Data of the wrong shape throws BadSave inside the reader, which FromStreamGraph turns
 * into false and an error text. Names and types must agree between the two halves.
 */
#include "core/save_data_stream.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/nrbf/dotnet.h"

using platform::DateTime;
using namespace platform::nrbf;

namespace {

// ---------------------------------------------------------------- writing

TypeInfo PI32() { return TypeInfo::Prim(PrimitiveType::Int32); }

// Every class and map layout of the save, made once: each record shares its class's layout.
struct Types {
  // Members are initialised in declaration order, and later ones use earlier ones: the type
  // references feed the map shapes, and the shapes feed the layouts. Keep the three groups in this
  // order.
  TypeRef int32 = TypeRef::Int32();
  TypeRef boolean = TypeRef::Boolean();
  TypeRef date = TypeRef::Date();
  TypeRef propColor = TypeRef::Class("PropColor", kGameLibrary);
  TypeRef shop = TypeRef::Class("DailyShopProduct", kGameLibrary);
  // .NET joins a nested class to its outer class with a plus sign. The reader compares this exact
  // name, so both places must change together.
  TypeRef reward = TypeRef::Class("SaveDataObject+DailyReward", kGameLibrary);
  TypeRef quest = TypeRef::Class("DailyQuest", kGameLibrary);

  MapShape intInt = MapShape::Of(int32, int32, false);
  MapShape intBool = MapShape::Of(int32, boolean, false);
  MapShape dateShop = MapShape::Of(date, shop, false);
  MapShape dateReward = MapShape::Of(date, reward, false);
  MapShape dateQuest = MapShape::Of(date, quest, false);
  // The one map keyed by an enumeration. Its keys are written as small PropColor records, not as
  // plain integers.
  MapShape colorInt = MapShape::Of(propColor, int32, true);

  // Names and types pair up by position, and the values later given to AddClass follow the same
  // order.
  std::shared_ptr<const ClassLayout> bigInt = MakeLayout(false, "BigInt", std::string(kGameLibrary), {"num", "sizeNum"}, {PI32(), PI32()});
  std::shared_ptr<const ClassLayout> shopProduct = MakeLayout(
      false, "DailyShopProduct", std::string(kGameLibrary),
      {"item01", "item01State", "item02", "item02State", "item03", "item03State", "grade"},
      {PI32(), PI32(), PI32(), PI32(), PI32(), PI32(), PI32()});
  std::shared_ptr<const ClassLayout> dailyReward =
      MakeLayout(false, "SaveDataObject+DailyReward", std::string(kGameLibrary), {"claimedCount"}, {PI32()});
  // The two map members take their type names from the shapes above, so the declared type and the
  // map actually written come from one source.
  std::shared_ptr<const ClassLayout> dailyQuest = MakeLayout(
      false, "DailyQuest", std::string(kGameLibrary), {"pointSum", "rewardedCount", "rewardType", "questCount", "questPointClaimed"},
      {PI32(), PI32(), PI32(), TypeInfo::SystemClass(intInt.filledMap->name), TypeInfo::SystemClass(intBool.filledMap->name)});
  // The sum is a Double and the extremes are Singles. The reader demands exactly these types, so
  // changing one here makes the reader refuse the member until it is changed there too.
  std::shared_ptr<const ClassLayout> stats = MakeLayout(
      false, "RewardedAdLoadStats", std::string(kGameLibrary), {"sampleCount", "sumSeconds", "minSeconds", "maxSeconds"},
      {PI32(), TypeInfo::Prim(PrimitiveType::Double), TypeInfo::Prim(PrimitiveType::Single), TypeInfo::Prim(PrimitiveType::Single)});
  std::shared_ptr<const ClassLayout> language = EnumLayout("Language");
  std::shared_ptr<const ClassLayout> sortType = EnumLayout("SortType");
  std::shared_ptr<const ClassLayout> color = EnumLayout("PropColor");
  // Must stay below the map shapes, because RootLayout reads their names while this object is
  // still being built.
  std::shared_ptr<const ClassLayout> root = RootLayout();

  // NRBF holds an enumeration value as a record with one field, which .NET names value__. The
  // underlying type here is a 32-bit integer.
  static std::shared_ptr<const ClassLayout> EnumLayout(const char* name) {
    return MakeLayout(false, name, std::string(kGameLibrary), {"value__"}, {PI32()});
  }

  TypeInfo Map(const MapShape& m) const { return TypeInfo::SystemClass(m.filledMap->name); }

  // The names, the types and the value list in ToStreamGraph are three parallel lists of 31 items.
  // A new member needs an entry at the same position in each, plus a line in SaveReader::Root.
  std::shared_ptr<const ClassLayout> RootLayout() const {
    // Hides the struct's own date, which is a TypeRef for map keys; a plain member needs a
    // TypeInfo.
    const TypeInfo date = TypeInfo::Prim(PrimitiveType::DateTime);
    return MakeLayout(
        false, "SaveDataObject", std::string(kGameLibrary),
        {"score", "gold", "gem", "key01", "key02", "key03", "dailyShopProduct", "dailyReward", "dailyQuest",
         "latestTime", "currentLanguage", "isLanguageSet", "skillUpgrade", "skillCollected", "skillNew",
         "selectedSkill", "charUpgrade", "charCollected", "charNew", "selectedChar", "stageNow",
         "lastShopAdsTime", "lastAdsTime", "sortType", "finTutorial", "totalGold", "totalGem", "totalKey01",
         "totalKey02", "rewardedAdLoadStats", "availableNum"},
        {TypeInfo::Class("BigInt", std::string(kGameLibrary)), PI32(), PI32(), PI32(), PI32(), PI32(),
         Map(dateShop), Map(dateReward), Map(dateQuest), date,
         TypeInfo::Class("Language", std::string(kGameLibrary)), TypeInfo::Prim(PrimitiveType::Boolean),
         Map(intInt), Map(intInt), Map(intBool), Map(colorInt),
         Map(intInt), Map(intInt), Map(intBool), PI32(), PI32(), date, date,
         TypeInfo::Class("SortType", std::string(kGameLibrary)), Map(intBool), PI32(), PI32(), PI32(), PI32(),
         TypeInfo::Class("RewardedAdLoadStats", std::string(kGameLibrary)), TypeInfo::PrimArray(PrimitiveType::Int32)});
  }
};

// Built on the first call and then shared. The layouts are held by shared pointers to const, so
// records can refer to them without copies.
const Types& T() {
  static const Types t;
  return t;
}

// These three wrap a plain value for the graph, and are also passed as the key and value
// converters of the map writers below.
Value I32(std::int32_t v) { return Value::Prim(Primitive::Int32(v)); }
Value Bool(bool v) { return Value::Prim(Primitive::Boolean(v)); }
Value Date(DateTime t) { return Value::Prim(Primitive::Date(t)); }

// Entries keep the map's iteration order. The converters may add records of their own to the
// builder, so whatever an entry refers to is added before the dictionary that holds it.
template <class K, class V, class KF, class VF>
std::int32_t Map(GraphBuilder& b, const OrderedMap<K, V>& m, const MapShape& shape, KF key, VF value) {
  std::vector<std::pair<Value, Value>> entries;
  entries.reserve(m.size());
  for (const auto& [k, v] : m) entries.emplace_back(key(k), value(v));
  return b.AddDictionary(shape, entries);
}

template <class V, class F>
std::int32_t IntMap(GraphBuilder& b, const OrderedMap<std::int32_t, V>& m, const MapShape& shape, F value) {
  return Map(b, m, shape, I32, value);
}

template <class V, class F>
std::int32_t DateMap(GraphBuilder& b, const OrderedMap<DateTime, V>& m, const MapShape& shape, F value) {
  return Map(b, m, shape, Date, value);
}

// Adds the quest's two maps first, because the record needs their ids.
std::int32_t AddQuest(GraphBuilder& b, const DailyQuest& q) {
  const Types& t = T();
  // An absent map is written as null, not as an empty map. The reader gives null back as an unset
  // optional, so the difference survives a save and a load.
  Value counts = q.questCount ? Value::Ref(IntMap(b, *q.questCount, t.intInt, I32)) : Value::Null();
  Value claimed = q.questPointClaimed ? Value::Ref(IntMap(b, *q.questPointClaimed, t.intBool, Bool)) : Value::Null();
  return b.AddClass(t.dailyQuest, {I32(q.pointSum), I32(q.rewardedCount), I32(q.rewardType), counts, claimed});
}

}  // namespace

Graph ToStreamGraph(const SaveDataObject& r) {
  const Types& t = T();
  GraphBuilder b(128);
  // Added first, the root takes its id ahead of its members. Only the id is kept, and the node is
  // looked up again once everything else has been added.
  const std::int32_t root = b.AddClass(t.root, {});  // filled below, once its members exist
  auto ref = [](std::int32_t id) { return Value::Ref(id); };

  // An unset score is stored as null, and reading null leaves it unset again.
  Value score = Value::Null();
  if (r.score) score = ref(b.AddClass(t.bigInt, {I32(r.score->num), I32(r.score->sizeNum)}));
  // The callback runs once per stored day and adds that day's record; the values must follow the
  // field order of the shopProduct layout.
  const std::int32_t shop = DateMap(b, r.dailyShopProduct, t.dateShop, [&](const DailyShopProduct& p) {
    return ref(b.AddClass(t.shopProduct, {I32(p.item01), I32(p.item01State), I32(p.item02), I32(p.item02State), I32(p.item03),
                                          I32(p.item03State), I32(p.grade)}));
  });
  const std::int32_t reward = DateMap(b, r.dailyReward, t.dateReward, [&](const SaveDataObject::DailyReward& d) {
    return ref(b.AddClass(t.dailyReward, {I32(d.claimedCount)}));
  });
  // The deepest nesting in the save: each day refers to a quest record, which in turn refers to up
  // to two maps.
  const std::int32_t quest = DateMap(b, r.dailyQuest, t.dateQuest, [&](const DailyQuest& q) { return ref(AddQuest(b, q)); });
  const std::int32_t language = b.AddClass(t.language, {I32(static_cast<std::int32_t>(r.currentLanguage))});
  const std::int32_t skillUpgrade = IntMap(b, r.skillUpgrade, t.intInt, I32);
  const std::int32_t skillCollected = IntMap(b, r.skillCollected, t.intInt, I32);
  const std::int32_t skillNew = IntMap(b, r.skillNew, t.intBool, Bool);
  // Each key gets a fresh PropColor record placed inline in its entry, while the other maps carry
  // primitive keys.
  const std::int32_t selectedSkill = Map(
      b, r.selectedSkill, t.colorInt,
      [&](PropColor color) { return Value::Inline(b.AddClass(t.color, {I32(static_cast<std::int32_t>(color))})); }, I32);
  const std::int32_t charUpgrade = IntMap(b, r.charUpgrade, t.intInt, I32);
  const std::int32_t charCollected = IntMap(b, r.charCollected, t.intInt, I32);
  const std::int32_t charNew = IntMap(b, r.charNew, t.intBool, Bool);
  const std::int32_t sort = b.AddClass(t.sortType, {I32(static_cast<std::int32_t>(r.sortType))});
  const std::int32_t finTutorial = IntMap(b, r.finTutorial, t.intBool, Bool);
  Value stats = Value::Null();
  // A save with no ad samples stores null here, so the reader can tell it from a record of zeros.
  if (r.rewardedAdLoadStats) {
    const RewardedAdLoadStats& s = *r.rewardedAdLoadStats;
    stats = ref(b.AddClass(t.stats, {I32(s.sampleCount), Value::Prim(Primitive::Double(s.sumSeconds)),
                                     Value::Prim(Primitive::Single(s.minSeconds)), Value::Prim(Primitive::Single(s.maxSeconds))}));
  }
  std::vector<std::uint64_t> available;
  available.reserve(r.availableNum.size());
  // The array takes 64-bit cells. Going through unsigned keeps the upper half zero: -1 is stored
  // as 4294967295, and the reader's cast to 32 bits turns it back into -1.
  for (std::int32_t n : r.availableNum) available.push_back(static_cast<std::uint32_t>(n));
  const std::int32_t availableNum = b.AddPrimitiveArray(PrimitiveType::Int32, available);

  // Order matters and the compiler cannot check it: gold and gem swapped here would still build,
  // and each would load as the other. The two enumerations go in inline, the maps, records and
  // array by reference.
  b.Find(root)->values = {score, I32(r.gold), I32(r.gem), I32(r.key01), I32(r.key02), I32(r.key03), ref(shop), ref(reward),
                          ref(quest), Date(r.latestTime), Value::Inline(language), Bool(r.isLanguageSet), ref(skillUpgrade),
                          ref(skillCollected), ref(skillNew), ref(selectedSkill), ref(charUpgrade), ref(charCollected),
                          ref(charNew), I32(r.selectedChar), I32(r.stageNow), Date(r.lastShopAdsTime), Date(r.lastAdsTime),
                          Value::Inline(sort), ref(finTutorial), I32(r.totalGold), I32(r.totalGem), I32(r.totalKey01),
                          I32(r.totalKey02), stats, ref(availableNum)};
  b.SetRoot(root);
  return b.Take();
}

// ---------------------------------------------------------------- reading

namespace {

// Carries the reason out of the nested read calls to FromStreamGraph, the one place that catches
// it.
struct BadSave {
  std::string text;
};

// Never returns, so the code after a failed check can use the value without a second test.
[[noreturn]] void Bad(std::string text) { throw BadSave{std::move(text)}; }

// Reads one graph, which must outlive the reader because only a reference is kept. The methods are
// const but share one scratch list, so a reader must not be used from two threads at once.
class SaveReader {
 public:
  explicit SaveReader(const Graph& g) : g_(g) {}

  // Expects a fresh root: the day and colour maps are added to, not replaced, so a key already
  // present would be reported as held twice. On a failure, the members read so far stay in it.
  void Root(SaveDataObject& r) {
    const Node* root = g_.Root();
    if (root == nullptr || root->kind != Node::Kind::Class || !root->layout || root->layout->isSystem ||
        root->layout->name != "SaveDataObject") {
      Bad(fmt::format("the stream's root is not a SaveDataObject but {}", Describe(root)));
    }
    const Node& n = *root;
    if (const Node* s = Record(n, "score", "BigInt")) {
      BigInt b;
      b.num = Int(*s, "num");
      b.sizeNum = Int(*s, "sizeNum");
      r.score = b;
    }
    r.gold = Int(n, "gold");
    r.gem = Int(n, "gem");
    r.key01 = Int(n, "key01");
    r.key02 = Int(n, "key02");
    r.key03 = Int(n, "key03");
    DateMap(n, "dailyShopProduct", r.dailyShopProduct, "DailyShopProduct", [&](const Node& p) {
      // Filled by position, so the order here must match the field order of DailyShopProduct.
      return DailyShopProduct{Int(p, "item01"), Int(p, "item01State"), Int(p, "item02"), Int(p, "item02State"),
                              Int(p, "item03"), Int(p, "item03State"), Int(p, "grade")};
    });
    DateMap(n, "dailyReward", r.dailyReward, "SaveDataObject+DailyReward",
            [&](const Node& p) { return SaveDataObject::DailyReward{Int(p, "claimedCount")}; });
    DateMap(n, "dailyQuest", r.dailyQuest, "DailyQuest", [&](const Node& p) {
      DailyQuest q;
      q.pointSum = Int(p, "pointSum");
      q.rewardedCount = Int(p, "rewardedCount");
      q.rewardType = Int(p, "rewardType");
      // Kept optional, so a day with no count map differs from one whose map is empty.
      q.questCount = OptionalIntMap<std::int32_t>(p, "questCount");
      q.questPointClaimed = OptionalIntMap<bool>(p, "questPointClaimed");
      return q;
    });
    r.latestTime = DateMember(n, "latestTime");
    // The number is cast as it stands; a value that names no language is not refused here.
    r.currentLanguage = static_cast<Language>(Enum(n, "currentLanguage"));
    r.isLanguageSet = BoolMember(n, "isLanguageSet");
    // A save without this map loads with an empty one, and so do the other number-keyed maps of
    // the root.
    r.skillUpgrade = IntMap<std::int32_t>(n, "skillUpgrade");
    r.skillCollected = IntMap<std::int32_t>(n, "skillCollected");
    r.skillNew = IntMap<bool>(n, "skillNew");
    ColorMap(n, "selectedSkill", r.selectedSkill);
    r.charUpgrade = IntMap<std::int32_t>(n, "charUpgrade");
    r.charCollected = IntMap<std::int32_t>(n, "charCollected");
    r.charNew = IntMap<bool>(n, "charNew");
    r.selectedChar = Int(n, "selectedChar");
    r.stageNow = Int(n, "stageNow");
    r.lastShopAdsTime = DateMember(n, "lastShopAdsTime");
    r.lastAdsTime = DateMember(n, "lastAdsTime");
    r.sortType = static_cast<SortType>(Enum(n, "sortType"));
    r.finTutorial = IntMap<bool>(n, "finTutorial");
    r.totalGold = Int(n, "totalGold");
    r.totalGem = Int(n, "totalGem");
    r.totalKey01 = Int(n, "totalKey01");
    r.totalKey02 = Int(n, "totalKey02");
    // Missing or null leaves the statistics unset, and the first recorded sample then creates
    // them.
    if (const Node* s = Record(n, "rewardedAdLoadStats", "RewardedAdLoadStats")) {
      RewardedAdLoadStats st;
      st.sampleCount = Int(*s, "sampleCount");
      st.sumSeconds = Prim(*s, "sumSeconds", PrimitiveType::Double).AsDouble();
      st.minSeconds = Prim(*s, "minSeconds", PrimitiveType::Single).AsSingle();
      st.maxSeconds = Prim(*s, "maxSeconds", PrimitiveType::Single).AsSingle();
      r.rewardedAdLoadStats = st;
    }
    r.availableNum = IntArray(n, "availableNum");
  }

 private:
  // A member of a record by name (the first of that name); nullptr when it has none.
  const Value* Member(const Node& n, std::string_view name) const {
    if (n.kind != Node::Kind::Class || !n.layout) return nullptr;
    const auto& names = n.layout->memberNames;
    // A name not found gives the index one past the last name. With 31 names and 31 values that is
    // 31, which the size test below rejects; the same test covers a record with fewer values than
    // names.
    const auto at = static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
    return at < n.values.size() ? &n.values[at] : nullptr;
  }

  static std::string Describe(const Node* n) {
    if (n == nullptr) return "nothing";
    if (n->kind == Node::Kind::Array) return "an array";
    if (n->kind == Node::Kind::String) return "a string";
    return fmt::format("\"{}\"", std::string_view(n->layout->name));
  }

  // A primitive member of the given type; a zero primitive when missing.
  Primitive Prim(const Node& n, std::string_view name, PrimitiveType type) const {
    const Value* v = Member(n, name);
    // Missing is not an error, so a save that lacks the member still loads, with 0, false or the
    // zero date. A member that is present but null or of another type is refused.
    if (v == nullptr) return Primitive{type, 0};
    if (v->kind != Value::Kind::Primitive || v->primitive.type != type) {
      Bad(fmt::format("member {} of {} has the wrong type", name, n.layout->name));
    }
    return v->primitive;
  }

  std::int32_t Int(const Node& n, std::string_view name) const {
    // Keeps the low 32 bits of the cell, so 4294967295 reads as -1.
    return static_cast<std::int32_t>(Prim(n, name, PrimitiveType::Int32).bits);
  }
  bool BoolMember(const Node& n, std::string_view name) const { return Prim(n, name, PrimitiveType::Boolean).bits != 0; }
  DateTime DateMember(const Node& n, std::string_view name) const { return Prim(n, name, PrimitiveType::DateTime).AsDate(); }

  std::int32_t Enum(const Node& n, std::string_view name) const {
    const Value* v = Member(n, name);
    // Null counts as missing here, whereas Prim refuses a null.
    if (v == nullptr || v->kind == Value::Kind::Null) return 0;
    return EnumValue(*v, name);
  }

  std::int32_t EnumValue(const Value& v, std::string_view what) const {
    std::int64_t out = 0;
    // The value arrives as 64 bits and is checked before it is narrowed; otherwise 4294967296
    // would quietly become 0.
    if (!ReadEnum(g_, v, out) || out < INT32_MIN || out > INT32_MAX) Bad(fmt::format("{} is not an enumeration value", what));
    return static_cast<std::int32_t>(out);
  }

  // A record member of a game class, or nullptr when missing or null.
  const Node* Record(const Node& n, std::string_view name, std::string_view className) const {
    const Value* v = Member(n, name);
    if (v == nullptr || v->kind == Value::Kind::Null) return nullptr;
    return RecordValue(*v, className);
  }

  const Node* RecordValue(const Value& v, std::string_view className) const {
    const Node* r = Deref(g_, v);
    // The class name must match and must not belong to a system class, so a record of another type
    // is refused even if it has members with the same names.
    if (r == nullptr || r->kind != Node::Kind::Class || !r->layout || r->layout->isSystem || r->layout->name != className) {
      Bad(fmt::format("expected a {} record, found {}", className, Describe(r)));
    }
    return r;
  }

  // The entries of a map member; none when missing or null (the map then reads as empty). The
  // list is the reader's own, reused by the next map.
  const std::vector<std::pair<Value, Value>>& Entries(const Node& n, std::string_view name, bool& present) const {
    present = false;
    // Cleared before any return, so a missing map never shows the entries of the one read before
    // it.
    entries_.clear();
    const Value* v = Member(n, name);
    if (v == nullptr || v->kind == Value::Kind::Null) return entries_;
    const Node* map = Deref(g_, *v);
    std::string error;
    // A value that leads to no node has no error text of its own, hence the fallback wording.
    if (map == nullptr || !ReadDictionary(g_, *map, entries_, error)) Bad(fmt::format("member {}: {}", name, error.empty() ? "not a map" : error));
    present = true;
    return entries_;
  }

  template <class V>
  V MapValue(const Value& v, std::string_view name) const {
    // Chosen at compile time by the map's value type. Everything except bool takes the integer
    // branch, so a map with a third kind of value needs its own branch.
    if constexpr (std::is_same_v<V, bool>) {
      if (v.kind != Value::Kind::Primitive || v.primitive.type != PrimitiveType::Boolean) Bad(fmt::format("a value of {} is not a bool", name));
      return v.primitive.bits != 0;
    } else {
      if (v.kind != Value::Kind::Primitive || v.primitive.type != PrimitiveType::Int32) Bad(fmt::format("a value of {} is not an int", name));
      return static_cast<std::int32_t>(v.primitive.bits);
    }
  }

  template <class K, class V>
  static void AddEntry(OrderedMap<K, V>& m, K key, V value, std::string_view name) {
    // A repeated key fails the whole load instead of letting one of the two values win unnoticed.
    if (!m.Add(std::move(key), std::move(value))) Bad(fmt::format("member {} holds a key twice", name));
  }

  template <class V>
  std::optional<OrderedMap<std::int32_t, V>> OptionalIntMap(const Node& n, std::string_view name) const {
    bool present = false;
    // The shared list can be used without a copy, because the loop reads only primitives and
    // starts no other map.
    const auto& entries = Entries(n, name, present);
    // Separates a missing or null map from one that is present with no entries, which comes back
    // as an empty map.
    if (!present) return std::nullopt;
    OrderedMap<std::int32_t, V> m;
    m.reserve(entries.size());
    for (const auto& [k, v] : entries) {
      if (k.kind != Value::Kind::Primitive || k.primitive.type != PrimitiveType::Int32) Bad(fmt::format("a key of {} is not an int", name));
      AddEntry(m, static_cast<std::int32_t>(k.primitive.bits), MapValue<V>(v, name), name);
    }
    return m;
  }

  template <class V>
  OrderedMap<std::int32_t, V> IntMap(const Node& n, std::string_view name) const {
    // For members where missing and empty mean the same; the optional is dropped here.
    auto m = OptionalIntMap<V>(n, name);
    return m ? std::move(*m) : OrderedMap<std::int32_t, V>{};
  }

  void ColorMap(const Node& n, std::string_view name, OrderedMap<PropColor, std::int32_t>& out) const {
    bool present = false;
    const auto& entries = Entries(n, name, present);
    out.reserve(entries.size());
    for (const auto& [k, v] : entries) {
      if (k.kind == Value::Kind::Null) Bad(fmt::format("a key of {} is null", name));
      // The key is an enumeration record, so it goes through EnumValue and its range check before
      // the cast to PropColor.
      AddEntry(out, static_cast<PropColor>(EnumValue(k, name)), MapValue<std::int32_t>(v, name), name);
    }
  }

  // Reads a map from day to record. The callback gets a node whose class has already been checked,
  // and the day's key is tested before its record is read.
  template <class V, class F>
  void DateMap(const Node& n, std::string_view name, OrderedMap<DateTime, V>& out, std::string_view className, F read) const {
    bool present = false;
    // A record read below may be a map itself: its entries take the list over.
    const std::vector<std::pair<Value, Value>> entries = Entries(n, name, present);
    out.reserve(entries.size());
    for (const auto& [k, v] : entries) {
      if (k.kind != Value::Kind::Primitive || k.primitive.type != PrimitiveType::DateTime) Bad(fmt::format("a key of {} is not a date", name));
      // A day whose record is null holds nothing; the day's fetch makes a fresh one.
      if (v.kind == Value::Kind::Null) continue;
      AddEntry(out, k.primitive.AsDate(), read(*RecordValue(v, className)), name);
    }
  }

  std::vector<std::int32_t> IntArray(const Node& n, std::string_view name) const {
    std::vector<std::int32_t> out;
    const Value* v = Member(n, name);
    if (v == nullptr || v->kind == Value::Kind::Null) return out;
    const Node* a = Deref(g_, *v);
    // Only a one-dimensional array is taken; the single length then gives the number of elements
    // to read.
    if (a == nullptr || a->kind != Node::Kind::Array || a->lengths.size() != 1) Bad(fmt::format("member {} is not an array", name));
    const std::size_t count = a->ElementCount();
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      const Value e = a->Element(i);
      // Each element is checked on its own, and one of another type fails the load.
      if (e.kind != Value::Kind::Primitive || e.primitive.type != PrimitiveType::Int32) Bad(fmt::format("member {} holds a non-int", name));
      out.push_back(static_cast<std::int32_t>(e.primitive.bits));
    }
    return out;
  }

  const Graph& g_;
  // Mutable so that the const read methods can refill it. Its contents last only until the next
  // call to Entries.
  mutable std::vector<std::pair<Value, Value>> entries_;
};

}  // namespace

// On false, error holds the reason and root may be half filled, so the caller must not use it as a
// save. Exceptions other than BadSave, such as a failed allocation, pass through to the caller.
bool FromStreamGraph(const Graph& graph, SaveDataObject& root, std::string& error) {
  try {
    SaveReader(graph).Root(root);
    return true;
  } catch (const BadSave& e) {
    error = e.text;
    return false;
  }
}
