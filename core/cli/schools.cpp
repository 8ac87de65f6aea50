// schools: a chart under every school side by side, with what differs.
#include "api/answer.hpp"
#include "api/calls.hpp"
#include "api/request.hpp"
#include "cli/command.hpp"
#include "cli/text.hpp"

namespace hoshido::cli {
namespace {

// Text mode prints a heading with the birth from the request's input, then each school's label and
// five-line digest in the answer's order, and the comparison summary last.
std::string schoolsAnswer(const Json& request, bool json) {
  const engine::SchoolComparison answer = api::schoolComparison(request);
  if (json) return jsonLine(answer, request);
  std::string text = "流派の比較: " + birthText(api::chartInputOf(api::member(request, "input"))) + "\n";
  for (const engine::ChartDigest& digest : answer.schools) {
    text += "■ " + std::string(digest.schoolLabel) + "\n" + digestText(digest);
  }
  return text + answer.summary + "\n";
}

}  // namespace

// There is no --school option because every school is shown; the shared chart request is used
// unchanged.
const Command kSchoolsCommand = {
    "schools",
    {{"date", true}, {"time", true}, {"gender", true}, {"name", true}, {"json", false}},
    "schools --date YYYY-MM-DD [--time HH:MM] --gender male|female [--name TEXT] [--json]",
    chartRequest,
    schoolsAnswer};

}  // namespace hoshido::cli
