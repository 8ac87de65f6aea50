// aisho: the compatibility of the appraised person (--date …) with the
// partner (--partner-date …), with its texts.
#include <cstdio>
#include <sstream>

#include "api/answer.hpp"
#include "api/calls.hpp"
#include "api/request.hpp"
#include "cli/command.hpp"
#include "cli/text.hpp"
#include "engine/cycle.hpp"

namespace hoshido::cli {
namespace {

// The person's input and school come from the ordinary chart request. The partner's input comes
// from the same flags prefixed with "partner-", and --mode is copied only when it is given.
Json aishoRequestOf(const Args& args) {
  const Json chart = chartRequest(args);
  Json request = {{"person1", {{"input", chart["input"]}}},
                  {"person2", {{"input", inputJson(args, "partner-")}}},
                  {"schoolId", chart["schoolId"]}};
  if (auto mode = optionalArg(args, "mode")) request["mode"] = *mode;
  return request;
}

// With json set, the page's answer line is returned. Otherwise both inputs are parsed again from
// the request to print their birth lines, followed by the board overlap, the day-stem relation,
// the matches and any interaction texts.
std::string aishoAnswer(const Json& request, bool json) {
  const api::CompatibilityAnswer answer = api::compatibility(request);
  if (json) return jsonLine(answer, request);
  const engine::Aisho& a = answer.aisho;
  const engine::ChartInput in1 = api::chartInputOf(api::member(api::member(request, "person1"), "input"));
  const engine::ChartInput in2 = api::chartInputOf(api::member(api::member(request, "person2"), "input"));
  std::ostringstream out;
  const engine::BoardOverlap& u = a.uchuban;
  // Any value other than focused, balanced or spread is shown with the last label.
  const std::string type = u.relationshipType == "focused"    ? "集中型"
                           : u.relationshipType == "balanced" ? "調和型"
                           : u.relationshipType == "spread"   ? "拡張型"
                                                              : "独立型";
  char percent[32];
  // The ratio is a fraction, printed as a percent with one decimal: 0.375 prints as 37.5.
  std::snprintf(percent, sizeof percent, "%.1f", 100 * u.overlapRatio);
  out << "相性: " << birthText(in1) << " × " << birthText(in2) << "\n";
  out << "宇宙盤: " << type << "（重なり " << percent << "%）共有点:";
  // An empty list prints " なし", so the line is never left bare.
  if (u.sharingPoints.empty()) out << " なし";
  for (const engine::Kanshi& k : u.sharingPoints) out << " " << engine::kanshiLabel(k);
  out << "\n";
  if (!answer.relationshipType.empty()) out << "  " << answer.relationshipType << "\n";
  out << "日干: " << a.nikkanRelation.label << "  " << a.nikkanRelation.detail << "\n";
  for (const std::string& p : answer.dayStem) out << "  " << p << "\n";
  out << "位相法:";
  if (a.ihouhoMatches.empty()) out << " なし";
  out << "\n";
  for (const engine::AishoMatch& mt : a.ihouhoMatches) {
    out << "  " << mt.name() << " " << mt.combination() << (mt.isHoushoukyu ? "（配偶者宮）" : "") << "\n";
  }
  for (const api::InteractionText& t : answer.interactions) {
    // Each paragraph of an interaction goes on its own line, prefixed with the interaction's name.
    for (const std::string& p : t.paragraphs) out << "  " << t.name << ": " << p << "\n";
  }
  return out.str();
}

}  // namespace

// Every option takes a value except --json, which is a bare switch. Requests built by
// aishoRequestOf are answered by aishoAnswer.
const Command kAishoCommand = {
    "aisho",
    {{"date", true}, {"time", true}, {"gender", true}, {"partner-date", true}, {"partner-time", true},
     {"partner-gender", true}, {"school", true}, {"mode", true}, {"texts", true}, {"json", false}},
    "aisho --date YYYY-MM-DD [--time HH:MM] --gender male|female --partner-date YYYY-MM-DD "
    "[--partner-time HH:MM] --partner-gender male|female [--school ID] [--mode normal|romance|friendship] "
    "[--texts BUNDLE.json] [--json]",
    aishoRequestOf,
    aishoAnswer};

}  // namespace hoshido::cli
