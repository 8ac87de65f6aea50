/*
 * Runs the built hoshido-cli binary through the shell with the helpers in cli_run.hpp and checks
 * its exit status and captured output. The tests pin down an output contract: engine errors come
 * back as a JSON object with exit status 0, malformed arguments exit 2 with empty standard output
 * and a message on standard error, and plain-text mode reports an engine error with status 1. Each
 * cli() call starts a fresh process, so tests share no state except temporary bundle files, which
 * each test deletes itself. HOSHIDO_CLI, HOSHIDO_VERSION and HOSHIDO_SOURCE_DIR are macros
 * supplied to the build.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "cli_run.hpp"

TEST(Cli, ChartJson) {
  // A timed chart with no --name and no --school, so the output shows the defaults: an empty name
  // and the takao-standard school. The day pillar index 47 splits as kan 47 % 10 = 7 and shi 47 %
  // 12 = 11.
  const CliRun r = cli("chart --date 1990-06-15 --time 12:00 --gender female --json");
  ASSERT_EQ(r.status, 0);
  const auto j = nlohmann::json::parse(r.out);
  const auto& m = j.at("bundle").at("meishiki");
  EXPECT_EQ(m["insen"]["pillars"]["day"], nlohmann::json::parse(R"({"index":47,"kan":7,"shi":11})"));
  EXPECT_EQ(m["yosen"]["stars"]["north"], "石門星");
  EXPECT_EQ(m["input"]["name"], "");
  EXPECT_EQ(m["input"]["time"], nlohmann::json::parse(R"({"hour":12,"minute":0})"));
  EXPECT_EQ(m["schoolId"], "takao-standard");

  // Without --time the input object leaves out the "time" key entirely rather than holding null,
  // and this untimed birth carries exactly one warning.
  const CliRun untimed = cli("chart --date 1984-02-05 --gender male --name 山田 --school shugakuin --start-year 2020 --json");
  ASSERT_EQ(untimed.status, 0);
  const auto u = nlohmann::json::parse(untimed.out)["bundle"]["meishiki"];
  EXPECT_FALSE(u["input"].contains("time"));
  EXPECT_EQ(u["input"]["name"], "山田");
  EXPECT_EQ(u["schoolId"], "shugakuin");
  EXPECT_EQ(u["warnings"].size(), 1u);
}

// Dates that pass argument parsing but fail in the engine: impossible days or months, an unknown
// school, and dates outside the calendar data. The message shows the date unpadded, as in
// 1896-1-5.
TEST(Cli, EngineErrorsAreJsonWithStatusZero) {
  struct Case { const char* args; const char* error; };
  const Case cases[] = {
      {"chart --date 2023-02-29 --gender male --json", "2023年2月は28日までです"},
      {"chart --date 1990-13-01 --gender male --json", "月は1〜12で入力してください"},
      {"chart --date 1990-06-15 --gender male --school x --json", "未知の流派です: x"},
      {"chart --date 1896-01-05 --gender female --json", "暦データの範囲外です: 1896-1-5"},
      {"family --date 2070-01-10 --time 22:22 --gender male --json", "暦データの範囲外です: 2070-1-10"},
  };
  for (const Case& c : cases) {
    const CliRun r = cli(c.args);
    EXPECT_EQ(r.status, 0) << c.args;
    // The whole output must equal an object whose only key is "error", so no partial bundle may be
    // printed next to the message.
    EXPECT_EQ(nlohmann::json::parse(r.out), nlohmann::json({{"error", c.error}})) << c.args;
  }
}

TEST(Cli, FamilyJson) {
  const CliRun r = cli("family --date 1990-06-15 --time 12:00 --gender male --json");
  ASSERT_EQ(r.status, 0);
  const auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["family"]["gender"], "male");
  EXPECT_EQ(j["family"]["presentCount"], 6);
  // The entry list is read by position, so entry 7 must carry the spouse label for a male chart.
  EXPECT_EQ(j["family"]["entries"][7]["label"], "妻");
  EXPECT_EQ(j["family"]["entries"][0]["presence"], nlohmann::json::parse(R"(["year-zokan","month-zokan"])"));
  EXPECT_EQ(j["family"]["entries"][0]["gogyo"], "土");
  EXPECT_EQ(j["family"]["entries"][0]["inyo"], "陰");
  EXPECT_EQ(j["graph"]["counts"], nlohmann::json::parse(R"({"hiwa":2,"sousei":3,"soukoku":4})"));
  EXPECT_EQ(j["graph"]["nodes"][0]["pillar"], "day");
  EXPECT_EQ(j["graph"]["nodes"][0]["pos"], nlohmann::json::parse(R"({"x":0.18,"y":0.28})"));
  EXPECT_EQ(j["graph"]["edges"].size(), 15u);
}

// Each command line is rejected before any chart work: missing values, wrong separators, 24:00, an
// unknown option, a stray word, a repeated option, options that conflict, --name on family, an
// unknown subcommand and an empty line.
TEST(Cli, MalformedArgumentsExitWithStatusTwo) {
  const char* cases[] = {
      "chart --date --gender male --json",
      "chart --date 1990-06-15 --json",
      "chart --date 1990/06/15 --gender male --json",
      "chart --date 1990-06-xx --gender male --json",
      "chart --date 1990-06-15 --gender other --json",
      "chart --date 1990-06-15 --gender male --time 24:00 --json",
      "chart --date 1990-06-15 --gender male --time 12 --json",
      "chart --date 1990-06-15 --gender male --start-year soon --json",
      "chart --date 1990-06-15 --gender male --colour red --json",
      "chart --date 1990-06-15 --gender male stray --json",
      "chart --date 1990-06-15 --date 1990-06-16 --gender male --json",
      "chart --date 1990-06-15 --gender male --candidates --summer-time",
      "family --date 1990-06-15 --gender male --name x --json",
      "horoscope --date 1990-06-15",
      "",
  };
  for (const char* args : cases) {
    const CliRun r = cli(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_EQ(r.out, "") << args;
    // The second run sets stderrOnly; the redirection "2>&1 >/dev/null" first sends stderr into
    // the pipe and then sends stdout to null, so only the error message is captured.
    EXPECT_NE(cli(args, true).out, "") << args;
  }
}

TEST(Cli, HelpPrintsTheUsage) {
  struct Case {
    const char* args;
    const char* start;
  };
  const Case cases[] = {
      {"--help", "hoshido-cli " HOSHIDO_VERSION "\nusage:\n  hoshido-cli aisho "},
      {"-h", "hoshido-cli " HOSHIDO_VERSION "\nusage:\n"},
      {"chart --help", "usage: hoshido-cli chart --date YYYY-MM-DD"},
      {"fortune --date 1990-06-15 --help", "usage: hoshido-cli fortune "},
      {"batch --help", "usage: hoshido-cli batch [--texts BUNDLE.json]\n"},
  };
  for (const Case& c : cases) {
    const CliRun r = cli(c.args);
    EXPECT_EQ(r.status, 0) << c.args;
    // rfind(start, 0) can only match at position 0, so a result of 0 means the output begins with
    // the expected text.
    EXPECT_EQ(r.out.rfind(c.start, 0), 0u) << c.args << "\n" << r.out;
  }
  // The general help must also list the batch command, not just the per-command help.
  EXPECT_NE(cli("--help").out.find("hoshido-cli batch [--texts BUNDLE.json]"), std::string::npos);
}

TEST(Cli, TextSummary) {
  const CliRun r = cli("chart --date 1990-06-15 --time 12:00 --gender female");
  ASSERT_EQ(r.status, 0);
  for (const char* part : {"庚午", "壬午", "辛亥", "龍高星", "天胡星", "寅卯天中殺", "土50", "推逆局"}) {
    EXPECT_NE(r.out.find(part), std::string::npos) << part;
  }
  // In text mode the same engine error that JSON mode reports with status 0 exits with status 1,
  // and the message goes to stderr.
  const CliRun error = cli("chart --date 2023-02-29 --gender male", true);
  EXPECT_EQ(error.status, 1);
  EXPECT_NE(error.out.find("2023年2月は28日までです"), std::string::npos);
}

// A few hundred random births against the separately written calculation in
// crosscheck/charts.py (run it by hand with --births 5000 for the full sweep).
TEST(Cli, RandomBirthsAgreeWithTheIndependentCalculation) {
  // std::system returns non-zero when python3 is missing or fails, and the test is then skipped
  // rather than failed.
  if (std::system("/usr/bin/python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 not available";
  const std::string command = std::string("/usr/bin/python3 ") + HOSHIDO_SOURCE_DIR +
                              "/core/tests/crosscheck/charts.py --births 300 --seed 7 --cli " + HOSHIDO_CLI + " 2>&1";
  const CliRun r = runCommand(command);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("differences 0"), std::string::npos) << r.out;
}

namespace {

// A small bundle file: one centre-star passage and one module variant.
std::string writeFixtureBundle(const std::string& text) {
  // mkstemp needs the trailing XXXXXX and overwrites it in this array, so path holds the real file
  // name afterwards.
  char path[] = "/tmp/hoshido-cli-bundle-XXXXXX";
  const int fd = mkstemp(path);
  // An empty string signals that the file could not be created; ChartAndModulesWithTexts asserts
  // on it.
  if (fd < 0) return "";
  FILE* f = fdopen(fd, "w");
  fputs(text.c_str(), f);
  fclose(f);
  // The file is left on disk for the CLI to read; each test calls std::remove when it is done.
  return path;
}

}  // namespace

TEST(Cli, ChartAndModulesWithTexts) {
  // The centre-star text and the gentle overlay are keyed by 龍高星, the centre star of this person's
  // chart, so the tone switch shows up in the sections.
  const std::string bundle = writeFixtureBundle(R"({
    "interpretation": {"CENTER_STAR_TEXTS": {"龍高星": "龍高星の本文"},
                       "TONE_OVERLAYS": {"gentle": {"center:龍高星": ["龍高星のやさしい本文"]}}},
    "fortune": {"modules": {"basicPersonality": {"variants": {"龍高星": {"label": "冒険の人", "paragraphs": ["段落"]}},
                                                 "fallback": {"label": "予備", "paragraphs": ["予備段落"]}}}},
    "aisho": {}})");
  ASSERT_FALSE(bundle.empty());
  const std::string person = "--date 1990-06-15 --time 12:00 --gender female --texts " + bundle;

  // The lambda uses EXPECT rather than ASSERT because gtest's ASSERT macros only compile in
  // functions that return void.
  const auto sections = [&](const std::string& tone) {
    const CliRun r = cli("chart " + person + " --tone " + tone + " --json");
    EXPECT_EQ(r.status, 0);
    return nlohmann::json::parse(r.out).at("bundle").at("meishiki").at("interpretation").at("sections");
  };
  const auto standard = sections("standard");
  ASSERT_FALSE(standard.empty());
  EXPECT_NE(standard.dump().find("龍高星の本文"), std::string::npos);
  EXPECT_NE(sections("gentle").dump().find("龍高星のやさしい本文"), std::string::npos);

  // The modules command needs --texts; it is given the same bundle and a fixed --today date.
  const CliRun modules = cli("modules " + person + " --today 2026-12-15 --json");
  ASSERT_EQ(modules.status, 0);
  const auto list = nlohmann::json::parse(modules.out).at("modules");
  // The first module has a variant for 龍高星, so its heading and paragraphs come from that variant
  // and not from the fallback.
  ASSERT_EQ(list.size(), 8u);
  EXPECT_EQ(list[0]["id"], "basicPersonality");
  EXPECT_EQ(list[0]["heading"], "冒険の人");
  EXPECT_EQ(list[0]["paragraphs"], nlohmann::json::parse(R"(["段落"])"));
  std::remove(bundle.c_str());
}

// A bundle that lacks its fortune section is an engine error, reported as JSON with status 0. The
// loop below shows the argument errors, which exit 2: modules without --texts, a path that does
// not exist, and an unknown tone.
TEST(Cli, TextsErrors) {
  const std::string bad = writeFixtureBundle(R"({"interpretation": {}})");
  const CliRun broken = cli("chart --date 1990-06-15 --gender female --json --texts " + bad);
  EXPECT_EQ(broken.status, 0);
  EXPECT_EQ(nlohmann::json::parse(broken.out)["error"], "鑑定文データの読み込みに失敗しました（fortune がありません）");
  std::remove(bad.c_str());

  for (const char* args : {"modules --date 1990-06-15 --gender female",
                           "chart --date 1990-06-15 --gender female --texts /no/such/bundle.json",
                           "chart --date 1990-06-15 --gender female --tone loud"}) {
    EXPECT_EQ(cli(args).status, 2) << args;
  }
}
