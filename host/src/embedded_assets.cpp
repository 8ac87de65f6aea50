// The packed page, linked into the executable. The blob is pulled in with
// .incbin so that megabytes of fonts cost no compile time.
#include <cstddef>

#include "asset_table.hpp"

extern "C" const char hoshido_assets_blob[];
extern "C" const char hoshido_assets_blob_end[];

__asm__(
    ".section .rodata\n"
    ".global hoshido_assets_blob\n"
    ".global hoshido_assets_blob_end\n"
    ".balign 16\n"
    "hoshido_assets_blob:\n"
    ".incbin \"" HOSHIDO_ASSETS_BLOB "\"\n"
    "hoshido_assets_blob_end:\n"
    ".byte 0\n"
    ".previous\n");

namespace hoshido::host {

namespace {
constexpr AssetEntry kEntries[] = {
#include "assets_index.inc"
};
}  // namespace

const AssetTable& AssetTable::embedded() {
  static const AssetTable table(
      kEntries, std::string_view(hoshido_assets_blob,
                                 static_cast<std::size_t>(hoshido_assets_blob_end - hoshido_assets_blob)));
  return table;
}

}  // namespace hoshido::host
