// tags: the register's cached tags of a chart (day stem and patterns) under
// every school of the registry.
#include <sstream>

#include "api/answer.hpp"
#include "api/tags.hpp"
#include "cli/command.hpp"

namespace hoshido::cli {
namespace {

// The request holds an array of inputs; from the command line it always has exactly one.
Json tagsRequestOf(const Args& args) { return {{"inputs", Json::array({inputJson(args)})}}; }

std::string tagsAnswer(const Json& request, bool json) {
  const api::TagsAnswer answer = api::schoolTags(request);
  if (json) return jsonLine(answer, request);
  std::ostringstream out;
  for (const api::TagsOfInput& input : answer.tags) {
    // Prints one line per school of each input. An empty day stem or pattern list prints "—", and
    // patterns are joined with "・", so two names A and B give "A・B".
    for (const auto& [schoolId, tags] : input.bySchool) {
      // The label comes from lookupSchool by the id the answer carries.
      out << engine::lookupSchool(schoolId).label << ": 日干 " << (tags.nikkan.empty() ? "—" : tags.nikkan)
          << " / 格・局 ";
      if (tags.kakukyoku.empty()) out << "—";
      for (std::size_t i = 0; i < tags.kakukyoku.size(); ++i) out << (i > 0 ? "・" : "") << tags.kakukyoku[i].name;
      out << "\n";
    }
  }
  return out.str();
}

}  // namespace

const Command kTagsCommand = {"tags",
                              {{"date", true}, {"time", true}, {"gender", true}, {"name", true}, {"json", false}},
                              "tags --date YYYY-MM-DD [--time HH:MM] --gender male|female [--json]",
                              tagsRequestOf,
                              tagsAnswer};

}  // namespace hoshido::cli
