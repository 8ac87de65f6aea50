#include "api/tags.hpp"

#include <exception>

#include "api/request.hpp"
#include "engine/cycle.hpp"
#include "engine/error.hpp"
#include "engine/meishiki.hpp"

namespace hoshido::api {

SchoolTags schoolTagsOf(const engine::ChartInput& input, const engine::SchoolPreset& school) {
  // The chart bundle's checks, in its order; whatever it would refuse gets the empty tags.
  if (engine::validateBirthDate(input)) return {};
  try {
    engine::verifyEngineTables();
    const engine::Meishiki chart = engine::computeMeishiki(input, school, engine::calendarIndex());
    return {engine::stemGlyph(chart.insen.pillars.day.kan), chart.kakukyoku};
  } catch (const std::exception&) {
    return {};
  }
}

TagsAnswer schoolTags(const Json& request) {
  const Json& inputs = member(request, "inputs");
  if (!inputs.is_array()) throw EngineError("入力の一覧がありません");
  const std::vector<engine::SchoolPreset>& schools = engine::schoolRegistry();
  TagsAnswer answer;
  answer.tags.reserve(inputs.size());
  for (const Json& item : inputs) {
    TagsOfInput& tags = answer.tags.emplace_back();
    tags.bySchool.reserve(schools.size());
    std::optional<engine::ChartInput> input;
    try {
      input = chartInputOf(item);
    } catch (const EngineError&) {
      // Unreadable input: empty tags under every school, like a chart that cannot be computed.
    }
    for (const engine::SchoolPreset& school : schools) {
      tags.bySchool.emplace_back(school.id, input ? schoolTagsOf(*input, school) : SchoolTags{});
    }
  }
  return answer;
}

}  // namespace hoshido::api
