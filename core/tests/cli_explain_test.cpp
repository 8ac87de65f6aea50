// hoshido-cli explain: the readable steps, the user's term names, and the
// page's own answer under --json.
#include <gtest/gtest.h>

#include <string>

#include "api/calls.hpp"
#include "cli_run.hpp"

TEST(CliExplain, ReadableStepsEndInTheFigureAndNameTheSchools) {
  // The first output line names the figure and its result. The steps and the per-school
  // differences follow it.
  const CliRun r = cli("explain --figure zokan-month --date 1990-08-18 --time 12:00 --gender female");
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "算出の根拠: 月支の蔵干 = 戊");
  EXPECT_NE(r.out.find("   結果: 立秋 1990-08-08 03:45（申月の始まり）\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("流派による違い:\n"
                       "  高尾学館式（標準）: 節入り当日を0日目と数える（0日目は1日目とする）、10日目 → 戊\n"
                       "  朱学院式: 節入り当日を1日目と数える、11日目 → 壬\n"),
            std::string::npos)
      << r.out;
}

TEST(CliExplain, JsonIsThePagesAnswerWithTheUsersTermNames) {
  // The same request the command line below describes, written as the API's JSON. The term
  // overrides match the --terms argument key for key.
  const std::string request =
      R"({"input":{"date":{"year":1990,"month":6,"day":15},"time":{"hour":12,"minute":0},"gender":"female","name":""},)"
      R"("schoolId":"takao-standard","figure":"star-center","labelOverrides":{"centerStar":"主星","star:龍高星":"龍高"}})";
  const CliRun r = cli(
      "explain --figure star-center --date 1990-06-15 --time 12:00 --gender female "
      "--terms '{\"centerStar\":\"主星\",\"star:龍高星\":\"龍高\"}' --json");
  ASSERT_EQ(r.status, 0);
  // The CLI's --json output must be the API's explainFigure answer byte for byte, plus a newline.
  const std::string page = hoshido::api::callJson("explainFigure", request);
  EXPECT_EQ(r.out, page + "\n");
  EXPECT_NE(page.find(R"("title":"胸の星（主星）","value":"龍高")"), std::string::npos) << page;
}

TEST(CliExplain, UnknownFigureAndMalformedTerms) {
  EXPECT_EQ(cli("explain --figure star-top --date 1990-06-15 --gender female --json").out,
            "{\"error\":\"不明な項目です: star-top\"}\n");
  // A --terms value that is not an object ends with exit status 2, unlike the unknown figure,
  // which comes back as an error answer.
  EXPECT_EQ(cli("explain --figure star-top --date 1990-06-15 --gender female --terms '[1]' --json").status, 2);
}
