#pragma once
#include <webkit/webkit.h>

namespace hoshido::host {

// Serves the compiled-in page under hoshido://app/ in `context`.
void registerAssetScheme(WebKitWebContext* context);

}  // namespace hoshido::host
