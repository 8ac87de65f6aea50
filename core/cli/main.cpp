// hoshido-cli: the core's computations from the command line, as readable
// Japanese text or, with --json, as the same JSON records the page receives.
//
// Exit status: 0 when a result or an engine error ({"error": …} under --json)
// was printed; 1 for an engine error in text mode; 2 for malformed arguments.
#include <cctype>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/aisho.hpp"
#include "engine/calendar.hpp"
#include "engine/cycle.hpp"
#include "engine/error.hpp"
#include "engine/family.hpp"
#include "engine/fortune.hpp"
#include "engine/fortune_json.hpp"
#include "engine/meishiki.hpp"
#include "engine/records_json.hpp"
#include "texts/aisho_texts.hpp"
#include "texts/chart_json.hpp"
#include "texts/install.hpp"
#include "texts/interpretation.hpp"

namespace {

namespace engine = hoshido::engine;
using hoshido::EngineError;
using Json = nlohmann::ordered_json;

// Malformed command line: reported on standard error with exit status 2.
struct UsageError {
  std::string message;
};

using Args = std::map<std::string, std::string>;

struct Flag {
  std::string name;
  bool takesValue;
};

Args parseArgs(const std::vector<std::string>& words, const std::vector<Flag>& flags) {
  Args args;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w.rfind("--", 0) != 0) throw UsageError{"不明な引数です: " + w};
    const std::string name = w.substr(2);
    const Flag* known = nullptr;
    for (const Flag& f : flags) {
      if (f.name == name) known = &f;
    }
    if (known == nullptr) throw UsageError{"不明なオプションです: " + w};
    if (args.contains(name)) throw UsageError{"オプションが重複しています: " + w};
    if (!known->takesValue) {
      args[name] = "";
      continue;
    }
    if (i + 1 >= words.size() || words[i + 1].rfind("--", 0) == 0) throw UsageError{w + " に値を指定してください"};
    args[name] = words[++i];
  }
  return args;
}

const std::string& required(const Args& args, const std::string& name) {
  const auto it = args.find(name);
  if (it == args.end()) throw UsageError{"--" + name + " を指定してください"};
  return it->second;
}

std::optional<std::string> optionalArg(const Args& args, const std::string& name) {
  const auto it = args.find(name);
  return it == args.end() ? std::nullopt : std::optional(it->second);
}

// Digits only, 1..maxDigits of them.
std::optional<int> number(const std::string& text, std::size_t maxDigits) {
  if (text.empty() || text.size() > maxDigits) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::vector<std::string> split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, sep)) parts.push_back(part);
  if (!text.empty() && text.back() == sep) parts.emplace_back();
  return parts;
}

// YYYY-MM-DD as three numbers; whether the day exists is the engine's check
// (validateBirthDate), so "2023-02-29" reaches it and gets its message.
engine::CivilDate parseDate(const std::string& text) {
  const auto parts = split(text, '-');
  if (parts.size() == 3) {
    const auto y = number(parts[0], 4), m = number(parts[1], 2), d = number(parts[2], 2);
    if (y && m && d) return {*y, *m, *d};
  }
  throw UsageError{"日付は YYYY-MM-DD で指定してください: " + text};
}

engine::ClockTime parseTime(const std::string& text) {
  const auto parts = split(text, ':');
  if (parts.size() == 2 && parts[1].size() == 2) {
    const auto h = number(parts[0], 2), m = number(parts[1], 2);
    if (h && m && *h <= 23 && *m <= 59) return {*h, *m};
  }
  throw UsageError{"時刻は HH:MM（00:00〜23:59）で指定してください: " + text};
}

std::string parseGender(const std::string& text) {
  if (text != "male" && text != "female") throw UsageError{"--gender は male か female です: " + text};
  return text;
}

// Today's civil date in Japan, from the system clock: civil values are JST
// whatever the machine's own time zone.
engine::CivilDate todayInJapan() {
  return engine::jstCivilDate(static_cast<std::int64_t>(std::time(nullptr)) * 1000);
}
int currentCivilYear() { return todayInJapan().year; }

struct ChartRequest {
  engine::ChartInput input;
  std::string schoolId{engine::kDefaultSchoolId};
  int startYear = 0;  // first annual fortune row
};

ChartRequest parseChartRequest(const Args& args) {
  ChartRequest r;
  r.input.date = parseDate(required(args, "date"));
  if (auto time = optionalArg(args, "time")) r.input.time = parseTime(*time);
  r.input.gender = parseGender(required(args, "gender"));
  r.input.name = optionalArg(args, "name").value_or("");
  r.schoolId = optionalArg(args, "school").value_or(std::string(engine::kDefaultSchoolId));
  r.startYear = currentCivilYear() - 1;
  if (auto start = optionalArg(args, "start-year")) {
    const auto year = number(*start, 4);
    if (!year) throw UsageError{"--start-year は西暦の年です: " + *start};
    r.startYear = *year;
  }
  return r;
}

// ---- text output ------------------------------------------------------------

std::string g(std::string_view s) { return std::string(s); }
std::string stem(int kan) { return g(engine::stemGlyph(kan)); }
std::string stems(const engine::StemList& list) {
  std::string out;
  for (int kan : list) out += stem(kan);
  return out;
}
std::string pad2(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}
std::string jstText(std::int64_t ms) {
  const engine::CivilDate d = engine::jstCivilDate(ms);
  const std::int64_t minutes = (ms - engine::jstDayStart(ms)) / 60'000;
  return std::to_string(d.year) + "-" + pad2(d.month) + "-" + pad2(d.day) + " " +
         pad2(static_cast<int>(minutes / 60)) + ":" + pad2(static_cast<int>(minutes % 60));
}
std::string birthText(const engine::ChartInput& in) {
  std::string text = std::to_string(in.date.year) + "年" + std::to_string(in.date.month) + "月" +
                     std::to_string(in.date.day) + "日 " +
                     (in.time ? pad2(in.time->hour) + ":" + pad2(in.time->minute) : "時刻不明") + " " +
                     (in.gender == "male" ? "男性" : "女性");
  if (!in.name.empty()) text = in.name + " " + text;
  return text;
}

std::string chartText(const engine::Meishiki& m) {
  std::ostringstream out;
  const engine::Koyomi& k = m.koyomi;
  const auto& p = m.insen.pillars;
  out << "命式: " << birthText(m.input) << "（" << g(engine::lookupSchool(m.schoolId).label) << "）\n";
  out << "節入り: " << k.governingSekki.name << " " << jstText(k.governingSekki.atMs) << "（"
      << k.daysFromSetsuiri << "日目） 節年: " << k.setsunen << "\n";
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
  for (int e = 0; e < 5; ++e) out << " " << engine::elementGlyph(e) << m.suuriho.byGogyo[static_cast<std::size_t>(e)];
  out << " 合計" << m.suuriho.total << "（最多: " << engine::elementGlyph(m.suuriho.dominant) << "）\n";
  const auto& sg = m.shugoshin;
  out << "守護神: 第一 " << stem(sg.primary) << (sg.presence.primaryInMeishiki ? "（命式にあり）" : "（命式になし）")
      << " 第二 " << stem(sg.secondary) << (sg.presence.secondaryInMeishiki ? "（命式にあり）" : "（命式になし）")
      << " 忌神 " << stems(sg.imigami) << "\n";
  out << "格・局:";
  if (m.kakukyoku.empty()) out << " なし";
  for (const auto& r : m.kakukyoku) out << " " << r.name;
  out << "\n";
  for (const std::string& w : m.warnings) out << "注意: " << w << "\n";
  return out.str();
}

std::string familyText(const engine::FamilyTree& family, const engine::ElementGraph& graph) {
  std::ostringstream out;
  out << "十二親干法（日干 " << stem(family.dayKan) << "、" << (family.gender == "male" ? "男性" : "女性") << "）\n";
  for (const engine::FamilyEntry& e : family.entries) {
    out << "  " << e.label << " " << stem(e.kan) << "（" << engine::elementGlyph(engine::stemElement(e.kan))
        << engine::yinYangGlyph(engine::isYangStem(e.kan)) << "・" << e.shusei << "）";
    if (!e.presence.empty()) {
      out << " 命式:";
      for (std::string_view place : e.presence) out << " " << place;
    }
    out << "\n";
  }
  out << "命式にいる親族: " << family.presentCount << "\n";
  out << "相剋比和図（斜めを除く）: 比和 " << graph.counts.hiwa << " / 相生 " << graph.counts.sousei << " / 相剋 "
      << graph.counts.soukoku << "\n";
  return out.str();
}

// Interactions of a fortune row, e.g. "干合(年) 天剋地冲(日)".
std::string isohouText(const engine::InteractionList& isohou) {
  static const char* const kShort[] = {"年", "月", "日"};
  std::string out;
  for (const engine::Interaction& i : isohou) {
    if (!out.empty()) out += " ";
    out += g(i.name()) + "(";
    for (std::size_t p = 0; p < i.pillars.size(); ++p) {
      out += (p > 0 ? "・" : "") + std::string(kShort[static_cast<int>(i.pillars[p])]);
    }
    out += ")";
  }
  return out.empty() ? "—" : out;
}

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
    if (on) badges += std::string(badges.empty() ? "" : "、") + label;
  }
  return type + (badges.empty() ? "" : "（" + badges + "）");
}

std::string fortuneLine(const engine::FortuneRow& r) {
  return engine::kanshiLabel(r.kanshi) + "  " + g(r.shusei) + " " + g(r.jusei) + "  " +
         (r.isTenchusatsu ? "天中殺  " : "        ") + isohouText(r.isohou);
}

std::string daiunText(const engine::Daiun& d, const engine::Kanshi& monthPillar) {
  std::ostringstream out;
  out << "大運（" << (d.direction == "forward" ? "順行" : "逆行") << "、立運 " << d.ritsuun << "歳） "
      << kakeText(d.kake) << "\n";
  out << "  初旬前  0〜" << d.ritsuun - 1 << "歳  " << engine::kanshiLabel(monthPillar) << "\n";
  for (const engine::FortuneRow& p : d.periods) {
    const int age = p.startAge.value_or(0);
    out << "  " << (age < 10 ? "  " : age < 100 ? " " : "") << age << "歳〜  " << fortuneLine(p) << "\n";
  }
  return out.str();
}

std::string nenunText(const std::vector<engine::FortuneRow>& rows) {
  std::ostringstream out;
  out << "年運\n";
  for (const engine::FortuneRow& r : rows) {
    out << "  " << r.at->year << "年 " << r.startAge.value_or(0) << "歳  " << fortuneLine(r) << "\n";
  }
  return out.str();
}

std::string calendarText(const engine::MonthCalendar& cal, const engine::Meishiki& m) {
  std::ostringstream out;
  out << cal.year << "年" << cal.month << "月の暦（" << birthText(m.input) << "、" << m.tenchusatsu.group << "天中殺）"
      << (cal.isMonthTenchusatsu ? " 月運天中殺" : "") << "\n";
  out << "  月       火       水       木       金       土       日\n";
  for (std::size_t i = 0; i < cal.days.size(); ++i) {
    const engine::CalendarDay& d = cal.days[i];
    char num[8] = "  ";
    if (d.isCurrentMonth) std::snprintf(num, sizeof num, "%2d", d.date.day);
    out << (i % 7 == 0 ? "" : " ") << num << " " << engine::kanshiLabel(d.kanshi) << (d.isTenchusatsu ? "*" : " ");
    if (i % 7 == 6) out << "\n";
  }
  out << "（* は天中殺の日）\n";
  for (const engine::CalendarDay& d : cal.days) {
    if (!d.isCurrentMonth || d.ihouhoMatches.empty()) continue;
    out << "  " << d.date.month << "/" << d.date.day << " " << engine::kanshiLabel(d.kanshi) << "  " << d.juudaiStar
        << "・" << d.juunidaiStar << " ";
    for (const engine::CalendarMatch& c : d.ihouhoMatches) {
      out << " " << c.match.name() << "（" << engine::pillarBranchLabel(c.against) << (c.isHoushoukyu() ? "・配偶者宮" : "")
          << "）";
    }
    out << "\n";
  }
  return out.str();
}

std::string aishoText(const engine::Aisho& a, const engine::ChartInput& in1, const engine::ChartInput& in2) {
  std::ostringstream out;
  const engine::BoardOverlap& u = a.uchuban;
  const std::string type = u.relationshipType == "focused"    ? "集中型"
                           : u.relationshipType == "balanced" ? "調和型"
                           : u.relationshipType == "spread"   ? "拡張型"
                                                              : "独立型";
  char percent[32];
  std::snprintf(percent, sizeof percent, "%.1f", 100 * u.overlapRatio);
  out << "相性: " << birthText(in1) << " × " << birthText(in2) << "\n";
  out << "宇宙盤: " << type << "（重なり " << percent << "%）共有点:";
  if (u.sharingPoints.empty()) out << " なし";
  for (const engine::Kanshi& k : u.sharingPoints) out << " " << engine::kanshiLabel(k);
  out << "\n";
  out << "日干: " << a.nikkanRelation.label << "  " << a.nikkanRelation.detail << "\n";
  for (const std::string& p : a.nikkanRelation.description) out << "  " << p << "\n";
  out << "位相法:";
  if (a.ihouhoMatches.empty()) out << " なし";
  out << "\n";
  for (const engine::AishoMatch& mt : a.ihouhoMatches) {
    out << "  " << mt.name() << " " << mt.combination() << (mt.isHoushoukyu ? "（配偶者宮）" : "") << "\n";
  }
  return out.str();
}

// ---- commands ---------------------------------------------------------------

struct Outcome {
  Json json;
  std::string text;
};

Outcome dayCommand(const Args& args) {
  const engine::CivilDate d = parseDate(required(args, "date"));
  if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > engine::daysInMonth(d.year, d.month)) {
    throw UsageError{"存在しない日付です: " + args.at("date")};
  }
  const engine::Kanshi k = engine::kanshiOf(engine::dayKanshiIndex(d.year, d.month, d.day));
  Json day = engine::toJson(k);
  day["label"] = engine::kanshiLabel(k);
  return {{{"day", day}}, "日柱: " + engine::kanshiLabel(k) + "\n"};
}

// --texts FILE: installs a plain text bundle so that charts carry their
// composed texts. Returns whether one was given.
bool installTexts(const Args& args) {
  const auto path = optionalArg(args, "texts");
  if (!path) return false;
  std::ifstream file(*path, std::ios::binary);
  if (!file) throw UsageError{"鑑定文データを開けません: " + *path};
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const hoshido::texts::InstallResult installed = hoshido::texts::installTextBundle(text);
  if (!installed.ok) throw EngineError(installed.error);
  return true;
}

std::string parseTone(const Args& args) {
  const std::string tone = optionalArg(args, "tone").value_or("standard");
  if (tone != "standard" && tone != "assertive" && tone != "gentle") {
    throw UsageError{"--tone は standard / assertive / gentle です: " + tone};
  }
  return tone;
}

std::string interpretationText(const engine::Interpretation& interpretation) {
  std::string out;
  for (const auto& section : interpretation.sections) {
    out += "\n■ " + section.title + "\n";
    for (const std::string& p : section.paragraphs) out += p + "\n";
  }
  return out;
}

Outcome chartCommand(const Args& args) {
  const ChartRequest request = parseChartRequest(args);
  const std::string tone = parseTone(args);
  const bool withTexts = installTexts(args);
  engine::ChartBundleResult result = engine::buildChartBundle(
      request.input, request.schoolId, {}, tone,
      withTexts ? hoshido::texts::interpretationComposer() : engine::InterpretationComposer{}, request.startYear);
  if (!result.bundle) throw EngineError(result.error);
  const engine::ChartBundle& b = *result.bundle;
  return {{{"bundle", engine::toJson(b)}},
          chartText(b.meishiki) + daiunText(b.daiun, b.meishiki.insen.pillars.month) + nenunText(b.nenun) +
              interpretationText(b.meishiki.interpretation)};
}

// modules: the eight overall-diagnosis modules of a chart, composed from the
// installed texts in the chosen tone.
Outcome modulesCommand(const Args& args) {
  const ChartRequest request = parseChartRequest(args);
  const std::string tone = parseTone(args);
  if (!installTexts(args)) throw UsageError{"--texts を指定してください"};
  engine::CivilDate today = todayInJapan();
  if (auto given = optionalArg(args, "today")) today = parseDate(*given);
  const std::string ageMode = optionalArg(args, "age-mode").value_or("man-nenrei");
  const Json requestJson = {{"input", engine::toJson(request.input)},
                            {"schoolId", request.schoolId},
                            {"tone", tone},
                            {"ageDisplayMode", ageMode},
                            {"today", {{"year", today.year}, {"month", today.month}}}};
  Json answer = Json::parse(hoshido::texts::diagnosisModulesJson(requestJson.dump()));
  if (answer.contains("error")) throw EngineError(answer["error"].get<std::string>());
  std::string text;
  for (const Json& module : answer["modules"]) {
    text += "■ " + module["displayTitle"].get<std::string>() + " — " + module["heading"].get<std::string>() +
            "（" + module["basis"].get<std::string>() + "）\n";
    for (const Json& p : module["paragraphs"]) text += p.get<std::string>() + "\n";
    text += "\n";
  }
  return {answer, text};
}

Outcome familyCommand(const Args& args) {
  const ChartRequest request = parseChartRequest(args);
  engine::ChartBundleResult result = engine::buildChartBundle(request.input, request.schoolId);
  if (!result.bundle) throw EngineError(result.error);
  const engine::Insen& insen = result.bundle->meishiki.insen;
  const engine::FamilyTree family = engine::computeFamilyTree(insen, request.input.gender);
  const engine::ElementGraph graph = engine::computeSoukokuHiwa(insen);
  return {{{"family", engine::toJson(family)}, {"graph", engine::toJson(graph)}}, familyText(family, graph)};
}

// The chart record of one person, with the bundle's order of checks after the
// school: the date fields, then the calendar range.
engine::Meishiki meishikiFor(const engine::ChartInput& input, const engine::SchoolPreset& school) {
  if (auto message = engine::validateBirthDate(input)) throw EngineError(*message);
  return engine::computeMeishiki(input, school, engine::calendarIndex());
}

// aisho: the appraised person (--date …) with the partner (--partner-date …).
Outcome aishoCommand(const Args& args) {
  const ChartRequest request = parseChartRequest(args);
  engine::ChartInput partner;
  partner.date = parseDate(required(args, "partner-date"));
  if (auto time = optionalArg(args, "partner-time")) partner.time = parseTime(*time);
  partner.gender = parseGender(required(args, "partner-gender"));
  const engine::SchoolPreset& school = engine::lookupSchool(request.schoolId);
  const bool withTexts = installTexts(args);
  const engine::Meishiki person1 = meishikiFor(request.input, school);
  const engine::Meishiki person2 = meishikiFor(partner, school);
  const engine::Aisho aisho = engine::computeAisho(
      person1.insen.pillars, person2.insen.pillars, {},
      withTexts ? hoshido::texts::nikkanDescriber() : engine::NikkanDescriber{});
  return {{{"aisho", engine::toJson(aisho)}}, aishoText(aisho, request.input, partner)};
}

// A year or month as given: an integer (optionally negative), or nullopt.
std::optional<long long> integerArg(const std::string& text) {
  const std::size_t digits = text.size() - (text.rfind('-', 0) == 0 ? 1 : 0);
  if (digits == 0 || digits > 12) return std::nullopt;
  for (std::size_t i = text.size() - digits; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
  }
  return std::stoll(text);
}

// calendar --year Y --month M: the month calendar of daily fortunes for a chart.
Outcome calendarCommand(const Args& args) {
  const ChartRequest request = parseChartRequest(args);
  const std::string& yearText = required(args, "year");
  const std::string& monthText = required(args, "month");
  const engine::SchoolPreset& school = engine::lookupSchool(request.schoolId);
  const engine::Meishiki m = meishikiFor(request.input, school);
  const auto year = integerArg(yearText), month = integerArg(monthText);
  if (!year || !month || *month < 1 || *month > 12) {
    throw EngineError("不正な年月です: " + (year ? std::to_string(*year) : yearText) + "-" +
                      (month ? std::to_string(*month) : monthText));
  }
  if (*year < engine::kCalendarFirstYear || *year > engine::kCalendarLastYear) {
    throw EngineError("暦データの範囲外です: " + std::to_string(*year) + "年（対応: 1897–2068）");
  }
  const engine::MonthCalendar cal = engine::computeMonthCalendar(static_cast<int>(*year), static_cast<int>(*month), m);
  return {{{"calendar", engine::toJson(cal)}}, calendarText(cal, m)};
}

// fortune --from Y|Y-M|Y-M-D --count N: annual, monthly or daily rows for a
// chart; fortune --hundred: the hundred-year table with its luck periods.
Outcome fortuneCommand(const Args& args) {
  const ChartRequest request = parseChartRequest(args);
  const bool hundred = args.contains("hundred");
  std::vector<int> from;
  int count = 0;
  if (!hundred) {
    const std::string& fromText = required(args, "from");
    const auto parts = split(fromText, '-');
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const auto n = number(parts[i], i == 0 ? 4 : 2);
      if (!n || parts.size() > 3) throw UsageError{"--from は YYYY、YYYY-MM または YYYY-MM-DD です: " + fromText};
      from.push_back(*n);
    }
    if ((from.size() >= 2 && (from[1] < 1 || from[1] > 12)) ||
        (from.size() == 3 && (from[2] < 1 || from[2] > engine::daysInMonth(from[0], from[1])))) {
      throw UsageError{"存在しない年月日です: " + fromText};
    }
    const auto n = number(required(args, "count"), 4);
    if (!n || *n < 1 || *n > 1000) throw UsageError{"--count は 1〜1000 です: " + args.at("count")};
    count = *n;
  }
  const engine::SchoolPreset& school = engine::lookupSchool(request.schoolId);
  const engine::Meishiki m = meishikiFor(request.input, school);
  if (hundred) {
    const engine::Daiun daiun = engine::computeDaiun(m, school, engine::calendarIndex());
    const std::vector<engine::HundredYearRow> rows = engine::hundredYearRows(m, daiun);
    Json list = Json::array();
    std::string text = "100年運（大運 " + std::string(daiun.direction == "forward" ? "順行" : "逆行") + "）\n";
    for (const engine::HundredYearRow& r : rows) {
      list.push_back(engine::toJson(r));
      const engine::Kanshi periodKanshi =
          r.periodIndex < 0 ? daiun.preRitsuun : daiun.periods[static_cast<std::size_t>(r.periodIndex)].kanshi;
      const std::string opens = r.opensPeriod ? engine::kanshiLabel(periodKanshi) +
                                                    (r.periodIndex < 0 ? " 初旬前" : " " + std::to_string(*r.row.startAge) + "歳〜")
                                              : "";
      text += "  " + std::to_string(r.row.at->year) + "年 " + std::to_string(*r.row.startAge) + "歳  " +
              fortuneLine(r.row) + (opens.empty() ? "" : "  【大運 " + opens + "】") + "\n";
    }
    return {{{"hundred", list}}, text};
  }
  std::vector<engine::FortuneRow> rows;
  if (from.size() == 1) rows = engine::computeNenun(m, from[0], count);
  else if (from.size() == 2) rows = engine::computeGetsuun(m, from[0], from[1], count);
  else rows = engine::computeNichiun(m, {from[0], from[1], from[2]}, count);
  std::string text;
  for (const engine::FortuneRow& r : rows) {
    char at[32];
    if (r.at->day) std::snprintf(at, sizeof at, "%d-%02d-%02d", r.at->year, *r.at->month, *r.at->day);
    else if (r.at->month) std::snprintf(at, sizeof at, "%d-%02d", r.at->year, *r.at->month);
    else std::snprintf(at, sizeof at, "%d", r.at->year);
    text += std::string("  ") + at + (r.startAge ? " " + std::to_string(*r.startAge) + "歳" : "") + "  " +
            fortuneLine(r) + "\n";
  }
  return {{{"rows", engine::toJson(rows)}}, text};
}

struct Command {
  Outcome (*run)(const Args&);
  std::vector<Flag> flags;
  const char* usage;
};

const std::map<std::string, Command>& commands() {
  static const std::map<std::string, Command> table = {
      {"day", {dayCommand, {{"date", true}, {"json", false}}, "day --date YYYY-MM-DD [--json]"}},
      {"chart",
       {chartCommand,
        {{"date", true}, {"time", true}, {"gender", true}, {"name", true}, {"school", true}, {"start-year", true},
         {"texts", true}, {"tone", true}, {"json", false}},
        "chart --date YYYY-MM-DD [--time HH:MM] --gender male|female [--name TEXT] [--school ID] "
        "[--start-year Y] [--texts BUNDLE.json [--tone standard|assertive|gentle]] [--json]"}},
      {"modules",
       {modulesCommand,
        {{"date", true}, {"time", true}, {"gender", true}, {"name", true}, {"school", true}, {"texts", true},
         {"tone", true}, {"age-mode", true}, {"today", true}, {"json", false}},
        "modules --date YYYY-MM-DD [--time HH:MM] --gender male|female [--school ID] --texts BUNDLE.json "
        "[--tone standard|assertive|gentle] [--age-mode man-nenrei|setsuiri|kazoedoshi] [--today YYYY-MM-DD] "
        "[--json]"}},
      {"aisho",
       {aishoCommand,
        {{"date", true}, {"time", true}, {"gender", true}, {"partner-date", true}, {"partner-time", true},
         {"partner-gender", true}, {"school", true}, {"texts", true}, {"json", false}},
        "aisho --date YYYY-MM-DD [--time HH:MM] --gender male|female --partner-date YYYY-MM-DD "
        "[--partner-time HH:MM] --partner-gender male|female [--school ID] [--texts BUNDLE.json] [--json]"}},
      {"calendar",
       {calendarCommand,
        {{"year", true}, {"month", true}, {"date", true}, {"time", true}, {"gender", true}, {"school", true},
         {"json", false}},
        "calendar --year Y --month M --date YYYY-MM-DD [--time HH:MM] --gender male|female [--school ID] [--json]"}},
      {"fortune",
       {fortuneCommand,
        {{"date", true}, {"time", true}, {"gender", true}, {"school", true}, {"from", true}, {"count", true},
         {"hundred", false}, {"json", false}},
        "fortune --date YYYY-MM-DD [--time HH:MM] --gender male|female [--school ID] "
        "(--from YYYY[-MM[-DD]] --count N | --hundred) [--json]"}},
      {"family",
       {familyCommand,
        {{"date", true}, {"time", true}, {"gender", true}, {"school", true}, {"json", false}},
        "family --date YYYY-MM-DD [--time HH:MM] --gender male|female [--school ID] [--json]"}},
  };
  return table;
}

int usage() {
  std::cerr << "hoshido-cli " << HOSHIDO_VERSION << "\nusage:\n";
  for (const auto& [name, cmd] : commands()) std::cerr << "  hoshido-cli " << cmd.usage << "\n";
  std::cerr << "  hoshido-cli --version\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> words(argv + 1, argv + argc);
  if (words.empty()) return usage();
  if (words[0] == "--version") {
    std::cout << HOSHIDO_VERSION << "\n";
    return 0;
  }
  const auto it = commands().find(words[0]);
  if (it == commands().end()) {
    std::cerr << "不明なコマンドです: " << words[0] << "\n";
    return usage();
  }
  Args args;
  try {
    args = parseArgs({words.begin() + 1, words.end()}, it->second.flags);
  } catch (const UsageError& e) {
    std::cerr << e.message << "\nusage: hoshido-cli " << it->second.usage << "\n";
    return 2;
  }
  const bool json = args.contains("json");
  try {
    engine::verifyEngineTables();
    const Outcome outcome = it->second.run(args);
    std::cout << (json ? outcome.json.dump() + "\n" : outcome.text);
    return 0;
  } catch (const UsageError& e) {
    std::cerr << e.message << "\nusage: hoshido-cli " << it->second.usage << "\n";
    return 2;
  } catch (const EngineError& e) {
    if (!json) {
      std::cerr << e.what() << "\n";
      return 1;
    }
    std::cout << Json{{"error", e.what()}}.dump() << "\n";
    return 0;
  } catch (const std::exception& e) {
    // Anything else is a fault of the program, still reported rather than crashing.
    std::cerr << "内部エラー: " << e.what() << "\n";
    return 1;
  }
}
