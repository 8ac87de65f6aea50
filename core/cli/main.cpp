// hoshido-cli: the core's computations from the command line, as readable
// Japanese text or, with --json, as the same JSON records the page receives.
//
// Exit status: 0 when a result or an engine error ({"error": …} under --json)
// was printed; 1 for an engine error in text mode; 2 for malformed arguments.
#include <cctype>
#include <ctime>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/calendar.hpp"
#include "engine/cycle.hpp"
#include "engine/error.hpp"
#include "engine/family.hpp"
#include "engine/meishiki.hpp"
#include "engine/records_json.hpp"

namespace {

namespace engine = hoshido::engine;
using hoshido::EngineError;
using Json = nlohmann::ordered_json;

// Malformed command line: reported on standard error with exit status 2.
struct UsageError {
  std::string message;
};

using Args = std::map<std::string, std::string>;

struct FlagSpec {
  std::string name;
  bool takesValue;
};

Args parseArgs(const std::vector<std::string>& words, const std::vector<FlagSpec>& flags) {
  Args args;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w.rfind("--", 0) != 0) throw UsageError{"不明な引数です: " + w};
    const std::string name = w.substr(2);
    const FlagSpec* spec = nullptr;
    for (const FlagSpec& f : flags) {
      if (f.name == name) spec = &f;
    }
    if (spec == nullptr) throw UsageError{"不明なオプションです: " + w};
    if (args.contains(name)) throw UsageError{"オプションが重複しています: " + w};
    if (!spec->takesValue) {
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

int currentCivilYear() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

struct ChartRequest {
  engine::ChartInput input;
  std::string schoolId{engine::kDefaultSchoolId};
  int startYear = 0;  // first annual fortune row (rows are not computed yet)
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
std::string pad2(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }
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

Outcome chartCommand(const Args& args) {
  const ChartRequest request = parseChartRequest(args);
  engine::ChartBundleResult result = engine::buildChartBundle(request.input, request.schoolId);
  if (!result.bundle) throw EngineError(result.error);
  return {{{"bundle", engine::toJson(*result.bundle)}}, chartText(result.bundle->meishiki)};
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

struct Command {
  Outcome (*run)(const Args&);
  std::vector<FlagSpec> flags;
  const char* usage;
};

const std::map<std::string, Command>& commands() {
  static const std::map<std::string, Command> table = {
      {"day", {dayCommand, {{"date", true}, {"json", false}}, "day --date YYYY-MM-DD [--json]"}},
      {"chart",
       {chartCommand,
        {{"date", true}, {"time", true}, {"gender", true}, {"name", true}, {"school", true}, {"start-year", true},
         {"json", false}},
        "chart --date YYYY-MM-DD [--time HH:MM] --gender male|female [--name TEXT] [--school ID] "
        "[--start-year Y] [--json]"}},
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
