#pragma once
// Pieces of the readable output shared by the commands.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/calendar.hpp"
#include "engine/comparison.hpp"
#include "engine/fortune.hpp"
#include "engine/insen.hpp"
#include "engine/summer_time.hpp"

namespace hoshido::cli {

std::string stem(int kan);
std::string stems(const engine::StemList& list);
std::string pad2(int n);
// An instant as JST "YYYY-MM-DD HH:MM".
std::string jstText(std::int64_t ms);
// "[name ]1990年6月15日 12:00 女性"
std::string birthText(const engine::ChartInput& in);
// Interactions of a fortune row, e.g. "干合(年) 天剋地冲(日)".
std::string isohouText(const engine::InteractionList& isohou);
// "乙巳  主星 従星  [天中殺]  interactions"
std::string fortuneLine(const engine::FortuneRow& r);

// A chart digest in five indented lines: pillars and hidden stems, main
// stars, subordinate stars, patterns, luck periods.
std::string digestText(const engine::ChartDigest& d);
// The two candidates around a solar-term instant, what differs and the summary;
// when no clock time of the birth date lies on one side, the one chart and a line saying so.
std::string candidatesText(const engine::TermCandidates& c);
// "注意: 夏時刻…" for a birth time inside Japan's summer time.
std::string summerTimeText(const engine::SummerTimeNote& n);

}  // namespace hoshido::cli
