#pragma once
// The command line: flags, their syntax, and the page's requests built from
// them. Only the form of an argument is checked here (digits, separators);
// whether a date exists or a count is in range is the core's check, so the
// CLI answers exactly as the page is answered.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hoshido::cli {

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

Args parseArgs(const std::vector<std::string>& words, const std::vector<Flag>& flags);
const std::string& required(const Args& args, const std::string& name);
std::optional<std::string> optionalArg(const Args& args, const std::string& name);

// Digits only, 1..maxDigits of them.
std::optional<int> number(const std::string& text, std::size_t maxDigits);
std::vector<std::string> split(const std::string& text, char sep);

// YYYY-MM-DD as {"year", "month", "day"}; whether the day exists is the core's check.
Json dateJson(const std::string& text);
// HH:MM (00:00–23:59) as {"hour", "minute"}.
Json timeJson(const std::string& text);

// The ChartInput of --date, --time, --gender and --name; with a prefix
// ("partner-") the partner's.
Json inputJson(const Args& args, const std::string& prefix = "");

// The chart request ({"input", "schoolId"}) of the arguments.
Json chartRequest(const Args& args);

// Today's civil date in Japan as {"year", "month", "day"}, from the system
// clock: civil values are JST whatever the machine's own time zone.
Json todayInJapan();

// --tone, "standard" when absent.
std::string parseTone(const Args& args);

// --texts FILE: installs a plain text bundle so that answers carry their
// composed texts. Returns whether one was given.
bool installTexts(const Args& args);

}  // namespace hoshido::cli
