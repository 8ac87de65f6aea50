#pragma once
// The register's turning points: for a list of clients and a window of civil
// months, every event the appraiser follows up on, sorted by date. The chart
// events come from the fortune rows and luck periods of each client (their
// interactions are the rows' own), the rest from the birth date and the
// consultation history.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/calendar.hpp"
#include "engine/cycle.hpp"

namespace hoshido::engine {

enum class FollowupKind : std::uint8_t {
  daiun,             // a luck period begins
  tenchusatsuYear,   // the annual void period begins or ends
  tenchusatsuMonth,  // a void month
  clash,             // an annual or luck-period 天剋地冲 or 対冲 against a natal pillar
  birthday,
  noConsultation,    // no consultation for the chosen number of months
  appointment,       // the next appointment
};

struct FollowupKindInfo {
  std::string_view id;
  std::string_view label;
};

// In the order events of one date are listed.
inline constexpr std::array<FollowupKindInfo, 7> kFollowupKinds = {{
    {"daiun", "大運の切り替わり"},
    {"tenchusatsuYear", "年運天中殺"},
    {"tenchusatsuMonth", "月運天中殺"},
    {"clash", "天剋地冲・対冲"},
    {"birthday", "誕生日"},
    {"noConsultation", "鑑定間隔"},
    {"appointment", "次回予約"},
}};

constexpr const FollowupKindInfo& followupKindInfo(FollowupKind kind) {
  return kFollowupKinds[static_cast<std::size_t>(kind)];
}

struct FollowupClient {
  std::string id;
  std::string name;
  ChartInput input;
  std::vector<CivilDate> consultations;  // the valid dates of the consultation history
  std::optional<CivilDate> nextAppointment;
};

inline constexpr int kFollowupMaxMonths = 36;

struct FollowupWindow {
  int year = 0;   // first civil month of the window
  int month = 1;
  int months = 12;  // 1–36
  CivilDate today;
  int quietMonths = 6;  // months without consultation that make an event
};

// A date of the list: a civil month (day 0) or a civil day.
struct FollowupDate {
  int year = 0;
  int month = 1;
  int day = 0;
  // "YYYY-MM" or "YYYY-MM-DD": a month sorts before the days of that month.
  std::string text() const;
};

struct FollowupEvent {
  std::size_t client = 0;  // index into the clients given
  FollowupKind kind = FollowupKind::daiun;
  FollowupDate date;
  std::string text;              // what happens, as the list shows it
  std::optional<Kanshi> kanshi;  // the luck period's, year's or month's pillar
  std::optional<int> age;        // a luck period's start age, the age reached on a birthday
  bool overdue = false;          // noConsultation: the date is before today
};

struct FollowupSkip {
  std::size_t client = 0;
  std::string error;
};

struct FollowupResult {
  std::vector<FollowupEvent> events;  // by date, then kind, then client order
  std::vector<FollowupSkip> skipped;  // clients whose chart cannot be computed
};

// Events of one client within the window; throws the chart's range errors.
std::vector<FollowupEvent> clientFollowupEvents(const FollowupClient& client, std::size_t clientIndex,
                                                const FollowupWindow& window, const SchoolPreset& school,
                                                const CalendarIndex& index);

// Events of all clients, sorted. A client whose chart fails is listed under
// `skipped` with the message, and the others go on.
FollowupResult followupEvents(const std::vector<FollowupClient>& clients, const FollowupWindow& window,
                              const SchoolPreset& school, const CalendarIndex& index);

// The sort order of the list.
bool followupBefore(const FollowupEvent& a, const FollowupEvent& b);

}  // namespace hoshido::engine
