#pragma once
// The front end compiled into the executable: every file brotli-compressed,
// decompressed when served.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace hoshido::host {

struct AssetEntry {
  std::string_view path;      // absolute, e.g. "/index.html"
  std::uint64_t offset;       // into the compressed blob
  std::uint64_t packedSize;
  std::uint64_t size;         // decompressed
};

struct ServedAsset {
  std::string path;           // the table key that answered
  std::string contentType;
  std::string body;           // decompressed
};

class AssetTable {
 public:
  AssetTable(std::span<const AssetEntry> entries, std::string_view blob);

  // The compiled-in table of this executable.
  static const AssetTable& embedded();

  const AssetEntry* find(std::string_view path) const;
  std::size_t size() const { return entries_.size(); }

  // Resolves a requested path: strip one trailing "/", percent-decode, empty
  // means index.html; then try path, path + ".html", path + "/index.html",
  // and finally "/index.html". Empty only if even the home page is missing or
  // cannot be decompressed.
  std::optional<ServedAsset> serve(std::string_view requestPath) const;

 private:
  std::span<const AssetEntry> entries_;
  std::string_view blob_;
};

std::string contentTypeFor(std::string_view path);
std::string percentDecode(std::string_view text);
// Decompresses brotli data of a known decompressed size; nullopt on corrupt input.
std::optional<std::string> brotliDecode(std::string_view packed, std::size_t size);

}  // namespace hoshido::host
