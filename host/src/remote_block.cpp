/*
 * Adds a content filter that blocks every URL except the app's own origin and the data:, blob: and
 * about: kinds. blockRemoteContent starts an asynchronous save into the filter store and keeps a
 * reference to the manager with the callback in a heap Pending record. onSaved adds the filter or
 * collects the error, calls ready with an empty string or the message, then drops the references
 * and the record.
 */
#include "remote_block.hpp"

#include <cstring>

namespace hoshido::host {

namespace {

// Content-blocker rules: block everything, then let our own origin and the
// URL kinds that never leave the machine through.
constexpr const char* kRules = R"([
  {"trigger": {"url-filter": ".*"}, "action": {"type": "block"}},
  {"trigger": {"url-filter": "^hoshido://app/"}, "action": {"type": "ignore-previous-rules"}},
  {"trigger": {"url-filter": "^data:"}, "action": {"type": "ignore-previous-rules"}},
  {"trigger": {"url-filter": "^blob:"}, "action": {"type": "ignore-previous-rules"}},
  {"trigger": {"url-filter": "^about:"}, "action": {"type": "ignore-previous-rules"}}
])";

struct Pending {
  WebKitUserContentManager* content;
  std::function<void(const std::string&)> ready;
};

void onSaved(GObject* source, GAsyncResult* result, gpointer data) {
  auto* pending = static_cast<Pending*>(data);
  GError* error = nullptr;
  WebKitUserContentFilter* filter =
      webkit_user_content_filter_store_save_finish(WEBKIT_USER_CONTENT_FILTER_STORE(source), result, &error);
  std::string failure;
  if (filter) {
    webkit_user_content_manager_add_filter(pending->content, filter);
    webkit_user_content_filter_unref(filter);
  } else {
    failure = error ? error->message : "unknown error";
    g_clear_error(&error);
  }
  pending->ready(failure);
  g_object_unref(pending->content);
  delete pending;
  // The store created in blockRemoteContent is released only here, once the save has finished.
  g_object_unref(source);
}

}  // namespace

void blockRemoteContent(WebKitUserContentManager* content, const std::filesystem::path& storeDir,
                        std::function<void(const std::string&)> ready) {
  WebKitUserContentFilterStore* store = webkit_user_content_filter_store_new(storeDir.c_str());
  // The rules are a string literal, so the bytes can point at it without a copy.
  GBytes* rules = g_bytes_new_static(kRules, std::strlen(kRules));
  auto* pending = new Pending{WEBKIT_USER_CONTENT_MANAGER(g_object_ref(content)), std::move(ready)};
  webkit_user_content_filter_store_save(store, "hoshido-local-only", rules, nullptr, onSaved, pending);
  g_bytes_unref(rules);
}

}  // namespace hoshido::host
