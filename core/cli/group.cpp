// group: the compatibility matrix of 3 to 12 clients given as JSON Lines
// (client records, in the order of the matrix).
#include <cstdio>
#include <sstream>

#include "api/answer.hpp"
#include "api/followup.hpp"
#include "api/group.hpp"
#include "api/request.hpp"
#include "cli/command.hpp"
#include "cli/records.hpp"
#include "engine/error.hpp"

namespace hoshido::cli {
namespace {

// Each record goes through followupClientOf, so group input is checked the same way as register
// records. An EngineError there becomes a UsageError, which ends with status 2 and the usage line.
// Gender and name are copied from the record as given, and the date and time from the parsed
// client.
Json groupRequestOf(const Args& args) {
  Json people = Json::array();
  for (const Json& record : readClientRecords(args)) {
    Json input = {{"gender", api::member(record, "gender")}, {"name", api::member(record, "name")}};
    engine::FollowupClient client;
    try {
      client = api::followupClientOf(record);
    } catch (const EngineError& e) {
      throw UsageError{e.what()};
    }
    input["date"] = {{"year", client.input.date.year}, {"month", client.input.date.month}, {"day", client.input.date.day}};
    // A record without a time gets no time member.
    if (client.input.time) input["time"] = {{"hour", client.input.time->hour}, {"minute", client.input.time->minute}};
    people.push_back({{"input", input}});
  }
  Json request = {{"people", people}};
  if (auto school = optionalArg(args, "school")) request["schoolId"] = *school;
  return request;
}

std::string groupAnswer(const Json& request, bool json) {
  const engine::GroupAisho group = api::groupCompatibility(request);
  if (json) return api::textOf(group) + "\n";
  const Json& people = api::member(request, "people");
  // Names come from the request rather than the answer, so rows and columns follow the order of
  // the records.
  const auto nameOf = [&](std::size_t i) { return api::textMember(api::member(people[i], "input"), "name"); };
  std::ostringstream out;
  for (std::size_t i = 0; i < group.cells.size(); ++i) {
    for (std::size_t j = 0; j < group.cells.size(); ++j) {
      const auto& cell = group.cells[i][j];
      // Cells without a value print no line.
      if (!cell) continue;
      char percent[32];
      // The ratio is printed as a percentage with one decimal: 0.375 becomes "37.5".
      std::snprintf(percent, sizeof percent, "%.1f", 100 * cell->overlapRatio);
      out << nameOf(i) << " × " << nameOf(j) << ": " << percent << "% " << cell->relationshipType << " / 日干 "
          << cell->nikkanLabel << " / " << (cell->strongest ? std::string(cell->strongest->name()) : "—") << "\n";
    }
    // extremes[i] holds the indices of i's largest and smallest partners, which are turned back
    // into names.
    const engine::GroupExtremes& e = group.extremes[i];
    out << nameOf(i) << ": 最大 " << nameOf(static_cast<std::size_t>(e.largest)) << "、最小 "
        << nameOf(static_cast<std::size_t>(e.smallest)) << "\n";
  }
  return out.str();
}

}  // namespace

const Command kGroupCommand = {"group",
                               {{"file", true}, {"school", true}, {"json", false}},
                               "group [--file CLIENTS.jsonl] [--school ID] [--json]   (3–12 client records as JSON Lines)",
                               groupRequestOf,
                               groupAnswer};

}  // namespace hoshido::cli
