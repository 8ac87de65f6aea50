/*
 * Holds the path index of the embedded, brotli-compressed front end and turns request paths into
 * decompressed assets. serve normalises the path, tries up to four keys through find's linear
 * scan, checks that the entry lies inside the blob and decodes exactly the recorded size. The
 * content type comes from the key that matched, not from the path as requested.
 */
#include "asset_table.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <utility>

namespace hoshido::host {

namespace {

// Matching is by suffix and case-sensitive; "logo.PNG" falls through to application/octet-stream.
constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kContentTypes = {{
    {".html", "text/html; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".mjs", "text/javascript; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
    {".json", "application/json"},
    {".webmanifest", "application/manifest+json"},
    {".txt", "text/plain; charset=utf-8"},
    {".wasm", "application/wasm"},
    {".png", "image/png"},
    {".svg", "image/svg+xml"},
    {".ico", "image/x-icon"},
    {".woff2", "font/woff2"},
    {".woff", "font/woff"},
    {".ttf", "font/ttf"},
    {".otf", "font/otf"},
    {".map", "application/json"},
}};

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string contentTypeFor(std::string_view path) {
  for (const auto& [extension, type] : kContentTypes) {
    if (path.ends_with(extension)) return std::string(type);
  }
  return "application/octet-stream";
}

// Example: "%41b" gives "Ab", while "%zz" and a trailing "%4" are copied unchanged. A "+" is not
// turned into a space.
std::string percentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const int hi = hexValue(text[i + 1]);
      const int lo = hexValue(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

// The output buffer is exactly `size` bytes, so a stream that decodes to more or less than the
// recorded size fails.
std::optional<std::string> brotliDecode(std::string_view packed, std::size_t size) {
  std::string out(size, '\0');
  std::size_t decodedSize = size;
  const auto status = BrotliDecoderDecompress(packed.size(), reinterpret_cast<const std::uint8_t*>(packed.data()),
                                              &decodedSize, reinterpret_cast<std::uint8_t*>(out.data()));
  if (status != BROTLI_DECODER_RESULT_SUCCESS || decodedSize != size) return std::nullopt;
  return out;
}

AssetTable::AssetTable(std::span<const AssetEntry> entries, std::string_view blob)
    : entries_(entries), blob_(blob) {}

const AssetEntry* AssetTable::find(std::string_view path) const {
  const auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const AssetEntry& e) { return e.path == path; });
  return it == entries_.end() ? nullptr : &*it;
}

std::optional<ServedAsset> AssetTable::serve(std::string_view requestPath) const {
  // Example: "/about/" becomes "/about" and tries "/about", "/about.html", "/about/index.html" and
  // "/index.html" in that order; "/" becomes "" and then "/index.html".
  if (requestPath.ends_with('/')) requestPath.remove_suffix(1);
  std::string path = percentDecode(requestPath);
  if (path.empty()) path = "/index.html";
  if (path.front() != '/') path.insert(path.begin(), '/');

  for (const std::string& key : {path, path + ".html", path + "/index.html", std::string("/index.html")}) {
    const AssetEntry* entry = find(key);
    if (!entry) continue;
    // An entry pointing past the blob, or one that fails to decode, ends the search with nullopt
    // instead of trying the fallback keys.
    if (entry->offset + entry->packedSize > blob_.size()) return std::nullopt;
    auto body = brotliDecode(blob_.substr(entry->offset, entry->packedSize), entry->size);
    if (!body) return std::nullopt;
    return ServedAsset{key, contentTypeFor(key), std::move(*body)};
  }
  return std::nullopt;
}

}  // namespace hoshido::host
