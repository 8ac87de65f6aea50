#pragma once
// Compatibility texts: the overlap-type text, the day-stem relation text and
// the branch-interaction texts of two people, in the normal version or the
// romance / friendship version of the chosen report layout.
#include <string>
#include <string_view>

#include "engine/aisho.hpp"
#include "texts/tables.hpp"

namespace hoshido::texts {

// The mode version when the mode is not normal and has an entry for the type
// (even an empty one); otherwise the normal text, or "" when there is none.
std::string relationshipTypeText(std::string_view type, RelationMode mode);
// The mode version when the mode is not normal and has an entry; otherwise
// the default paragraphs (the day-stem `description` of the compatibility result).
Paragraphs dayStemText(std::string_view relation, RelationMode mode, const Paragraphs& defaultParagraphs);
Paragraphs interactionText(std::string_view name, RelationMode mode, const Paragraphs& defaultParagraphs);

// The day-stem `description` of a compatibility result: the passage
// "nikkan:" + relation with the user's dictionary and the standard tone.
Paragraphs nikkanDescription(std::string_view relation, const TextOverrides& overrides);
// The normal interaction text: the passage "ihouho:" + name, resolved the same way.
Paragraphs ihouhoDescription(std::string_view name, const TextOverrides& overrides);

// nikkanDescription as the describer the compatibility analysis takes.
engine::NikkanDescriber nikkanDescriber();

}  // namespace hoshido::texts
