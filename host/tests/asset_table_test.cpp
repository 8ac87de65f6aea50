/*
 * Tests the asset table against a small blob packed like the real one: each file is
 * Brotli-compressed and appended, and its entry records path, offset, packed size and original
 * size. The cases cover which path a request resolves to, refusal of a damaged entry, content
 * types and percent decoding.
 */
#include <gtest/gtest.h>

#include <brotli/encode.h>

#include <string>
#include <vector>

#include "asset_table.hpp"

using namespace hoshido::host;

namespace {

std::string compress(const std::string& text) {
  // Sized for Brotli's worst case; size goes in as the capacity and comes back as the bytes
  // written, which resize keeps.
  std::string out(BrotliEncoderMaxCompressedSize(text.size()) + 16, '\0');
  std::size_t size = out.size();
  BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, text.size(),
                        reinterpret_cast<const std::uint8_t*>(text.data()), &size,
                        reinterpret_cast<std::uint8_t*>(out.data()));
  out.resize(size);
  return out;
}

// A small table built the way the packer builds the real one.
struct Fixture {
  std::string blob;
  std::vector<AssetEntry> entries;
  std::vector<std::string> paths;

  Fixture(std::initializer_list<std::pair<std::string, std::string>> files) {
    // Reserving keeps each string in paths at one address during the loop, which matters if an
    // entry refers to the path rather than copying it.
    paths.reserve(files.size());
    for (const auto& [path, text] : files) {
      const std::string packed = compress(text);
      paths.push_back(path);
      // The offset is the blob's length before appending, so entries lie end to end: packed sizes
      // 10 and 8 give offsets 0 and 10.
      entries.push_back({paths.back(), blob.size(), packed.size(), text.size()});
      blob += packed;
    }
  }
  AssetTable table() const { return AssetTable(entries, blob); }
};

}  // namespace

TEST(AssetTable, ResolvesRequestsInTheFixedOrder) {
  const Fixture f({{"/index.html", "home"}, {"/kantei.html", "kantei"}, {"/sw.js", "worker"},
                   {"/docs/index.html", "docs"}, {"/a b.txt", "space"}});
  const AssetTable table = f.table();
  struct Case { const char* request; const char* path; const char* body; const char* type; };
  for (const Case& c : {
           // Read together, these cases give the order: the exact path, then the path plus .html,
           // then the path plus /index.html, and anything unmatched falls back to /index.html.
           Case{"", "/index.html", "home", "text/html; charset=utf-8"},
           Case{"/", "/index.html", "home", "text/html; charset=utf-8"},
           Case{"/kantei", "/kantei.html", "kantei", "text/html; charset=utf-8"},
           Case{"/kantei/", "/kantei.html", "kantei", "text/html; charset=utf-8"},
           Case{"/sw.js", "/sw.js", "worker", "text/javascript; charset=utf-8"},
           Case{"/docs", "/docs/index.html", "docs", "text/html; charset=utf-8"},
           Case{"/a%20b.txt", "/a b.txt", "space", "text/plain; charset=utf-8"},
           Case{"/missing/page", "/index.html", "home", "text/html; charset=utf-8"},
       }) {
    const auto served = table.serve(c.request);
    ASSERT_TRUE(served) << c.request;
    EXPECT_EQ(served->path, c.path) << c.request;
    EXPECT_EQ(served->body, c.body) << c.request;
    EXPECT_EQ(served->contentType, c.type) << c.request;
  }
}

TEST(AssetTable, CorruptEntryIsNotServedAsGarbage) {
  Fixture f({{"/index.html", std::string(1000, 'x')}});
  // Flipping a middle byte and cutting the tail must make serve fail rather than return whatever
  // the decoder produced.
  f.blob[f.blob.size() / 2] ^= 0x5a;
  f.blob.resize(f.blob.size() - 3);
  EXPECT_FALSE(f.table().serve("/"));
}

TEST(AssetTable, ContentTypesAndPercentDecoding) {
  EXPECT_EQ(contentTypeFor("/assets/x.wasm"), "application/wasm");
  EXPECT_EQ(contentTypeFor("/manifest.webmanifest"), "application/manifest+json");
  EXPECT_EQ(contentTypeFor("/f/noto-sans-jp-0-400-normal.woff2"), "font/woff2");
  EXPECT_EQ(contentTypeFor("/unknown.bin"), "application/octet-stream");
  EXPECT_EQ(percentDecode("%E9%91%91%E5%AE%9A"), "鑑定");
  // A percent sign without two hex digits after it stays as written.
  EXPECT_EQ(percentDecode("100%"), "100%");
  EXPECT_EQ(percentDecode("%zz%4"), "%zz%4");
}
