#include "cli/text.hpp"

#include <cstdio>

#include "engine/cycle.hpp"
#include "engine/isouhou.hpp"

namespace hoshido::cli {

std::string stem(int kan) { return std::string(engine::stemGlyph(kan)); }

std::string stems(const engine::StemList& list) {
  std::string out;
  for (int kan : list) out += stem(kan);
  return out;
}

std::string pad2(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

std::string jstText(std::int64_t ms) {
  const engine::CivilDate d = engine::jstCivilDate(ms);
  const std::int64_t minutes = (ms - engine::jstDayStart(ms)) / 60'000;
  return std::to_string(d.year) + "-" + pad2(d.month) + "-" + pad2(d.day) + " " +
         pad2(static_cast<int>(minutes / 60)) + ":" + pad2(static_cast<int>(minutes % 60));
}

std::string birthText(const engine::ChartInput& in) {
  std::string text = std::to_string(in.date.year) + "年" + std::to_string(in.date.month) + "月" +
                     std::to_string(in.date.day) + "日 " +
                     (in.time ? pad2(in.time->hour) + ":" + pad2(in.time->minute) : "時刻不明") + " " +
                     (in.gender == "male" ? "男性" : "女性");
  if (!in.name.empty()) text = in.name + " " + text;
  return text;
}

std::string isohouText(const engine::InteractionList& isohou) {
  static const char* const kShort[] = {"年", "月", "日"};
  std::string out;
  for (const engine::Interaction& i : isohou) {
    if (!out.empty()) out += " ";
    out += std::string(i.name()) + "(";
    for (std::size_t p = 0; p < i.pillars.size(); ++p) {
      out += (p > 0 ? "・" : "") + std::string(kShort[static_cast<int>(i.pillars[p])]);
    }
    out += ")";
  }
  return out.empty() ? "—" : out;
}

std::string fortuneLine(const engine::FortuneRow& r) {
  return engine::kanshiLabel(r.kanshi) + "  " + std::string(r.shusei) + " " + std::string(r.jusei) + "  " +
         (r.isTenchusatsu ? "天中殺  " : "        ") + isohouText(r.isohou);
}

}  // namespace hoshido::cli
