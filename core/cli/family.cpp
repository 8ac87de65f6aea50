// family: the twelve-relatives tree and the element graph of a chart;
// day: the day pillar of a date.
#include <sstream>

#include "api/answer.hpp"
#include "api/calls.hpp"
#include "cli/command.hpp"
#include "cli/text.hpp"
#include "engine/cycle.hpp"

namespace hoshido::cli {
namespace {

// Text mode prints a header with the day stem and the gender, where any gender other than "male"
// shows as female. Then comes one line per relative with stem, element, yin-yang and main star,
// then the count of relatives present and the three element-graph counts.
std::string familyAnswer(const Json& request, bool json) {
  const api::FamilyAnswer answer = api::family(request);
  if (json) return jsonLine(answer, request);
  const engine::FamilyTree& family = answer.family;
  const engine::ElementGraph& graph = answer.graph;
  std::ostringstream out;
  out << "十二親干法（日干 " << stem(family.dayKan) << "、" << (family.gender == "male" ? "男性" : "女性") << "）\n";
  for (const engine::FamilyEntry& e : family.entries) {
    out << "  " << e.label << " " << stem(e.kan) << "（" << engine::elementGlyph(engine::stemElement(e.kan))
        << engine::yinYangGlyph(engine::isYangStem(e.kan)) << "・" << e.shusei << "）";
    // These are the places in the chart where this relative appears; the suffix is left out when
    // there are none.
    if (!e.presence.empty()) {
      out << " 命式:";
      for (std::string_view place : e.presence) out << " " << place;
    }
    out << "\n";
  }
  out << "命式にいる親族: " << family.presentCount << "\n";
  out << "相剋比和図（斜めを除く）: 比和 " << graph.counts.hiwa << " / 相生 " << graph.counts.sousei << " / 相剋 "
      << graph.counts.soukoku << "\n";
  return out.str();
}

// day needs only the date, so it builds its own request instead of the shared chart request.
Json dayRequestOf(const Args& args) { return {{"date", dateJson(required(args, "date"))}}; }

std::string dayAnswer(const Json& request, bool json) {
  const api::DayAnswer answer = api::dayPillar(request);
  if (json) return jsonLine(answer, request);
  return "日柱: " + engine::kanshiLabel(answer.day.kanshi) + "\n";
}

}  // namespace

// family takes the shared chart request as it is and adds no options of its own.
const Command kFamilyCommand = {
    "family",
    {{"date", true}, {"time", true}, {"gender", true}, {"school", true}, {"json", false}},
    "family --date YYYY-MM-DD [--time HH:MM] --gender male|female [--school ID] [--json]",
    chartRequest,
    familyAnswer};

const Command kDayCommand = {"day", {{"date", true}, {"json", false}}, "day --date YYYY-MM-DD [--json]", dayRequestOf,
                             dayAnswer};

}  // namespace hoshido::cli
