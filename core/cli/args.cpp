/*
 * Turns command-line words into a flag map, and that map into the JSON requests the core expects,
 * checking only the shape of each value. parseArgs checks names against a command's flag table,
 * and required and optionalArg read the resulting map. dateJson, timeJson and inputJson build the
 * input object, and installTexts loads a text bundle from a file. Malformed arguments raise
 * UsageError; a bundle the installer rejects raises EngineError.
 */
#include "cli/args.hpp"

#include <cctype>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>

#include "api/request.hpp"
#include "engine/calendar.hpp"
#include "engine/error.hpp"
#include "texts/install.hpp"

namespace hoshido::cli {

Args parseArgs(const std::vector<std::string>& words, const std::vector<Flag>& flags) {
  Args args;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w.rfind("--", 0) != 0) throw UsageError{"不明な引数です: " + w};
    const std::string name = w.substr(2);
    const Flag* known = nullptr;
    for (const Flag& f : flags) {
      // The scan keeps the last matching flag in the table.
      if (f.name == name) known = &f;
    }
    if (known == nullptr) throw UsageError{"不明なオプションです: " + w};
    if (args.contains(name)) throw UsageError{"オプションが重複しています: " + w};
    if (!known->takesValue) {
      args[name] = "";
      continue;
    }
    // A value may not itself start with "--", so "--date --time" reports the missing value instead
    // of taking "--time" as the date.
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

std::optional<int> number(const std::string& text, std::size_t maxDigits) {
  // Empty text, or text longer than maxDigits, is rejected before any digit is read. For the
  // widths used in this file (at most 4 digits) this also keeps the value well within int.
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
  // getline drops a trailing empty field, so it is added back: "2020-01-" yields three parts with
  // an empty last one, which number then rejects.
  if (!text.empty() && text.back() == sep) parts.emplace_back();
  return parts;
}

Json dateJson(const std::string& text) {
  const auto parts = split(text, '-');
  if (parts.size() == 3) {
    // Month and day may have one or two digits, so "2020-1-5" passes here; range checks are left
    // to the core.
    const auto y = number(parts[0], 4), m = number(parts[1], 2), d = number(parts[2], 2);
    if (y && m && d) return {{"year", *y}, {"month", *m}, {"day", *d}};
  }
  throw UsageError{"日付は YYYY-MM-DD で指定してください: " + text};
}

Json timeJson(const std::string& text) {
  const auto parts = split(text, ':');
  // The minute must have exactly two digits: "9:5" is rejected while "9:05" is accepted.
  if (parts.size() == 2 && parts[1].size() == 2) {
    const auto h = number(parts[0], 2), m = number(parts[1], 2);
    if (h && m && *h <= 23 && *m <= 59) return {{"hour", *h}, {"minute", *m}};
  }
  throw UsageError{"時刻は HH:MM（00:00〜23:59）で指定してください: " + text};
}

Json inputJson(const Args& args, const std::string& prefix) {
  Json input = {{"date", dateJson(required(args, prefix + "date"))}};
  if (auto time = optionalArg(args, prefix + "time")) input["time"] = timeJson(*time);
  const std::string& gender = required(args, prefix + "gender");
  if (gender != "male" && gender != "female") throw UsageError{std::string(api::kGenderMessage) + gender};
  input["gender"] = gender;
  input["name"] = optionalArg(args, prefix + "name").value_or("");
  return input;
}

Json chartRequest(const Args& args) {
  return {{"input", inputJson(args)},
          {"schoolId", optionalArg(args, "school").value_or(std::string(engine::kDefaultSchoolId))}};
}

Json todayInJapan() {
  // time() gives seconds; multiplying by 1000 gives the milliseconds since the epoch that
  // jstCivilDate takes.
  const engine::CivilDate d = engine::jstCivilDate(static_cast<std::int64_t>(std::time(nullptr)) * 1000);
  return {{"year", d.year}, {"month", d.month}, {"day", d.day}};
}

std::string parseTone(const Args& args) {
  const std::string tone = optionalArg(args, "tone").value_or("standard");
  if (tone != "standard" && tone != "assertive" && tone != "gentle") {
    throw UsageError{"--tone は standard / assertive / gentle です: " + tone};
  }
  return tone;
}

bool installTexts(const Args& args) {
  const auto path = optionalArg(args, "texts");
  if (!path) return false;
  std::ifstream file(*path, std::ios::binary);
  if (!file) throw UsageError{"鑑定文データを開けません: " + *path};
  // Reads the whole file as bytes; binary mode keeps newline translation from altering the bundle.
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const texts::InstallResult installed = texts::installTextBundle(text);
  if (!installed.ok) throw EngineError(installed.error);
  return true;
}

}  // namespace hoshido::cli
