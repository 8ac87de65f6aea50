/*
 * Chooses compatibility texts for a relation mode. A non-normal mode first looks for the key in
 * its own table and otherwise falls back to the normal text. The plain descriptions resolve
 * catalogue passages with the user's overrides in the standard tone.
 */
#include "texts/aisho_texts.hpp"

#include "texts/catalogue.hpp"

namespace hoshido::texts {
namespace {

// Romance maps to slot 0 and every other mode to slot 1; callers use it only after ruling out the
// normal mode.
constexpr std::size_t modeIndex(RelationMode mode) { return mode == RelationMode::romance ? 0 : 1; }

}  // namespace

std::string relationshipTypeText(std::string_view type, RelationMode mode) {
  const TextTables& t = textTables();
  if (mode != RelationMode::normal) {
    // An entry found here wins even when it is empty, so an empty mode text hides the normal one.
    if (const std::string* text = t.aisho.uchuban[modeIndex(mode)].find(type)) return *text;
  }
  const std::string* normal = t.interpretation.aishoType.find(type);
  return normal == nullptr ? std::string{} : *normal;
}

Paragraphs dayStemText(std::string_view relation, RelationMode mode, const Paragraphs& defaultParagraphs) {
  if (mode != RelationMode::normal) {
    if (const Paragraphs* text = textTables().aisho.nikkan[modeIndex(mode)].find(relation)) return *text;
  }
  return defaultParagraphs;
}

Paragraphs interactionText(std::string_view name, RelationMode mode, const Paragraphs& defaultParagraphs) {
  if (mode != RelationMode::normal) {
    if (const Paragraphs* text = textTables().aisho.ihouho[modeIndex(mode)].find(name)) return *text;
  }
  return defaultParagraphs;
}

Paragraphs nikkanDescription(std::string_view relation, const TextOverrides& overrides) {
  return resolvePassage(passageId::nikkan(relation), overrides, Tone::standard);
}

Paragraphs ihouhoDescription(std::string_view name, const TextOverrides& overrides) {
  return resolvePassage(passageId::ihouho(name), overrides, Tone::standard);
}

engine::NikkanDescriber nikkanDescriber() {
  return [](std::string_view type, const TextOverrides& overrides) { return nikkanDescription(type, overrides); };
}

}  // namespace hoshido::texts
