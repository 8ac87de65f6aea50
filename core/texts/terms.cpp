#include "texts/terms.hpp"

#include <algorithm>

#include "texts/text_util.hpp"

namespace hoshido::texts {
namespace {

// The last stored value of a key; the page's override map holds one value per
// key, so a repeated key can only come from a hand-made list.
const std::string* overrideOf(std::string_view key, const LabelOverrides& overrides) {
  const std::string* found = nullptr;
  for (const auto& [k, v] : overrides) {
    if (k == key) found = &v;
  }
  return found;
}

}  // namespace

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
    if (name.empty() || def == defaults.end() || def->second.empty() || name == def->second) continue;
    const std::string& label = def->second;
    pairs.push_back({label, std::string(name)});
    if (key.starts_with("star:") && label.ends_with("星") && charCount(label) >= 3) {
      pairs.push_back({std::string(dropLastChar(label)), std::string(name)});
    }
  }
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

std::string termLabel(std::string_view key, const LabelOverrides& overrides) {
  if (const std::string* value = overrideOf(key, overrides)) {
    if (const std::string_view name = trimView(*value); !name.empty()) return std::string(name);
  }
  const DefaultLabels& defaults = defaultTermLabels();
  if (const auto it = defaults.find(key); it != defaults.end()) return it->second;
  return std::string(key);
}

std::string starLabel(std::string_view name, const LabelOverrides& overrides) {
  if (const std::string* value = overrideOf("star:" + std::string(name), overrides)) {
    if (const std::string_view label = trimView(*value); !label.empty()) return std::string(label);
  }
  return std::string(name);
}

}  // namespace hoshido::texts
