// chart: the chart bundle (chart, luck periods, annual rows, board) with its
// texts; modules: the eight overall-diagnosis modules of a chart.
#include <sstream>

#include "api/answer.hpp"
#include "api/calls.hpp"
#include "api/request.hpp"
#include "cli/command.hpp"
#include "cli/text.hpp"
#include "engine/cycle.hpp"
#include "engine/error.hpp"
#include "texts/install.hpp"

namespace hoshido::cli {
namespace {

// chartAnswer raises the same condition as an EngineError for requests that skip this argument
// check, such as batch lines.
constexpr const char* kNotesApart = "--candidates と --summer-time は同時に指定できません";

// Lays the chart out as fixed text lines: the birth and school, then the governing solar term with
// its day count and solar-term year. Next come the three pillars with their hidden stems, the main
// and subordinate stars, tenchusatsu with its birth-year and birth-month marks, the element
// counts, the guardian stems and the kakukyoku. Each warning follows as its own line.
std::string chartText(const engine::Meishiki& m) {
  std::ostringstream out;
  const engine::Koyomi& k = m.koyomi;
  const auto& p = m.insen.pillars;
  out << "命式: " << birthText(m.input) << "（" << engine::lookupSchool(m.schoolId).label << "）\n";
  out << "節入り: " << k.governingSekki.name << " " << jstText(k.governingSekki.atMs) << "（"
      << k.daysFromSetsuiri << "日目） 節年: " << k.setsunen << "\n";
  // The header is padded with spaces so each column name sits over the labels printed on the next
  // lines.
  out << "        年柱    月柱    日柱\n";
  out << "干支    " << engine::kanshiLabel(p.year) << "    " << engine::kanshiLabel(p.month) << "    "
      << engine::kanshiLabel(p.day) << "\n";
  out << "蔵干    " << stem(m.insen.zokan.year) << "      " << stem(m.insen.zokan.month) << "      "
      << stem(m.insen.zokan.day) << "\n";
  out << "二十八元 年 " << stems(m.insen.nijuhachigen.year) << " / 月 " << stems(m.insen.nijuhachigen.month)
      << " / 日 " << stems(m.insen.nijuhachigen.day) << "\n";
  const auto& s = m.yosen.stars;
  out << "十大主星: 頭 " << s.north << " / 胸 " << s.center << " / 腹 " << s.south << " / 左手 " << s.east
      << " / 右手 " << s.west << "\n";
  const auto& j = m.yosen.jusei;
  out << "十二大従星: 初年期 " << j.early << " / 中年期 " << j.middle << " / 晩年期 " << j.late << "\n";
  const auto& t = m.tenchusatsu;
  out << "天中殺: " << t.group << "天中殺" << (t.hasBirthYear ? "（生年中殺）" : "")
      << (t.hasBirthMonth ? "（生月中殺）" : "") << "\n";
  out << "数理法:";
  // Elements are indexed 0..4; each glyph is followed by its count from byGogyo.
  for (int e = 0; e < 5; ++e) out << " " << engine::elementGlyph(e) << m.suuriho.byGogyo[static_cast<std::size_t>(e)];
  out << " 合計" << m.suuriho.total << "（最多: " << engine::elementGlyph(m.suuriho.dominant) << "）\n";
  const auto& sg = m.shugoshin;
  out << "守護神: 第一 " << stem(sg.primary) << (sg.presence.primaryInMeishiki ? "（命式にあり）" : "（命式になし）")
      << " 第二 " << stem(sg.secondary) << (sg.presence.secondaryInMeishiki ? "（命式にあり）" : "（命式になし）")
      << " 忌神 " << stems(sg.imigami) << "\n";
  out << "格・局:";
  // An empty list prints " なし", so the line is never left bare.
  if (m.kakukyoku.empty()) out << " なし";
  for (const auto& r : m.kakukyoku) out << " " << r.name;
  out << "\n";
  for (const std::string& w : m.warnings) out << "注意: " << w << "\n";
  return out.str();
}

// Maps the kake type to its label; any other type reads as 該当なし. The flags that are set are
// appended in table order, joined by 、 and bracketed: with the first-period tenchusatsu and
// day-pillar natchin flags set, it reads カケ上がり（初旬天中殺、初旬⇔日柱 納音）.
std::string kakeText(const engine::Daiun::Kake& kake) {
  const std::string type = kake.type == "kakeagari" ? "カケ上がり" : kake.type == "kakesagari" ? "カケ下がり" : "該当なし";
  std::string badges;
  const engine::KakeFlags& f = kake.flags;
  const std::pair<bool, const char*> flags[] = {{f.firstPeriodTenchusatsu, "初旬天中殺"},
                                                {f.nichizaTenchusatsu, "日座天中殺"},
                                                {f.taihankaiWithDay, "初旬⇔日柱 大半会"},
                                                {f.ritchinWithDay, "初旬⇔日柱 律音"},
                                                {f.natchinWithDay, "初旬⇔日柱 納音"}};
  for (const auto& [on, label] : flags) {
    // The separator goes in only before the second and later badges.
    if (on) badges += std::string(badges.empty() ? "" : "、") + label;
  }
  return type + (badges.empty() ? "" : "（" + badges + "）");
}

std::string daiunText(const engine::Daiun& d, const engine::Kanshi& monthPillar) {
  std::ostringstream out;
  out << "大運（" << (d.direction == "forward" ? "順行" : "逆行") << "、立運 " << d.ritsuun << "歳） "
      << kakeText(d.kake) << "\n";
  // The years before the first period print the month pillar from 0 to ritsuun − 1: with ritsuun 7
  // the line reads 0〜6歳.
  out << "  初旬前  0〜" << d.ritsuun - 1 << "歳  " << engine::kanshiLabel(monthPillar) << "\n";
  for (const engine::FortuneRow& p : d.periods) {
    const int age = p.startAge.value_or(0);
    // Pads ages to three columns: 5 gets two spaces, 45 gets one and 105 gets none.
    out << "  " << (age < 10 ? "  " : age < 100 ? " " : "") << age << "歳〜  " << fortuneLine(p) << "\n";
  }
  return out.str();
}

std::string nenunText(const std::vector<engine::FortuneRow>& rows) {
  std::ostringstream out;
  out << "年運\n";
  for (const engine::FortuneRow& r : rows) {
    // A row without a startAge prints age 0.
    out << "  " << r.at->year << "年 " << r.startAge.value_or(0) << "歳  " << fortuneLine(r) << "\n";
  }
  return out.str();
}

// Sections with paragraphs only: without installed texts there are none.
std::string interpretationText(const engine::Interpretation& interpretation) {
  std::string out;
  for (const auto& section : interpretation.sections) {
    if (section.paragraphs.empty()) continue;
    out += "\n■ " + section.title + "\n";
    for (const std::string& p : section.paragraphs) out += p + "\n";
  }
  return out;
}

// With --candidates or --summer-time, only that note's key is added and tone and today are
// skipped. Otherwise tone and today are set for the full bundle.
Json chartRequestOf(const Args& args) {
  Json request = chartRequest(args);
  // A note alone, as the page asks for it.
  if (args.contains("candidates") && args.contains("summer-time")) throw UsageError{kNotesApart};
  if (args.contains("candidates") || args.contains("summer-time")) {
    // Exactly one of the two flags is present here, so the ternary picks its request key.
    request[args.contains("candidates") ? "candidates" : "summerTime"] = true;
    return request;
  }
  request["tone"] = parseTone(args);
  Json today = todayInJapan();
  // The annual rows start at today's year − 1.
  if (auto start = optionalArg(args, "start-year")) {
    const auto year = number(*start, 4);
    if (!year) throw UsageError{"--start-year は西暦の年です: " + *start};
    // The rows begin at Y because today becomes January 1 of Y + 1: --start-year 2020 sets today
    // to 2021-01-01.
    today = {{"year", *year + 1}, {"month", 1}, {"day", 1}};
  }
  request["today"] = today;
  return request;
}

std::string summerTimeAnswer(const Json& request, bool json) {
  const api::SummerTimeAnswer answer = api::summerTime(request);
  if (json) return jsonLine(answer, request);
  // When summer time does not apply, a fixed sentence is returned instead of an empty answer.
  return answer.summerTime ? summerTimeText(*answer.summerTime) : "夏時刻の期間ではありません\n";
}

std::string candidatesAnswer(const Json& request, bool json) {
  const api::TermCandidatesAnswer answer = api::termCandidates(request);
  if (json) return jsonLine(answer, request);
  return answer.candidates ? candidatesText(*answer.candidates) : "節入りの前後を比べる必要はありません\n";
}

// A note beside the chart, or why it cannot be given: the other side of a
// solar term may lie outside the calendar table while the chart does not,
// and a note never costs the chart.
template <class F>
std::string noteOrWhy(std::string_view note, F text) {
  try {
    // Only EngineError is caught; any other exception still propagates past the chart.
    return text();
  } catch (const EngineError& e) {
    return "注意: " + std::string(note) + "は示せません（" + e.what() + "）\n";
  }
}

// The readable chart carries the notes a chart screen shows beside it: the
// candidates around a solar-term instant and summer time. Under --json the
// chart answer stays the page's own; --candidates and --summer-time ask for
// the notes alone, one at a time. Without installed texts the interpretation
// would be its headings alone, so it is left out.
std::string chartAnswer(const Json& request, bool json) {
  // Comparing with true makes a null or non-boolean member count as false.
  const bool candidates = api::member(request, "candidates") == true;
  const bool summerTime = api::member(request, "summerTime") == true;
  if (candidates && summerTime) throw EngineError("candidates と summerTime は同時に指定できません");
  if (candidates) return candidatesAnswer(request, json);
  if (summerTime) return summerTimeAnswer(request, json);
  const api::ChartAnswer answer = api::chartBundle(request);
  if (json) return jsonLine(answer, request);
  const engine::ChartBundle& b = answer.bundle;
  // Both notes are computed from the same request, summer time first. An empty string means the
  // note does not apply, and a failing note becomes a warning line rather than an error.
  const std::string notes = noteOrWhy("夏時刻の確認",
                                      [&] {
                                        const auto note = api::summerTime(request).summerTime;
                                        return note ? summerTimeText(*note) : std::string();
                                      }) +
                            noteOrWhy("節入り前後の命式", [&] {
                              const auto note = api::termCandidates(request).candidates;
                              return note ? candidatesText(*note) : std::string();
                            });
  // The parts are joined in a fixed order: chart, notes, luck periods and annual rows, then the
  // interpretation only when texts are installed.
  return chartText(b.meishiki) + notes + daiunText(b.daiun, b.meishiki.insen.pillars.month) + nenunText(b.nenun) +
         (texts::textsInstalled() ? interpretationText(b.meishiki.interpretation) : "");
}

Json modulesRequestOf(const Args& args) {
  // --texts is required for this command; without it the command fails before any request is
  // built.
  if (!args.contains("texts")) throw UsageError{"--texts を指定してください"};
  Json request = chartRequest(args);
  request["tone"] = parseTone(args);
  request["ageDisplayMode"] = optionalArg(args, "age-mode").value_or(std::string(engine::kDefaultAgeDisplayMode));
  const Json today = args.contains("today") ? dateJson(args.at("today")) : todayInJapan();
  // Only the year and month of today go into the request. The day from --today is checked for form
  // and then dropped.
  request["today"] = {{"year", today["year"]}, {"month", today["month"]}};
  return request;
}

std::string modulesAnswer(const Json& request, bool json) {
  const api::ModulesAnswer answer = api::diagnosisModules(request);
  if (json) return jsonLine(answer, request);
  std::string text;
  for (const api::ModuleView& module : answer.modules) {
    // Each module prints a heading line made of its display title, output heading and basis, then
    // its paragraphs and a blank line.
    text += "■ " + std::string(texts::moduleDisplayTitle(module.definition->title)) + " — " + module.output.heading +
            "（" + module.basis + "）\n";
    for (const std::string& p : module.output.paragraphs) text += p + "\n";
    text += "\n";
  }
  return text;
}

}  // namespace

// --candidates and --summer-time are switches without values, like --json.
const Command kChartCommand = {
    "chart",
    {{"date", true}, {"time", true}, {"gender", true}, {"name", true}, {"school", true}, {"start-year", true},
     {"texts", true}, {"tone", true}, {"candidates", false}, {"summer-time", false},
     {"json", false}},
    "chart --date YYYY-MM-DD [--time HH:MM] --gender male|female [--name TEXT] [--school ID] "
    "[--start-year Y] [--texts BUNDLE.json [--tone standard|assertive|gentle]] [--candidates | --summer-time] [--json]",
    chartRequestOf,
    chartAnswer};

// Unlike chart, modules takes --age-mode and --today and has no note switches; modulesRequestOf
// also requires --texts.
const Command kModulesCommand = {
    "modules",
    {{"date", true}, {"time", true}, {"gender", true}, {"name", true}, {"school", true}, {"texts", true},
     {"tone", true}, {"age-mode", true}, {"today", true}, {"json", false}},
    "modules --date YYYY-MM-DD [--time HH:MM] --gender male|female [--school ID] --texts BUNDLE.json "
    "[--tone standard|assertive|gentle] [--age-mode man-nenrei|setsuiri|kazoedoshi] [--today YYYY-MM-DD] "
    "[--json]",
    modulesRequestOf,
    modulesAnswer};

}  // namespace hoshido::cli
