#pragma once

#include <webkit/webkit.h>

namespace hoshido::host {

// Keys and pointer presses reach the page through separate queues of the web
// view, so on a busy page a click can overtake keys typed before it (the keys
// then land in the field clicked next) or the reverse. The view tells its
// page, ahead of each press, how many keys came before it; the page's script
// (input_order.js) keeps focus and keys in that order.
void keepInputOrder(WebKitWebView* view);

// The page's half, installed at document start.
extern "C" const char hoshido_input_order_js[];

}  // namespace hoshido::host
