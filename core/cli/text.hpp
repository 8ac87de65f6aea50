#pragma once
// Pieces of the readable output shared by the commands.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/calendar.hpp"
#include "engine/fortune.hpp"
#include "engine/insen.hpp"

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

}  // namespace hoshido::cli
