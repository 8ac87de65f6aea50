// fortune: annual, monthly or daily rows of a chart, or the hundred-year
// table; calendar: the month calendar of daily fortunes.
#include <cstdio>
#include <sstream>

#include "api/answer.hpp"
#include "api/calls.hpp"
#include "api/request.hpp"
#include "cli/command.hpp"
#include "cli/text.hpp"
#include "engine/cycle.hpp"

namespace hoshido::cli {
namespace {

// A number as given when it is an integer (optionally negative), else the text
// itself, so that the core's message shows it.
Json integerOrText(const std::string& text) {
  // digits counts the characters after one optional leading '-'. Only 1 to 9 of them, all decimal
  // digits, make an integer, which keeps std::stoi within int. So "-12" becomes -12, while "-",
  // "1.5" and "1234567890" stay text.
  const std::size_t digits = text.size() - (text.rfind('-', 0) == 0 ? 1 : 0);
  bool integer = digits > 0 && digits <= 9;
  for (std::size_t i = text.size() - digits; integer && i < text.size(); ++i) {
    integer = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
  }
  return integer ? Json(std::stoi(text)) : Json(text);
}

// With --hundred the request is the chart request plus the flag; --from and --count are neither
// read nor required.
Json fortuneRequestOf(const Args& args) {
  Json request = chartRequest(args);
  if (args.contains("hundred")) {
    request["hundred"] = true;
    return request;
  }
  const std::string& fromText = required(args, "from");
  const auto parts = split(fromText, '-');
  static const char* const kParts[] = {"year", "month", "day"};
  Json from = Json::object();
  // "2024-06" becomes {"year": 2024, "month": 6}. The size test fires on the first part, so more
  // than three parts are refused before kParts could be indexed past "day".
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const auto n = number(parts[i], i == 0 ? 4 : 2);
    if (!n || parts.size() > 3) throw UsageError{"--from は YYYY、YYYY-MM または YYYY-MM-DD です: " + fromText};
    from[kParts[i]] = *n;
  }
  request["from"] = from;
  const std::string& count = required(args, "count");
  // Only the form of the count is checked here; the message states the range.
  const auto n = number(count, 9);
  if (!n) throw UsageError{"--count は 1〜1000 です: " + count};
  request["count"] = *n;
  return request;
}

// Text mode prints a header with the luck direction, then one line per row with year, age and the
// fortune line, plus the luck period that row opens, if any.
std::string hundredAnswer(const Json& request, bool json) {
  const api::HundredYearAnswer answer = api::hundredYearRows(request);
  if (json) return jsonLine(answer, request);
  const engine::Daiun& daiun = answer.daiun;
  std::string text = "100年運（大運 " + std::string(daiun.direction == "forward" ? "順行" : "逆行") + "）\n";
  for (const engine::HundredYearRow& r : answer.rows) {
    // A negative periodIndex means the years before the first period, shown with preRitsuun and
    // "初旬前"; otherwise it indexes daiun.periods.
    const engine::Kanshi periodKanshi =
        r.periodIndex < 0 ? daiun.preRitsuun : daiun.periods[static_cast<std::size_t>(r.periodIndex)].kanshi;
    const std::string opens =
        r.opensPeriod ? engine::kanshiLabel(periodKanshi) +
                            (r.periodIndex < 0 ? " 初旬前" : " " + std::to_string(*r.row.startAge) + "歳〜")
                      : "";
    // at and startAge are dereferenced without a check, so every hundred-year row is expected to
    // carry both.
    text += "  " + std::to_string(r.row.at->year) + "年 " + std::to_string(*r.row.startAge) + "歳  " +
            fortuneLine(r.row) + (opens.empty() ? "" : "  【大運 " + opens + "】") + "\n";
  }
  return text;
}

std::string fortuneAnswer(const Json& request, bool json) {
  // fortune serves both forms; the hundred flag set by fortuneRequestOf selects the hundred-year
  // table.
  if (api::member(request, "hundred") == true) return hundredAnswer(request, json);
  const api::FortuneRowsAnswer answer = api::fortuneRows(request);
  if (json) return jsonLine(answer, request);
  std::string text;
  for (const api::FortuneRowView& view : answer.rows) {
    const engine::FortuneRow& r = view.row;
    char at[32];
    // The date shows only what the row has: year 2025 with month 3 and no day prints "2025-03".
    if (r.at->day) std::snprintf(at, sizeof at, "%d-%02d-%02d", r.at->year, *r.at->month, *r.at->day);
    else if (r.at->month) std::snprintf(at, sizeof at, "%d-%02d", r.at->year, *r.at->month);
    else std::snprintf(at, sizeof at, "%d", r.at->year);
    text.append("  ").append(at);
    if (r.startAge) text.append(" ").append(std::to_string(*r.startAge)).append("歳");
    text.append("  ").append(fortuneLine(r)).append("\n");
  }
  return text;
}

// Year and month pass through integerOrText, so a non-number reaches the core as text and its
// error message quotes it.
Json calendarRequestOf(const Args& args) {
  Json request = chartRequest(args);
  request["year"] = integerOrText(required(args, "year"));
  request["month"] = integerOrText(required(args, "month"));
  return request;
}

std::string calendarAnswer(const Json& request, bool json) {
  const api::CalendarAnswer answer = api::monthCalendar(request);
  if (json) return jsonLine(answer, request);
  const engine::MonthCalendar& cal = answer.calendar;
  const engine::Meishiki m = api::meishikiOf(request, api::schoolOf(request));
  std::ostringstream out;
  out << cal.year << "年" << cal.month << "月の暦（" << birthText(m.input) << "、" << m.tenchusatsu.group << "天中殺）"
      << (cal.isMonthTenchusatsu ? " 月運天中殺" : "") << "\n";
  out << "  月       火       水       木       金       土       日\n";
  // Days fill a grid of seven columns headed Monday to Sunday. Every cell but the first of a row
  // gets a space before it, and a newline follows the seventh.
  for (std::size_t i = 0; i < cal.days.size(); ++i) {
    const engine::CalendarDay& d = cal.days[i];
    // The two-space default keeps out-of-month cells as wide as a "%2d" day number.
    char num[8] = "  ";
    if (d.isCurrentMonth) std::snprintf(num, sizeof num, "%2d", d.date.day);
    out << (i % 7 == 0 ? "" : " ") << num << " " << engine::kanshiLabel(d.kanshi) << (d.isTenchusatsu ? "*" : " ");
    if (i % 7 == 6) out << "\n";
  }
  out << "（* は天中殺の日）\n";
  // A second pass lists only days of this month that have interactions, with each match's pillar
  // and a spouse-palace note.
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

}  // namespace

const Command kFortuneCommand = {
    "fortune",
    {{"date", true}, {"time", true}, {"gender", true}, {"school", true}, {"from", true}, {"count", true},
     {"hundred", false}, {"json", false}},
    "fortune --date YYYY-MM-DD [--time HH:MM] --gender male|female [--school ID] "
    "(--from YYYY[-MM[-DD]] --count N | --hundred) [--json]",
    fortuneRequestOf,
    fortuneAnswer};

const Command kCalendarCommand = {
    "calendar",
    {{"year", true}, {"month", true}, {"date", true}, {"time", true}, {"gender", true}, {"school", true},
     {"json", false}},
    "calendar --year Y --month M --date YYYY-MM-DD [--time HH:MM] --gender male|female [--school ID] [--json]",
    calendarRequestOf,
    calendarAnswer};

}  // namespace hoshido::cli
