// hoshido-cli: the core's computations from the command line, as readable
// Japanese text or, with --json, as the same JSON records the page receives.
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/cycle.hpp"
#include "engine/error.hpp"

namespace {

using Args = std::map<std::string, std::string>;
using hoshido::EngineError;
namespace engine = hoshido::engine;

// --name value pairs; a flag without a value (such as --json) maps to "".
Args parseArgs(const std::vector<std::string>& words) {
  Args args;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w.rfind("--", 0) != 0) throw EngineError("不明な引数です: " + w);
    const bool hasValue = i + 1 < words.size() && words[i + 1].rfind("--", 0) != 0;
    args[w.substr(2)] = hasValue ? words[++i] : "";
  }
  return args;
}

engine::CivilDate parseDate(const std::string& text) {
  int y = 0, m = 0, d = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%d-%d-%d%c", &y, &m, &d, &tail) != 3 || m < 1 || m > 12 || d < 1 ||
      d > engine::daysInMonth(y, m)) {
    throw EngineError("日付は YYYY-MM-DD で指定してください: " + text);
  }
  return {y, m, d};
}

const std::string& required(const Args& args, const std::string& name) {
  const auto it = args.find(name);
  if (it == args.end() || it->second.empty()) throw EngineError("--" + name + " を指定してください");
  return it->second;
}

// day --date YYYY-MM-DD: the day pillar of a civil date.
nlohmann::ordered_json dayCommand(const Args& args) {
  const engine::CivilDate d = parseDate(required(args, "date"));
  const engine::Kanshi k = engine::kanshiOf(engine::dayKanshiIndex(d.year, d.month, d.day));
  return {{"day", {{"index", k.index}, {"kan", k.kan}, {"shi", k.shi}, {"label", engine::kanshiLabel(k)}}}};
}

std::string dayText(const nlohmann::ordered_json& result) {
  return "日柱: " + result["day"]["label"].get<std::string>() + "\n";
}

struct Command {
  nlohmann::ordered_json (*run)(const Args&);
  std::string (*text)(const nlohmann::ordered_json&);
  const char* usage;
};

const std::map<std::string, Command>& commands() {
  static const std::map<std::string, Command> table = {
      {"day", {dayCommand, dayText, "day --date YYYY-MM-DD [--json]"}},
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
  if (it == commands().end()) return usage();
  bool json = false;
  try {
    const Args args = parseArgs({words.begin() + 1, words.end()});
    json = args.contains("json");
    const nlohmann::ordered_json result = it->second.run(args);
    std::cout << (json ? result.dump() + "\n" : it->second.text(result));
    return 0;
  } catch (const EngineError& e) {
    if (json) std::cout << nlohmann::ordered_json{{"error", e.what()}}.dump() << "\n";
    else std::cerr << e.what() << "\n";
    return 1;
  }
}
