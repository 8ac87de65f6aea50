#pragma once
// The host command load_text_vault: reads resources/texts.enc, authenticates
// and decrypts it (AES-256-GCM) and hands back its UTF-8 text. The file is
// nonce (12 bytes) ‖ ciphertext ‖ tag (16 bytes); nothing is kept between calls.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "result.hpp"

namespace hoshido::host {

inline constexpr std::string_view kTextVaultPath = "resources/texts.enc";

namespace vault_message {
inline constexpr std::string_view kNotLocated = "鑑定文データの場所を特定できませんでした: ";
inline constexpr std::string_view kNotRead = "鑑定文データを読み込めませんでした: ";
inline constexpr std::string_view kBadSize = "鑑定文データが破損しています（サイズ不正）";
inline constexpr std::string_view kBadKey = "鑑定文データ鍵の形式が不正です";
inline constexpr std::string_view kNotDecrypted = "鑑定文データの復号に失敗しました（ファイル破損の可能性）";
inline constexpr std::string_view kNotText = "鑑定文データの内容が不正です";
}  // namespace vault_message

using TextKey = std::array<std::uint8_t, 32>;

// 64 hexadecimal digits (either case), first digit of a pair high; nullopt otherwise.
std::optional<TextKey> parseTextKey(std::string_view hex);

bool isValidUtf8(std::string_view text);

// Reads and opens one vault file: every step after locating it.
Result openTextVault(const std::filesystem::path& file, std::string_view keyHex);

// The whole command: `resourceDir` is the located resource folder (a path
// string) or the reason it could not be located.
Result loadTextVault(const Result& resourceDir, std::string_view keyHex);

}  // namespace hoshido::host
