// The readable output and the JSON answer at the edges of what the engine
// accepts: where --json answers, the readable text is printed too (exit 0);
// where --json carries an error, the readable command fails with the same
// message (exit 1). Notes that cannot be given never cost the chart.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli_run.hpp"

using Json = nlohmann::json;

namespace {

struct Birth {
  std::string date;
  std::string time;  // empty: not given
};

std::string personArgs(const Birth& b, const char* gender) {
  return "--date " + b.date + (b.time.empty() ? "" : " --time " + b.time) + " --gender " + gender;
}

// Both forms of one command line; the failures as messages for the report.
void expectBothFormsAgree(const std::string& args) {
  const CliRun json = cli(args + " --json");
  ASSERT_EQ(json.status, 0) << args;
  const Json answer = Json::parse(json.out);
  const CliRun text = runCommand(std::string(HOSHIDO_CLI) + " " + args + " 2>&1");
  if (answer.contains("error")) {
    EXPECT_EQ(text.status, 1) << args;
    EXPECT_EQ(text.out, answer["error"].get<std::string>() + "\n") << args;
  } else {
    EXPECT_EQ(text.status, 0) << args << "\n" << text.out;
    EXPECT_FALSE(text.out.empty()) << args;
  }
}

// Each solar term of the table's first and last year: at its instant, a
// minute before, and its day without a time.
std::vector<Birth> termBirthsAtTheTableEnds() {
  std::ifstream file(std::string(HOSHIDO_SOURCE_DIR) + "/core/engine/data/solar_terms.json");
  const Json table = Json::parse(file);
  std::vector<Birth> births;
  for (const Json& year : table["years"]) {
    if (year["year"] != 1896 && year["year"] != 2069) continue;
    for (const Json& term : year["setsuiri"]) {
      const std::string at = term["at"];  // "1896-01-06T03:56+09:00"
      const std::string date = at.substr(0, 10);
      const int hour = std::stoi(at.substr(11, 2)), minute = std::stoi(at.substr(14, 2));
      const int before = hour * 60 + minute - 1;
      char earlier[8];
      std::snprintf(earlier, sizeof earlier, "%02d:%02d", (before + 1440) / 60 % 24, (before + 1440) % 60);
      births.push_back({date, at.substr(11, 5)});
      if (before >= 0) births.push_back({date, earlier});
      births.push_back({date, ""});
    }
  }
  return births;
}

}  // namespace

TEST(CliEdges, EveryCommandAtTheTableEndsTermInstantsAndMidnight) {
  const std::vector<Birth> births = {
      {"1896-02-04", "16:00"}, {"1896-02-04", "15:43"}, {"1896-02-04", ""},      {"1897-02-03", ""},
      {"1964-09-08", ""},      {"1964-09-08", "00:00"}, {"1964-09-08", "00:30"}, {"1964-09-07", "23:59"},
      {"1984-02-05", "00:18"}, {"1984-02-05", "00:19"}, {"1949-07-01", "00:30"}, {"1948-09-12", "00:30"},
      {"2000-02-29", "00:00"}, {"2068-02-04", "09:29"}, {"2069-12-06", ""},      {"2069-12-06", "22:22"},
      {"2070-01-10", "22:21"}, {"2070-01-10", "22:22"},
  };
  const char* const commands[] = {"chart",
                                  "chart --candidates",
                                  "chart --summer-time",
                                  "schools",
                                  "family",
                                  "tags",
                                  "fortune --hundred",
                                  "fortune --from 2026-02 --count 3",
                                  "calendar --year 2026 --month 2"};
  for (const Birth& birth : births) {
    for (const char* command : commands) {
      expectBothFormsAgree(std::string(command) + " " + personArgs(birth, "female"));
    }
    expectBothFormsAgree("chart " + personArgs(birth, "male") + " --school shugakuin");
  }
}

TEST(CliEdges, ChartAtEveryTermOfTheTableEnds) {
  for (const Birth& birth : termBirthsAtTheTableEnds()) {
    for (const char* gender : {"male", "female"}) expectBothFormsAgree("chart " + personArgs(birth, gender));
  }
}

// What the readable chart says where a note cannot be given or has one side only.
TEST(CliEdges, NotesSayWhyOrThatThereIsOneChart) {
  struct Case {
    std::string args;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  const std::vector<Case> cases = {
      // The term's other side lies before the table's first 立春.
      {"chart --date 1896-02-04 --time 16:00 --gender male",
       {"干支    丙申", "注意: 節入り前後の命式は示せません（暦データの範囲外です（立春データなし）: 1896年）\n", "大運（"},
       {"節入り候補"}},
      {"chart --date 2069-12-06 --gender female", {"注意: 節入り前後の命式は示せません（", "年運\n"}, {}},
      // 白露 at 00:00: every time of the date is after the term.
      {"chart --date 1964-09-08 --gender female",
       {"節入り候補: 白露 1964-09-08 00:00（出生時刻が未指定）\n■ 節入り後に生まれた場合（時刻 1964-09-08 00:00）\n",
        "この日の時刻はすべて節入り後です。命式はひとつです\n"},
       {"節入り前に生まれた場合", "節入り前後の違い"}},
      {"chart --date 1964-09-08 --time 00:30 --gender female --candidates",
       {"（出生時刻は節入りの30分後）\n", "この日の時刻はすべて節入り後です。命式はひとつです\n"},
       {"節入り前に生まれた場合"}},
      {"chart --date 1964-09-07 --time 23:30 --gender female --candidates",
       {"■ 節入り前に生まれた場合（時刻 1964-09-07 23:30）\n", "この日の時刻はすべて節入り前です。命式はひとつです\n"},
       {"節入り後に生まれた場合"}},
      // Without texts the interpretation would be headings alone.
      {"chart --date 1990-06-15 --time 12:00 --gender female", {"年運\n"}, {"中心星「", "■ 本質・性格"}},
  };
  for (const Case& c : cases) {
    const CliRun r = cli(c.args);
    EXPECT_EQ(r.status, 0) << c.args;
    for (const std::string& text : c.present) EXPECT_NE(r.out.find(text), std::string::npos) << c.args << "\n" << r.out;
    for (const std::string& text : c.absent) EXPECT_EQ(r.out.find(text), std::string::npos) << c.args << "\n" << r.out;
  }
}
