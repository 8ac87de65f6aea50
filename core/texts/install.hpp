#pragma once
// Installation of the decrypted text bundle into the text tables: parse,
// check the outer shape, then merge the three parts and rebuild the catalogue.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace hoshido::texts {

using Json = nlohmann::ordered_json;

inline constexpr std::string_view kBundleFormatError = "鑑定文データの形式が不正です。再インストールをお試しください。";
// The load failure reads kBundleLoadErrorHead + cause + kBundleLoadErrorTail.
inline constexpr std::string_view kBundleLoadErrorHead = "鑑定文データの読み込みに失敗しました（";
inline constexpr std::string_view kBundleLoadErrorTail = "）";

struct InstallResult {
  bool ok = false;
  std::string error;  // the user's message when not ok
};

// Parses the bundle text (keeping its key order) and installs, in this order,
// the interpretation part, the catalogue, the fortune part and the aisho part.
// Never throws. A failure partway keeps what was merged before it; success
// sets the installed flag.
InstallResult installTextBundle(std::string_view bundleText);
// Whether a whole bundle has been installed since the tables were last reset.
bool textsInstalled();

// The part installers. Each merges its part into the tables it owns (later
// keys win, absent members leave their tables alone) and throws EngineError
// with the cause when the part is malformed.
void installInterpretationTexts(const Json& part);
void installFortuneTexts(const Json& part);
void installAishoModeTexts(const Json& part);

}  // namespace hoshido::texts
