// The register's turning points, held against the fortune rows, luck
// periods and hundred-year table the core answers for each client; and the
// group matrix, held against the compatibility call pair by pair.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/calls.hpp"
#include "cli_run.hpp"
#include "engine/cycle.hpp"
#include "scratch_dir.hpp"

using namespace hoshido::api;
using Json = nlohmann::ordered_json;

namespace {

// The request is sent as text and the answer is parsed, so tests build and read trees while the
// text entry point is the one exercised.
Json ask(std::string_view call, const Json& request) { return Json::parse(callJson(call, request.dump())); }

// This zero-pads to two digits, so 3 becomes "03". It fills the fixed widths of YYYY-MM-DD and
// HH:MM.
std::string two(int n) {
  char s[8];
  std::snprintf(s, sizeof s, "%02d", n);
  return s;
}
// For example, 2027 and 3 give "2027-03", the date form used in the event keys below.
std::string monthText(int y, int m) { return std::to_string(y) + "-" + two(m); }
// A row's kanshi arrives as an object with an index, while the followup rows carry the label as
// text, so expected keys are built from the label.
std::string labelOf(const Json& kanshi) { return hoshido::engine::kanshiLabel(hoshido::engine::kanshiOf(kanshi["index"].get<int>())); }

Json record(const std::string& id, const std::string& birthday, const std::string& gender,
            const std::string& birthtime = "", Json kanteiDates = Json::array()) {
  // Birthtime is set only when given, so an empty string leaves the client without a birth time.
  Json r = {{"id", id}, {"name", "客" + id}, {"birthday", birthday}, {"gender", gender}, {"kanteiDates", kanteiDates}};
  if (!birthtime.empty()) r["birthtime"] = birthtime;
  return r;
}

Json inputOf(const Json& r) {
  // The fields are read at fixed offsets, so "1990-06-15" gives year 1990 from [0,4), month 6 from
  // [5,7) and day 15 from [8,10).
  const std::string b = r["birthday"];
  Json input = {{"date", {{"year", std::stoi(b.substr(0, 4))}, {"month", std::stoi(b.substr(5, 2))}, {"day", std::stoi(b.substr(8, 2))}}},
                {"gender", r["gender"]}};
  if (r.contains("birthtime")) {
    const std::string t = r["birthtime"];
    // "08:30" gives hour 8 and minute 30, so the birthtime must be zero-padded HH:MM.
    input["time"] = {{"hour", std::stoi(t.substr(0, 2))}, {"minute", std::stoi(t.substr(3, 2))}};
  }
  return input;
}

// at() on this map throws for any pillar name other than year, month or day.
const std::map<std::string, std::string> kPillarLabels = {{"year", "年柱"}, {"month", "月柱"}, {"day", "日柱"}};

// 天剋地冲 and 対冲 of a row as the list words them.
void addClashes(std::vector<std::string>& out, const std::string& source, const Json& row, const std::string& date) {
  for (const Json& i : row["isohou"]) {
    const std::string kind = i["kind"];
    if (kind != "天剋地冲" && kind != "対冲") continue;
    out.push_back("clash|" + date + "|" + labelOf(row["kanshi"]) + "|" + source + " " + labelOf(row["kanshi"]) + " × " +
                  kPillarLabels.at(i["pillars"][1]) + " " + kind);
  }
}

}  // namespace

TEST(Followup, ChartEventsFollowTheFortuneRowsOfRandomClientsAndWindows) {
  std::mt19937 random(20261218);
  const auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  const char* schools[] = {"takao-standard", "shugakuin"};
  for (int n = 0; n < 150; ++n) {
    // The day is drawn within the month's real length, so every generated birthday is a valid
    // date.
    const int by = in(1900, 2010), bm = in(1, 12), bd = in(1, hoshido::engine::daysInMonth(by, bm));
    const Json client = record("c" + std::to_string(n), std::to_string(by) + "-" + two(bm) + "-" + two(bd),
                               in(0, 1) ? "male" : "female", in(0, 1) ? two(in(0, 23)) + ":" + two(in(0, 59)) : "");
    const int fy = in(1995, 2060), fm = in(1, 12), months = in(1, 36);
    const std::string school = schools[in(0, 1)];
    const Json answer = ask("followup", {{"clients", {client}},
                                         {"from", {{"year", fy}, {"month", fm}}},
                                         {"months", months},
                                         {"today", {{"year", fy}, {"month", fm}, {"day", 1}}},
                                         {"schoolId", school}});
    ASSERT_TRUE(answer.contains("rows")) << answer.dump();
    // Months are counted from year 0 as y*12+m-1, so 2027-03 is 24326. The window covers first to
    // last inclusive.
    const int first = fy * 12 + fm - 1, last = first + months - 1;
    const auto inWindow = [&](int y, int m) { return y * 12 + m - 1 >= first && y * 12 + m - 1 <= last; };
    const Json chart = {{"input", inputOf(client)}, {"schoolId", school}};

    std::vector<std::string> expected;
    // Luck periods: the hundred-year rows that open one, in the birth month.
    const Json bundle = ask("chartBundle", chart)["bundle"];
    const Json hundred = ask("hundredYearRows", chart);
    for (const Json& row : hundred["rows"]) {
      // A luck period opens in the birth month of its row's year, so that month is tested against
      // the window.
      if (!row["opensPeriod"].get<bool>() || row["periodIndex"].is_null()) continue;  // 初旬前
      const int year = row["row"]["at"]["year"];
      if (!inWindow(year, bm)) continue;
      const Json& period = bundle["daiun"]["periods"][row["periodIndex"].get<std::size_t>()];
      expected.push_back("daiun|" + monthText(year, bm) + "|" + labelOf(period["kanshi"]));
      addClashes(expected, "大運", period, monthText(year, bm));
    }
    // Annual rows: void years begin and end, clashes, from February (立春).
    const int fromYear = first / 12, toYear = last / 12;
    Json chartFrom = chart;
    chartFrom["from"] = {{"year", fromYear - 1}};
    chartFrom["count"] = toYear - fromYear + 3;
    const Json years = ask("fortuneRows", chartFrom)["rows"];
    for (std::size_t i = 1; i + 1 < years.size(); ++i) {
      const int year = years[i]["at"]["year"];
      if (!inWindow(year, 2)) continue;
      const bool now = years[i]["isTenchusatsu"], before = years[i - 1]["isTenchusatsu"];
      // A change in either direction adds an event, so both the start and the end of a void
      // stretch appear, labelled with the current year's kanshi.
      if (now != before) expected.push_back("tenchusatsuYear|" + monthText(year, 2) + "|" + labelOf(years[i]["kanshi"]));
      addClashes(expected, "年運", years[i], monthText(year, 2));
    }
    Json monthsRequest = chart;
    monthsRequest["from"] = {{"year", fy}, {"month", fm}};
    monthsRequest["count"] = months;
    const Json monthRows = ask("fortuneRows", monthsRequest);
    ASSERT_TRUE(monthRows.contains("rows")) << monthsRequest.dump() << " → " << monthRows.dump();
    for (const Json& row : monthRows["rows"]) {
      // Each void month in the window is its own event, with no comparison to the month before.
      if (row["isTenchusatsu"].get<bool>()) {
        expected.push_back("tenchusatsuMonth|" + monthText(row["at"]["year"], row["at"]["month"]) + "|" +
                           labelOf(row["kanshi"]));
      }
    }

    std::vector<std::string> actual;
    std::string previous;
    for (const Json& row : answer["rows"]) {
      const std::string kind = row["kind"], date = row["date"];
      // Dates are zero-padded, so comparing them as strings follows the calendar. previous starts
      // empty, which sorts before any date.
      EXPECT_LE(previous, date) << "rows out of date order";
      previous = date;
      if (kind == "birthday" || kind == "noConsultation" || kind == "appointment") continue;
      std::string key = kind + "|" + date + "|" + row["kanshi"].get<std::string>();
      // The text separates clashes that share a date and kanshi but come from a different source
      // or pillar.
      if (kind == "clash") key += "|" + row["text"].get<std::string>();
      actual.push_back(key);
    }
    std::sort(expected.begin(), expected.end());
    std::sort(actual.begin(), actual.end());
    ASSERT_EQ(actual, expected) << client.dump() << " from " << fy << "-" << fm << " for " << months << " under " << school;
  }
}

TEST(Followup, RegisterEventsOfTheWindow) {
  // Window 2027-01 … 2027-12; today 2027-01-10; six quiet months.
  const Json clients = {
      record("leap", "2000-02-29", "female", "", {"2026-08-31"}),       // due 2027-02-28, 27th birthday on the 28th
      record("old", "1960-12-31", "male", "08:30", {"2019-05-01", "2020-01-15", ""}),  // due 2020-07-15, overdue
      record("late", "1985-06-15", "male", "", {"2027-09-01"}),        // due 2028-03-01: after the window
  };
  Json withAppointment = clients;
  // Only "late" has an appointment; its own consultation reminder falls after the window.
  withAppointment[2]["nextAppointment"] = "2027-04-02";
  const Json answer = ask("followup", {{"clients", withAppointment},
                                       {"from", {{"year", 2027}, {"month", 1}}},
                                       {"months", 12},
                                       {"today", {{"year", 2027}, {"month", 1}, {"day", 10}}}});
  // Register rows keep the answer's order, so the expected list below also fixes that order. The
  // overdue 2020 row comes first.
  std::vector<std::string> got;
  for (const Json& row : answer["rows"]) {
    const std::string kind = row["kind"];
    if (kind == "birthday" || kind == "noConsultation" || kind == "appointment") {
      got.push_back(row["clientId"].get<std::string>() + " " + kind + " " + row["date"].get<std::string>() + " " +
                    row["text"].get<std::string>() + (row["overdue"].get<bool>() ? " overdue" : ""));
    }
  }
  // The empty last entry of "old"'s kanteiDates does not count, so its last consultation is
  // 2020-01-15. The 29 February birthday and the 31 August plus six months both land on
  // 2027-02-28.
  const std::vector<std::string> expected = {
      "old noConsultation 2020-07-15 最終鑑定 2020-01-15 から6か月 overdue",
      "leap birthday 2027-02-28 誕生日（27歳）",
      "leap noConsultation 2027-02-28 最終鑑定 2026-08-31 から6か月",
      "late appointment 2027-04-02 次回予約",
      "late birthday 2027-06-15 誕生日（42歳）",
      "old birthday 2027-12-31 誕生日（67歳）",
  };
  EXPECT_EQ(got, expected);
}

TEST(Followup, RefusesMalformedRequestsAndSkipsUnreadableClients) {
  const Json base = {{"clients", Json::array()},
                     {"from", {{"year", 2027}, {"month", 1}}},
                     {"months", 12},
                     {"today", {{"year", 2027}, {"month", 1}, {"day", 1}}}};
  const struct {
    const char* member;
    Json value;
    const char* error;
  } cases[] = {
      {"months", 0, "期間は 1〜36 か月です: 0"},
      {"months", 37, "期間は 1〜36 か月です: 37"},
      {"from", {{"year", 2027}, {"month", 13}}, "期間の開始月が不正です: {\"year\":2027,\"month\":13}"},
      {"clients", "x", "顧客の一覧がありません"},
      {"quietMonths", 0, "鑑定間隔は 1〜120 か月です: 0"},
      {"today", nullptr, "今日の日付がありません"},
  };
  // Each case changes one member of an otherwise valid request and expects the exact message. The
  // bad start month is echoed as compact JSON.
  for (const auto& c : cases) {
    Json request = base;
    request[c.member] = c.value;
    EXPECT_EQ(ask("followup", request), (Json{{"error", c.error}})) << c.member;
  }

  Json request = base;
  // An impossible date and a year outside the calendar are reported under skipped with their
  // messages, while the valid client still gets rows.
  request["clients"] = {record("bad", "1990-02-30", "male"), record("range", "1850-01-01", "male"),
                        record("ok", "1990-06-15", "female")};
  const Json answer = ask("followup", request);
  ASSERT_EQ(answer["skipped"].size(), 2u) << answer.dump();
  EXPECT_EQ(answer["skipped"][0]["clientId"], "bad");
  EXPECT_EQ(answer["skipped"][0]["error"], "生年月日が不正です: 1990-02-30");
  EXPECT_EQ(answer["skipped"][1]["clientId"], "range");
  for (const Json& row : answer["rows"]) EXPECT_EQ(row["clientId"], "ok");
  EXPECT_FALSE(answer["rows"].empty());
}

TEST(Followup, CliAnswersThePagesRowsForJsonLines) {
  const std::filesystem::path dir = scratchDir("followup");
  std::filesystem::create_directories(dir);
  const Json clients = {record("a", "1990-06-15", "female", "12:00", {"2026-01-05"}), record("b", "1972-11-03", "male")};
  {
    std::ofstream file(dir / "clients.jsonl");
    // A blank line follows each record. Because the output must equal the page's answer, those
    // blank lines must not change what the CLI reads.
    for (const Json& c : clients) file << c.dump() << "\n\n";
  }
  const CliRun run = cli("followup --json --file " + (dir / "clients.jsonl").string() +
                         " --from 2027-03 --months 24 --today 2027-03-01 --quiet-months 3");
  ASSERT_EQ(run.status, 0);
  const std::string page = callJson("followup", Json{{"clients", clients},
                                                      {"from", {{"year", 2027}, {"month", 3}}},
                                                      {"months", 24},
                                                      {"today", {{"year", 2027}, {"month", 3}, {"day", 1}}},
                                                      {"quietMonths", 3}}
                                                     .dump());
  // The CLI output is the callJson text for the same request plus one newline, with --quiet-months
  // carried as quietMonths.
  EXPECT_EQ(run.out, page + "\n");
}

TEST(GroupCompatibility, MatrixCellsAreTheCompatibilityOfEachOrderedPair) {
  std::mt19937 random(38);
  const auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  for (int round = 0; round < 6; ++round) {
    Json people = Json::array();
    // The first two rounds test the sizes 3 and 12 at each end of the accepted range; the others
    // draw between them.
    const int n = round == 0 ? 3 : (round == 1 ? 12 : in(3, 12));
    for (int i = 0; i < n; ++i) {
      // Some people share a chart, so ties and the "none" type (equal indices) appear.
      if (i > 0 && in(0, 5) == 0) {
        people.push_back(people[static_cast<std::size_t>(in(0, i - 1))]);
      } else {
        people.push_back({{"pillars", {{"year", in(0, 59)}, {"month", in(0, 59)}, {"day", in(0, 59)}}}});
      }
    }
    const Json group = ask("groupCompatibility", {{"people", people}});
    ASSERT_TRUE(group.contains("cells")) << group.dump();
    for (int i = 0; i < n; ++i) {
      double best = -1, worst = 2;
      int largest = -1, smallest = -1;
      for (int j = 0; j < n; ++j) {
        const Json& cell = group["cells"][i][j];
        if (i == j) {
          // A person is never paired with themself, so the diagonal is null.
          EXPECT_TRUE(cell.is_null());
          continue;
        }
        // Cell [i][j] must equal the compatibility call with person i as person1 and person j as
        // person2.
        const Json pair = ask("compatibility", {{"person1", people[i]}, {"person2", people[j]}})["aisho"];
        EXPECT_EQ(cell["overlapRatio"], pair["uchuban"]["overlapRatio"]);
        EXPECT_EQ(cell["relationshipType"], pair["uchuban"]["relationshipType"]);
        EXPECT_EQ(cell["nikkanType"], pair["nikkanRelation"]["type"]);
        EXPECT_EQ(cell["nikkanLabel"], pair["nikkanRelation"]["label"]);
        EXPECT_EQ(cell["matchCount"], pair["ihouhoMatches"].size());
        // The strongest mark: the first match of the highest weight.
        const std::map<std::string, int> weights = {{"天剋地冲", 6}, {"対冲", 5}, {"刑", 4}, {"害", 3}, {"破", 3},
                                                    {"大半会", 2}, {"三合会局", 2}, {"支合", 1}, {"半会", 1}};
        Json strongest = nullptr;
        int weight = 0;
        for (const Json& m : pair["ihouhoMatches"]) {
          const int w = weights.at(m["name"]);
          // Because the comparison is strict, the first match of the highest weight wins a tie.
          // With no matches, strongest stays null.
          if (w > weight) {
            weight = w;
            strongest = {{"name", m["name"]}, {"type", m["type"]}, {"combination", m["combination"]},
                         {"isHoushoukyu", m["isHoushoukyu"]}};
          }
        }
        EXPECT_EQ(cell["strongest"], strongest) << i << "×" << j;
        const double ratio = cell["overlapRatio"];
        // The strict comparisons keep the first j on ties. The start values -1 and 2 lie outside
        // the ratio's range of 0 to 1, so both indices are set whenever there is another person.
        if (ratio > best) best = ratio, largest = j;
        if (ratio < worst) worst = ratio, smallest = j;
      }
      EXPECT_EQ(group["extremes"][i]["largest"], largest);
      EXPECT_EQ(group["extremes"][i]["smallest"], smallest);
    }
  }
  // Both 2 and 13 lie just outside the accepted range of 3 to 12 people.
  for (int n : {2, 13}) {
    Json people = Json::array();
    for (int i = 0; i < n; ++i) people.push_back({{"pillars", {{"year", i}, {"month", i + 1}, {"day", i + 2}}}});
    EXPECT_EQ(ask("groupCompatibility", {{"people", people}}), (Json{{"error", "3〜12人を選んでください"}}));
  }
}
