/*
 * Turns the user's label overrides into rename pairs and applies them to finished text; applyTerms
 * depends on the longest-first order termPairs produces.
 */
#include "texts/terms.hpp"

#include <algorithm>

#include "texts/text_util.hpp"

namespace hoshido::texts {
// Built once, on first call, from kTermDefinitions.
const DefaultLabels& defaultTermLabels() {
  static const DefaultLabels labels = [] {
    DefaultLabels m;
    for (const TermDefinition& d : kTermDefinitions) m.emplace(d.key, d.defaultLabel);
    return m;
  }();
  return labels;
}

TermPairs termPairs(const LabelOverrides& overrides, const DefaultLabels& defaults) {
  TermPairs pairs;
  for (const auto& [key, value] : overrides) {
    const std::string_view name = trimView(value);
    const auto def = defaults.find(key);
    // Blank names, unknown keys, empty defaults and names equal to the default add no pair.
    if (name.empty() || def == defaults.end() || def->second.empty() || name == def->second) continue;
    const std::string& label = def->second;
    pairs.push_back({label, std::string(name)});
    // A star rename also replaces the short form, so 禄存星 → X adds 禄存 → X. At least three
    // characters keeps the short form two characters or longer.
    if (key.starts_with("star:") && label.ends_with("星") && charCount(label) >= 3) {
      pairs.push_back({std::string(dropLastChar(label)), std::string(name)});
    }
  }
  // Longest `from` first, so 禄存星 is replaced before 禄存 can split it; the stable sort keeps stored
  // order among equal lengths.
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const TermPair& a, const TermPair& b) { return charCount(a.from) > charCount(b.from); });
  return pairs;
}

std::string applyTerms(std::string_view text, const TermPairs& pairs) {
  std::string out(text);
  for (const TermPair& p : pairs) out = replaceAll(out, p.from, p.to);
  return out;
}

std::vector<std::string> applyTermsToList(const std::vector<std::string>& list, const TermPairs& pairs) {
  std::vector<std::string> out;
  out.reserve(list.size());
  for (const std::string& item : list) out.push_back(applyTerms(item, pairs));
  return out;
}

}  // namespace hoshido::texts
