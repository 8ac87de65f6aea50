/*
 * Reads a group request into one set of pillars per person under the request's school and passes
 * them to computeGroupAisho.
 */
#include "api/group.hpp"

#include "api/request.hpp"
#include "engine/error.hpp"

namespace hoshido::api {

engine::GroupAisho groupCompatibility(const Json& request) {
  const engine::SchoolPreset& school = schoolOf(request);
  const Json& people = member(request, "people");
  if (!people.is_array()) throw EngineError("3〜12人を選んでください");
  if (const auto n = static_cast<int>(people.size()); n < engine::kGroupMinPeople || n > engine::kGroupMaxPeople) {
    throw EngineError("3〜12人を選んでください");
  }
  std::vector<engine::PillarValues<engine::Kanshi>> pillars;
  pillars.reserve(people.size());
  // Pillar i is person i of the list, and one person who fails to read throws for the whole group.
  for (const Json& person : people) pillars.push_back(pillarsOf(person, school));
  return engine::computeGroupAisho(pillars);
}

}  // namespace hoshido::api
