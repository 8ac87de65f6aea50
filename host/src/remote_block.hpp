#pragma once
#include <webkit/webkit.h>

#include <filesystem>
#include <functional>
#include <string>

namespace hoshido::host {

// Installs a content rule in `content` that blocks every load except the
// app's own pages (and data:, blob:, about: URLs), so the page never loads
// remote content. The rule is compiled into `storeDir`; `ready` runs once it
// is in place with an empty text, or with the reason when the rule could not
// be compiled: the page must then not be loaded at all.
void blockRemoteContent(WebKitUserContentManager* content, const std::filesystem::path& storeDir,
                        std::function<void(const std::string& failure)> ready);

}  // namespace hoshido::host
