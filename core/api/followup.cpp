/*
 * Reads each client record into a FollowupClient and checks the window: start month, length, today
 * and quiet interval. engine::followupEvents then runs over the readable clients only. Unreadable
 * records still get an entry with their id and name, plus a skip carrying the error message.
 * Engine results index the readable list, so they are mapped back to request positions, and all
 * skips end sorted by position.
 */
#include "api/followup.hpp"

#include <algorithm>
#include <optional>

#include "api/request.hpp"
#include "engine/error.hpp"

namespace hoshido::api {
namespace {

constexpr int kMaxQuietMonths = 120;

// "YYYY-MM-DD" of an existing date.
std::optional<engine::CivilDate> dateOfText(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  const std::string& text = value.get_ref<const std::string&>();
  // Only the exact "YYYY-MM-DD" shape passes, and its digits are checked before stoi runs; a
  // nonexistent day such as "2023-02-30" fails the month check below.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  }
  const engine::CivilDate date{std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)), std::stoi(text.substr(8, 2))};
  if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > engine::daysInMonth(date.year, date.month)) {
    return std::nullopt;
  }
  return date;
}

}  // namespace

engine::FollowupClient followupClientOf(const Json& record) {
  engine::FollowupClient client;
  client.id = textMember(record, "id");
  client.name = textMember(record, "name");
  const Json& birthday = member(record, "birthday");
  const std::optional<engine::CivilDate> birth = dateOfText(birthday);
  if (!birth) throw EngineError("生年月日が不正です: " + shown(birthday));
  client.input.date = *birth;
  const std::string time = textMember(record, "birthtime");
  if (!time.empty()) {
    // A non-digit counts as -100, so any hour or minute containing one goes negative and fails the
    // range check: "ab:00" gives hour -1100.
    const auto digit = [&](std::size_t i) { return time[i] >= '0' && time[i] <= '9' ? time[i] - '0' : -100; };
    // Anything but five characters, or no colon at position 2, gives -1 and is rejected; "7:30"
    // has four characters.
    const int hour = time.size() == 5 && time[2] == ':' ? digit(0) * 10 + digit(1) : -1;
    const int minute = time.size() == 5 ? digit(3) * 10 + digit(4) : -1;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59) throw EngineError("出生時刻が不正です");
    client.input.time = engine::ClockTime{hour, minute};
  }
  // An absent gender keeps the input's default.
  client.input.gender = textMember(record, "gender", client.input.gender);
  if (const Json& dates = member(record, "kanteiDates"); dates.is_array()) {
    for (const Json& d : dates) {
      // Unreadable consultation dates are dropped silently, unlike the birthday, which throws.
      if (auto date = dateOfText(d)) client.consultations.push_back(*date);
    }
  }
  client.nextAppointment = dateOfText(member(record, "nextAppointment"));
  return client;
}

FollowupAnswer followup(const Json& request) {
  const engine::SchoolPreset& school = schoolOf(request);
  const Json& clients = member(request, "clients");
  if (!clients.is_array()) throw EngineError("顧客の一覧がありません");
  const Json& from = member(request, "from");
  const auto year = integerMember(from, "year"), month = integerMember(from, "month");
  if (!year || !month || *month < 1 || *month > 12 || *year < engine::kCalendarFirstYear ||
      *year > engine::kCalendarLastYear) {
    throw EngineError("期間の開始月が不正です: " + shown(from));
  }
  const std::optional<int> months = integerMember(request, "months");
  if (!months || *months < 1 || *months > engine::kFollowupMaxMonths) {
    throw EngineError("期間は 1〜" + std::to_string(engine::kFollowupMaxMonths) + " か月です: " +
                      shown(member(request, "months")));
  }
  const Json& today = member(request, "today");
  const auto ty = integerMember(today, "year"), tm = integerMember(today, "month"), td = integerMember(today, "day");
  if (!ty || !tm || !td) throw EngineError("今日の日付がありません");
  // Six months when "quietMonths" is absent or null; a present value must be an integer from 1 to
  // 120.
  int quiet = 6;
  if (const Json& q = member(request, "quietMonths"); !q.is_null()) {
    const std::optional<int> n = integerOf(q);
    if (!n || *n < 1 || *n > kMaxQuietMonths) {
      throw EngineError("鑑定間隔は 1〜" + std::to_string(kMaxQuietMonths) + " か月です: " + shown(q));
    }
    quiet = *n;
  }
  const engine::FollowupWindow window{*year, *month, *months, {*ty, *tm, *td}, quiet};

  engine::verifyEngineTables();
  FollowupAnswer answer;
  answer.clients.reserve(clients.size());
  std::vector<engine::FollowupSkip> unreadable;
  std::vector<engine::FollowupClient> readable;
  // positions[i] is the request index of readable client i.
  std::vector<std::size_t> positions;  // readable client → its place in the request
  for (const Json& record : clients) {
    try {
      // Every record gets an entry in request order; readable ones are also copied for the engine.
      answer.clients.push_back(followupClientOf(record));
      positions.push_back(answer.clients.size() - 1);
      readable.push_back(answer.clients.back());
    } catch (const EngineError& e) {
      engine::FollowupClient& c = answer.clients.emplace_back();
      c.id = textMember(record, "id");
      c.name = textMember(record, "name");
      unreadable.push_back({answer.clients.size() - 1, e.what()});
    }
  }
  answer.result = engine::followupEvents(readable, window, school, engine::calendarIndex());
  // For request [A, bad, C], readable is [A, C] and positions is [0, 2], so an event for readable
  // client 1 becomes client 2.
  for (engine::FollowupEvent& e : answer.result.events) e.client = positions[e.client];
  for (engine::FollowupSkip& s : answer.result.skipped) s.client = positions[s.client];
  answer.result.skipped.insert(answer.result.skipped.end(), unreadable.begin(), unreadable.end());
  // A stable sort keeps the engine's order among skips of the same client.
  std::stable_sort(answer.result.skipped.begin(), answer.result.skipped.end(),
                   [](const auto& a, const auto& b) { return a.client < b.client; });
  return answer;
}

}  // namespace hoshido::api
