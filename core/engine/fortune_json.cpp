#include "engine/fortune_json.hpp"

#include <cstdio>

namespace hoshido::engine {

namespace {

std::string text(std::string_view s) { return std::string(s); }

// Objects are filled member by member: nested initializer lists copy every
// subtree once per level, which dominates the cost of the fortune lists.
Json kanshiJson(const Kanshi& k) {
  Json j(Json::value_t::object);
  j["index"] = k.index;
  j["kan"] = k.kan;
  j["shi"] = k.shi;
  return j;
}

template <class T>
Json pillarsJson(const PillarValues<T>& values) {
  return {{"year", toJson(values.year)}, {"month", toJson(values.month)}, {"day", toJson(values.day)}};
}

// YYYY-MM-DD with a four-digit year.
std::string dateString(const CivilDate& d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
  return buf;
}

}  // namespace

Json toJson(const Interaction& i) {
  Json j(Json::value_t::object);
  j["kind"] = text(i.name());
  if (!i.detail().empty()) j["detail"] = text(i.detail());
  if (!i.pillars.empty()) {
    Json pillars(Json::value_t::array);
    pillars.push_back("guest");
    for (ChartPillar p : i.pillars) pillars.push_back(text(pillarName(p)));
    j["pillars"] = std::move(pillars);
  }
  return j;
}

Json toJson(const InteractionList& list) {
  Json array = Json::array();
  for (const Interaction& i : list) array.push_back(toJson(i));
  return array;
}

Json toJson(const BranchMatch& m) { return {{"type", text(m.type())}, {"name", text(m.name())}}; }

Json toJson(const FortuneRow& row) {
  Json j(Json::value_t::object);
  j["kanshi"] = kanshiJson(row.kanshi);
  if (row.at) {
    Json at(Json::value_t::object);
    at["year"] = row.at->year;
    if (row.at->month) at["month"] = *row.at->month;
    if (row.at->day) at["day"] = *row.at->day;
    j["at"] = std::move(at);
  }
  if (row.startAge) j["startAge"] = *row.startAge;
  j["shusei"] = text(row.shusei);
  j["jusei"] = text(row.jusei);
  j["isohou"] = toJson(row.isohou);
  j["isTenchusatsu"] = row.isTenchusatsu;
  return j;
}

Json toJson(const std::vector<FortuneRow>& rows) {
  Json array = Json::array();
  for (const FortuneRow& r : rows) array.push_back(toJson(r));
  return array;
}

Json toJson(const Daiun& d) {
  const KakeFlags& f = d.kake.flags;
  Json j(Json::value_t::object);
  j["direction"] = text(d.direction);
  j["ritsuun"] = d.ritsuun;
  j["preRitsuun"]["kanshi"] = kanshiJson(d.preRitsuun);
  j["periods"] = toJson(d.periods);
  j["tenchusatsuPeriodIndices"] = d.tenchusatsuPeriodIndices;
  j["kake"]["type"] = text(d.kake.type);
  j["kake"]["flags"] = {{"firstPeriodTenchusatsu", f.firstPeriodTenchusatsu},
                        {"nichizaTenchusatsu", f.nichizaTenchusatsu},
                        {"taihankaiWithDay", f.taihankaiWithDay},
                        {"ritchinWithDay", f.ritchinWithDay},
                        {"natchinWithDay", f.natchinWithDay}};
  return j;
}

Json toJson(const HundredYearRow& row) {
  return {{"row", toJson(row.row)},
          {"periodIndex", row.periodIndex < 0 ? Json(nullptr) : Json(row.periodIndex)},
          {"opensPeriod", row.opensPeriod}};
}

Json toJson(const MonthCalendar& cal) {
  Json days = Json::array();
  for (const CalendarDay& day : cal.days) {
    Json matches = Json::array();
    for (const CalendarMatch& m : day.ihouhoMatches) {
      Json match = toJson(m.match);
      match["against"] = text(pillarBranchLabel(m.against));
      match["isHoushoukyu"] = m.isHoushoukyu();
      matches.push_back(std::move(match));
    }
    days.push_back({{"dateString", dateString(day.date)},
                    {"dayNum", day.date.day},
                    {"isCurrentMonth", day.isCurrentMonth},
                    {"kanjiKake", kanshiLabel(day.kanshi)},
                    {"isTenchusatsu", day.isTenchusatsu},
                    {"isMonthTenchusatsu", day.isMonthTenchusatsu},
                    {"juudaiStar", text(day.juudaiStar)},
                    {"juunidaiStar", text(day.juunidaiStar)},
                    {"ihouhoMatches", std::move(matches)}});
  }
  return {{"year", cal.year}, {"month", cal.month}, {"isMonthTenchusatsu", cal.isMonthTenchusatsu}, {"days", days}};
}

Json toJson(const StrongestInteraction& s) {
  return {{"name", text(s.name())}, {"category", text(s.category())}, {"against", text(s.against())}};
}

Json toJson(const Point& p) { return {{"x", p.x}, {"y", p.y}}; }

Json toJson(const Board& b) {
  const auto& t = b.triangle;
  return {{"radius", b.radius},
          {"points", pillarsJson(b.points)},
          {"angles", {{"year", b.angles.year}, {"month", b.angles.month}, {"day", b.angles.day}}},
          {"triangle",
           {{"area", t.area},
            {"areaRatio", t.areaRatio},
            {"centroid", toJson(t.centroid)},
            {"perimeter", t.perimeter},
            {"isDegenerate", t.isDegenerate}}}};
}

Json toJson(const BoardOverlap& o) {
  Json sharing = Json::array();
  for (const Kanshi& k : o.sharingPoints) sharing.push_back(kanshiLabel(k));
  Json polygon = Json::array();
  for (const Point& p : o.overlapPolygon) polygon.push_back(toJson(p));
  return {{"person1Area", o.person1Area},
          {"person2Area", o.person2Area},
          {"overlapArea", o.overlapArea},
          {"overlapRatio", o.overlapRatio},
          {"sharingPoints", std::move(sharing)},
          {"relationshipType", text(o.relationshipType)},
          {"person1", toJson(o.person1)},
          {"person2", toJson(o.person2)},
          {"overlapPolygon", std::move(polygon)}};
}

Json toJson(const PieSlice& s) {
  return {{"key", s.key},
          {"value", s.value},
          {"ratio", s.ratio},
          {"startAngleDeg", s.startAngleDeg},
          {"endAngleDeg", s.endAngleDeg},
          {"midAngleDeg", s.midAngleDeg},
          {"pathD", s.pathD},
          {"labelPos", toJson(s.labelPos)}};
}

Json toJson(const Aisho& a) {
  Json matches = Json::array();
  for (const AishoMatch& m : a.ihouhoMatches) {
    matches.push_back({{"combination", m.combination()},
                       {"type", text(m.type())},
                       {"name", text(m.name())},
                       {"isHoushoukyu", m.isHoushoukyu}});
  }
  const NikkanRelation& r = a.nikkanRelation;
  return {{"uchuban", toJson(a.uchuban)},
          {"nikkanRelation",
           {{"type", text(r.type)}, {"label", text(r.label)}, {"description", r.description}, {"detail", r.detail}}},
          {"ihouhoMatches", std::move(matches)}};
}

}  // namespace hoshido::engine
