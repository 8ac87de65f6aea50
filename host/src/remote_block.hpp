#pragma once
#include <webkit/webkit.h>

#include <filesystem>
#include <functional>

namespace hoshido::host {

// Installs a content rule in `content` that blocks every load except the
// app's own pages (and data:, blob:, about: URLs), so the page never loads
// remote content. The rule is compiled into `storeDir`; `ready` runs once it
// is in place (or, should compiling fail, after a warning).
void blockRemoteContent(WebKitUserContentManager* content, const std::filesystem::path& storeDir,
                        std::function<void()> ready);

}  // namespace hoshido::host
