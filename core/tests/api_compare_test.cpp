// The comparison calls read a chart request as the chart bundle does and
// answer every bad request with the chart's own message.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "api/calls.hpp"

using namespace hoshido;
using Json = nlohmann::ordered_json;

// All five bad requests go to each of the three calls. The answer must be exactly the dump of
// {"error": message}, so both the wording and the one-member shape are fixed. The last case is a
// JSON array where an object is expected.
TEST(ApiCompare, BadRequestsGetTheChartsMessage) {
  struct Case {
    const char* request;
    const char* error;
  };
  const Case cases[] = {
      {R"({})", "生年月日が未入力です"},
      {R"({"input": {"date": {"year": 2023, "month": 2, "day": 29}, "gender": "male"}})", "2023年2月は28日までです"},
      {R"({"input": {"date": {"year": 1990, "month": 6, "day": 15}, "time": {"hour": 24, "minute": 0}}})", "出生時刻が不正です"},
      {R"({"input": {"date": {"year": 1896, "month": 1, "day": 5}, "gender": "male"}})", "暦データの範囲外です: 1896-1-5"},
      {R"([1990])", "要求の形式が不正です"},
  };
  for (const char* call : {"schoolComparison", "termCandidates", "summerTime"}) {
    for (const Case& c : cases) {
      EXPECT_EQ(api::callJson(call, c.request), Json({{"error", c.error}}).dump()) << call << " " << c.request;
    }
  }
  const std::string unknownSchool =
      R"({"input": {"date": {"year": 1990, "month": 6, "day": 15}, "gender": "male"}, "schoolId": "x"})";
  // Unlike schoolComparison, these two calls refuse an unknown school.
  EXPECT_EQ(api::callJson("termCandidates", unknownSchool), R"({"error":"未知の流派です: x"})");
  EXPECT_EQ(api::callJson("summerTime", unknownSchool), R"({"error":"未知の流派です: x"})");
  // Both schools are computed whatever the request names.
  EXPECT_EQ(Json::parse(api::callJson("schoolComparison", unknownSchool))["schools"].size(), 2u);
}

TEST(ApiCompare, NullWhenThereIsNothingToShow) {
  const std::string plain = R"({"input": {"date": {"year": 1990, "month": 6, "day": 15}, "gender": "female"}})";
  // A plain 1990 date yields null for both, not an empty list or object.
  EXPECT_EQ(api::callJson("termCandidates", plain), R"({"candidates":null})");
  EXPECT_EQ(api::callJson("summerTime", plain), R"({"summerTime":null})");
  // The expected answer puts 00:30 on 1948-09-12 inside the period that ends at 01:00 that day. It
  // gives standard time one hour earlier, 23:30 on the 11th, and marks the time ambiguous.
  const Json summer = Json::parse(api::callJson(
      "summerTime", R"({"input": {"date": {"year": 1948, "month": 9, "day": 12}, "time": {"hour": 0, "minute": 30}, "gender": "male"}})"));
  EXPECT_EQ(summer, Json::parse(R"({"summerTime": {"from": "1948-05-02 01:00", "until": "1948-09-12 01:00",
      "standard": {"date": {"year": 1948, "month": 9, "day": 11}, "time": "23:30"}, "ambiguous": true}})"));
}
