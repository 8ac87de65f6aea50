/*
 * Turns engine values into the readable Japanese lines the commands print. Small helpers (a stem's
 * glyph, two-digit padding, an instant as JST text) feed the larger builders for birth lines,
 * fortune rows, chart digests, solar-term candidates and summer-time notes. Each function takes
 * its values and returns a new string, keeping no state between calls.
 */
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

// Pads to at least two digits: 7 gives "07", while 123 stays "123".
std::string pad2(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

std::string momentText(const engine::CivilMoment& m) { return engine::isoDate(m.date) + " " + engine::clockText(m.time); }

std::string jstText(std::int64_t ms) { return momentText(engine::jstMoment(ms)); }

// Without a time the line says "時刻不明", and a gender other than "male" reads as female. A non-empty
// name goes in front, separated by a space.
std::string birthText(const engine::ChartInput& in) {
  std::string text = std::to_string(in.date.year) + "年" + std::to_string(in.date.month) + "月" +
                     std::to_string(in.date.day) + "日 " +
                     (in.time ? pad2(in.time->hour) + ":" + pad2(in.time->minute) : "時刻不明") + " " +
                     (in.gender == "male" ? "男性" : "女性");
  if (!in.name.empty()) text = in.name + " " + text;
  return text;
}

// kShort is indexed by the pillar's enum value, so only values 0 to 2 have a label. An interaction
// on the year and day pillars prints as its name followed by "(年・日)"; an empty list prints "—".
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
  // The eight spaces stand in for "天中殺  ", which also takes eight columns, so the interactions
  // line up in both cases.
  return engine::kanshiLabel(r.kanshi) + "  " + std::string(r.shusei) + " " + std::string(r.jusei) + "  " +
         (r.isTenchusatsu ? "天中殺  " : "        ") + isohouText(r.isohou);
}

std::string digestText(const engine::ChartDigest& d) {
  const auto& p = d.pillars;
  const auto& h = d.hiddenStems;
  const auto& s = d.yosen.stars;
  const auto& j = d.yosen.jusei;
  std::string patterns;
  for (std::string_view name : d.patterns) patterns += " " + std::string(name);
  return "  干支 " + engine::kanshiLabel(p.year) + " " + engine::kanshiLabel(p.month) + " " +
         engine::kanshiLabel(p.day) + "  蔵干 " + stem(h.year) + " " + stem(h.month) + " " + stem(h.day) + "\n" +
         "  十大主星: 頭 " + std::string(s.north) + " / 胸 " + std::string(s.center) + " / 腹 " +
         std::string(s.south) + " / 左手 " + std::string(s.east) + " / 右手 " + std::string(s.west) + "\n" +
         "  十二大従星: 初年期 " + std::string(j.early) + " / 中年期 " + std::string(j.middle) + " / 晩年期 " +
         std::string(j.late) + "\n" + "  格・局:" + (patterns.empty() ? " なし" : patterns) + "\n" + "  大運: " +
         std::string(engine::directionLabel(d.direction)) + "、立運 " + std::to_string(d.startAge) + "歳\n";
}

std::string candidatesText(const engine::TermCandidates& c) {
  std::string why = "出生時刻が未指定";
  // The sign of minutesFromTerm picks the word and its absolute value gives the number: -90 gives
  // "節入りの90分前".
  if (c.minutesFromTerm) {
    const std::int64_t minutes = *c.minutesFromTerm;
    why = "出生時刻は節入りの" + std::to_string(minutes < 0 ? -minutes : minutes) + "分" + (minutes < 0 ? "前" : "後");
  }
  std::string text = "節入り候補: " + std::string(c.termName) + " " + jstText(c.termAtMs) + "（" + why + "）\n";
  // A side is printed only when its candidate has a moment to adopt.
  const auto side = [&](const char* title, const engine::TermCandidate& candidate) {
    if (candidate.adopt) text += std::string("■ ") + title + "（時刻 " + momentText(*candidate.adopt) + "）\n" + digestText(candidate.digest);
  };
  side("節入り前に生まれた場合", c.before);
  side("節入り後に生まれた場合", c.after);
  // A term at the very start or end of the birth date leaves it one side only.
  if (!c.before.adopt) return text + "この日の時刻はすべて節入り後です。命式はひとつです\n";
  if (!c.after.adopt) return text + "この日の時刻はすべて節入り前です。命式はひとつです\n";
  return text + c.summary + "\n";
}

std::string summerTimeText(const engine::SummerTimeNote& n) {
  // The ambiguity sentence is added only when the time occurred twice as summer time ended.
  return "注意: 夏時刻（" + momentText(n.from) + "〜" + momentText(n.until) +
         "）の期間の時刻です。当時の時計は標準時より1時間進んでいたため、標準時では " + momentText(n.standard) +
         " です。" + (n.ambiguous ? "この時刻は夏時刻の終わりに2度あったため、標準時のままの可能性もあります。" : "") +
         "\n";
}

}  // namespace hoshido::cli
