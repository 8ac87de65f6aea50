/*
 * Id-to-enum lookups for tones and relation modes, and the single function-local static set of
 * tables that installation fills and resetTextTables replaces with an empty one.
 */
#include "texts/tables.hpp"

namespace hoshido::texts {

std::optional<Tone> toneFromId(std::string_view id) {
  for (const ToneInfo& t : kTones) {
    if (t.id == id) return t.tone;
  }
  return std::nullopt;
}

RelationMode relationModeFromId(std::string_view id) {
  if (id == "romance") return RelationMode::romance;
  if (id == "friendship") return RelationMode::friendship;
  return RelationMode::normal;
}

TextTables& textTables() {
  static TextTables tables;
  return tables;
}

void resetTextTables() { textTables() = TextTables{}; }

}  // namespace hoshido::texts
