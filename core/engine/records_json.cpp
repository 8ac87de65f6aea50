#include "engine/records_json.hpp"

#include "engine/error.hpp"
#include "engine/fortune_json.hpp"

namespace hoshido::engine {

namespace {

std::string glyph(std::string_view g) { return std::string(g); }
std::string stemText(int kan) { return glyph(stemGlyph(kan)); }

template <class T, std::size_t N, class F>
Json listJson(const SmallList<T, N>& list, F&& convert) {
  Json array = Json::array();
  for (const T& item : list) array.push_back(convert(item));
  return array;
}

Json stemIndexList(const StemList& list) {
  return listJson(list, [](int kan) { return kan; });
}

Json presenceJson(const StemPresence& p) {
  return {{"target", stemText(p.target)}, {"tenkan", p.tenkan}, {"zokan", p.zokan}};
}

}  // namespace

Json toJson(const Kanshi& k) { return {{"index", k.index}, {"kan", k.kan}, {"shi", k.shi}}; }

Json toJson(const ChartInput& input) {
  Json j;
  j["date"] = {{"year", input.date.year}, {"month", input.date.month}, {"day", input.date.day}};
  if (input.time) j["time"] = {{"hour", input.time->hour}, {"minute", input.time->minute}};
  j["gender"] = input.gender;
  j["name"] = input.name;
  return j;
}

Json toJson(const Koyomi& k) {
  return {{"yearKanshi", toJson(k.yearKanshi)},
          {"monthKanshi", toJson(k.monthKanshi)},
          {"dayKanshi", toJson(k.dayKanshi)},
          {"daysFromSetsuiri", k.daysFromSetsuiri},
          {"governingSekki", {{"name", k.governingSekki.name}, {"atMs", k.governingSekki.atMs}}},
          {"setsunen", k.setsunen}};
}

Json toJson(const Insen& insen) {
  return {{"pillars",
           {{"year", toJson(insen.pillars.year)}, {"month", toJson(insen.pillars.month)}, {"day", toJson(insen.pillars.day)}}},
          {"zokan", {{"year", insen.zokan.year}, {"month", insen.zokan.month}, {"day", insen.zokan.day}}},
          {"nijuhachigen",
           {{"year", stemIndexList(insen.nijuhachigen.year)},
            {"month", stemIndexList(insen.nijuhachigen.month)},
            {"day", stemIndexList(insen.nijuhachigen.day)}}}};
}

Json toJson(const Yosen& y) {
  return {{"stars",
           {{"north", glyph(y.stars.north)},
            {"center", glyph(y.stars.center)},
            {"south", glyph(y.stars.south)},
            {"east", glyph(y.stars.east)},
            {"west", glyph(y.stars.west)}}},
          {"jusei", {{"early", glyph(y.jusei.early)}, {"middle", glyph(y.jusei.middle)}, {"late", glyph(y.jusei.late)}}}};
}

Json toJson(const Tenchusatsu& t) {
  return {{"group", glyph(t.group)},
          {"branches", {t.branches[0], t.branches[1]}},
          {"hasBirthYear", t.hasBirthYear},
          {"hasBirthMonth", t.hasBirthMonth}};
}

Json toJson(const Suuriho& s) {
  Json scores, byGogyo;
  for (std::size_t e = 0; e < 5; ++e) {
    scores[glyph(kSuurihoScoreKeys[e])] = s.byGogyo[e];
    byGogyo[glyph(elementGlyph(static_cast<int>(e)))] = s.byGogyo[e];
  }
  Json breakdown = Json::array();
  for (const SuurihoRow& row : s.breakdown) {
    breakdown.push_back({{"source", glyph(row.source)},
                         {"kan", row.kan},
                         {"gogyo", glyph(elementGlyph(stemElement(row.kan)))},
                         {"points", row.points},
                         {"subtotal", row.subtotal}});
  }
  return {{"total", s.total},
          {"scores", scores},
          {"byGogyo", byGogyo},
          {"dominant", glyph(elementGlyph(s.dominant))},
          {"breakdown", breakdown}};
}

Json toJson(const Shugoshin& s) {
  return {{"primary", stemText(s.primary)},
          {"secondary", stemText(s.secondary)},
          {"imigami", listJson(s.imigami, stemText)},
          {"presence",
           {{"primaryInMeishiki", s.presence.primaryInMeishiki}, {"secondaryInMeishiki", s.presence.secondaryInMeishiki}}},
          {"detail",
           {{"primary", presenceJson(s.detail.primary)},
            {"secondary", presenceJson(s.detail.secondary)},
            {"imigami", listJson(s.detail.imigami, presenceJson)}}}};
}

Json toJson(const KakukyokuList& kakukyoku) {
  return listJson(kakukyoku, [](const KakukyokuRule& r) -> Json {
    return {{"id", glyph(r.id)}, {"name", glyph(r.name)}, {"type", glyph(r.type)}, {"description", glyph(r.description)}};
  });
}

Json toJson(const Interpretation& interpretation) {
  Json sections = Json::array();
  for (const InterpretationSection& s : interpretation.sections) {
    sections.push_back({{"id", s.id}, {"title", s.title}, {"paragraphs", s.paragraphs}});
  }
  return {{"sections", sections}};
}

Json toJson(const Meishiki& m) {
  return {{"input", toJson(m.input)},
          {"schoolId", m.schoolId},
          {"koyomi", toJson(m.koyomi)},
          {"insen", toJson(m.insen)},
          {"yosen", toJson(m.yosen)},
          {"tenchusatsu", toJson(m.tenchusatsu)},
          {"suuriho", toJson(m.suuriho)},
          {"shugoshin", toJson(m.shugoshin)},
          {"kakukyoku", toJson(m.kakukyoku)},
          {"interpretation", toJson(m.interpretation)},
          {"warnings", m.warnings}};
}

Json toJson(const ChartBundle& bundle) {
  return {{"meishiki", toJson(bundle.meishiki)},
          {"daiun", toJson(bundle.daiun)},
          {"nenun", toJson(bundle.nenun)},
          {"uchuban", toJson(bundle.uchuban)}};
}

Json toJson(const FamilyTree& family) {
  Json entries = Json::array();
  for (const FamilyEntry& e : family.entries) {
    entries.push_back({{"id", glyph(e.id)},
                       {"label", glyph(e.label)},
                       {"kan", e.kan},
                       {"gogyo", glyph(elementGlyph(stemElement(e.kan)))},
                       {"inyo", glyph(yinYangGlyph(isYangStem(e.kan)))},
                       {"shusei", glyph(e.shusei)},
                       {"derivation", glyph(e.derivation)},
                       {"presence", listJson(e.presence, glyph)},
                       {"generation", e.generation}});
  }
  return {{"gender", family.gender}, {"dayKan", family.dayKan}, {"entries", entries}, {"presentCount", family.presentCount}};
}

Json toJson(const ElementGraph& graph) {
  Json nodes = Json::array();
  for (const GraphNode& n : graph.nodes) {
    nodes.push_back({{"id", glyph(n.id)},
                     {"pillar", glyph(n.pillar)},
                     {"layer", glyph(n.layer)},
                     {"glyphIndex", n.glyphIndex},
                     {"gogyo", glyph(elementGlyph(n.element))},
                     {"inyo", glyph(yinYangGlyph(n.yang))},
                     {"pos", {{"x", n.x}, {"y", n.y}}}});
  }
  Json edges = Json::array();
  for (const GraphEdge& e : graph.edges) {
    edges.push_back({{"from", glyph(e.from)}, {"to", glyph(e.to)}, {"kind", glyph(pairKindName(e.kind))}, {"route", glyph(e.route)}});
  }
  return {{"nodes", nodes},
          {"edges", edges},
          {"counts", {{"hiwa", graph.counts.hiwa}, {"sousei", graph.counts.sousei}, {"soukoku", graph.counts.soukoku}}}};
}

namespace {

std::optional<int> integerMember(const nlohmann::json& object, const char* name) {
  if (!object.is_object()) return std::nullopt;
  const auto it = object.find(name);
  if (it == object.end()) return std::nullopt;
  if (it->is_number_integer()) return it->get<int>();
  if (it->is_number_float()) {
    const double v = it->get<double>();
    if (v == static_cast<double>(static_cast<int>(v))) return static_cast<int>(v);
  }
  return std::nullopt;
}

}  // namespace

ChartInput chartInputFromJson(const nlohmann::json& input) {
  ChartInput result;
  const nlohmann::json date = input.is_object() && input.contains("date") ? input["date"] : nlohmann::json();
  const auto year = integerMember(date, "year");
  const auto month = integerMember(date, "month");
  const auto day = integerMember(date, "day");
  if (!year || !month || !day) throw EngineError("生年月日が未入力です");
  result.date = {*year, *month, *day};
  if (input.contains("time") && !input["time"].is_null()) {
    const auto hour = integerMember(input["time"], "hour");
    const auto minute = integerMember(input["time"], "minute");
    if (!hour || !minute || *hour < 0 || *hour > 23 || *minute < 0 || *minute > 59) {
      throw EngineError("出生時刻が不正です");
    }
    result.time = ClockTime{*hour, *minute};
  }
  if (input.contains("gender") && input["gender"].is_string()) result.gender = input["gender"].get<std::string>();
  if (input.contains("name") && input["name"].is_string()) result.name = input["name"].get<std::string>();
  return result;
}

ChartBundleResult buildChartBundleFromJson(const nlohmann::json& input, std::string_view schoolId,
                                           const TextOverrides& textOverrides, std::string_view tone,
                                           const InterpretationComposer& composer, std::optional<int> nenunStartYear) {
  ChartInput typed;
  try {
    lookupSchool(schoolId);
    typed = chartInputFromJson(input);
  } catch (const EngineError& e) {
    return {std::nullopt, e.what()};
  }
  return buildChartBundle(typed, schoolId, textOverrides, tone, composer, nenunStartYear);
}

}  // namespace hoshido::engine
