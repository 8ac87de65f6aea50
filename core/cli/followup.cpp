// followup: the register's turning points in a window of months, for client
// records given as JSON Lines.
#include <sstream>

#include "api/answer.hpp"
#include "api/followup.hpp"
#include "cli/command.hpp"
#include "cli/records.hpp"

namespace hoshido::cli {
namespace {

// YYYY-MM as {"year", "month"}; whether the month exists is the core's check.
Json monthJson(const std::string& text) {
  // Only the shape is checked: two dash-separated parts, each accepted by number. Input such as
  // "2024" or "2024-06-01" fails with a UsageError quoting the text.
  const auto parts = split(text, '-');
  if (parts.size() == 2) {
    const auto y = number(parts[0], 4), m = number(parts[1], 2);
    if (y && m) return {{"year", *y}, {"month", *m}};
  }
  throw UsageError{"月は YYYY-MM で指定してください: " + text};
}

// An absent option yields the fallback. A present one must be accepted by number, or the error
// names the option, e.g. "--months は整数です: x".
Json countArg(const Args& args, const std::string& name, int fallback) {
  const auto text = optionalArg(args, name);
  if (!text) return fallback;
  const auto n = number(*text, 4);
  if (!n) throw UsageError{"--" + name + " は整数です: " + *text};
  return *n;
}

Json followupRequestOf(const Args& args) {
  // Without --today the current date in Japan is used, and without --from the window starts in
  // today's month.
  const Json today = optionalArg(args, "today") ? dateJson(*optionalArg(args, "today")) : todayInJapan();
  const Json from = optionalArg(args, "from") ? monthJson(*optionalArg(args, "from"))
                                               : Json{{"year", today["year"]}, {"month", today["month"]}};
  // The defaults are a 12-month window and 6 quiet months; the records come from --file or
  // standard input.
  Json request = {{"clients", readClientRecords(args)},
                  {"from", from},
                  {"months", countArg(args, "months", 12)},
                  {"today", today},
                  {"quietMonths", countArg(args, "quiet-months", 6)}};
  if (auto school = optionalArg(args, "school")) request["schoolId"] = *school;
  return request;
}

std::string followupAnswer(const Json& request, bool json) {
  const api::FollowupAnswer answer = api::followup(request);
  if (json) return api::textOf(answer) + "\n";
  std::ostringstream out;
  // Each event's client is an index into answer.clients, used here to print the name; overdue
  // events get a marker.
  for (const engine::FollowupEvent& e : answer.result.events) {
    out << e.date.text() << "  " << answer.clients[e.client].name << "  " << e.text << (e.overdue ? "（期限超過）" : "")
        << "\n";
  }
  // Records the core could not use are listed after all events, each with its error.
  for (const engine::FollowupSkip& s : answer.result.skipped) {
    out << "読み飛ばし: " << answer.clients[s.client].name << "（" << s.error << "）\n";
  }
  return out.str();
}

}  // namespace

const Command kFollowupCommand = {
    "followup",
    {{"file", true}, {"from", true}, {"months", true}, {"today", true}, {"quiet-months", true}, {"school", true},
     {"json", false}},
    "followup [--file CLIENTS.jsonl] [--from YYYY-MM] [--months 1-36] [--today YYYY-MM-DD] [--quiet-months N] "
    "[--school ID] [--json]   (client records as JSON Lines, standard input without --file)",
    followupRequestOf,
    followupAnswer};

}  // namespace hoshido::cli
