/*
 * Serves the embedded front end to WebKit under the custom scheme. registerAssetScheme installs
 * serveAsset as the scheme's handler and marks the scheme secure and CORS-enabled. For each
 * request, serveAsset checks the origin, resolves the path through the embedded AssetTable and
 * answers with the decompressed body and its content type.
 */
#include "asset_scheme.hpp"

#include <string>

#include "asset_table.hpp"
#include "config.hpp"
#include "window.hpp"

namespace hoshido::host {

namespace {

// Answers with an empty body and a real status rather than a load error, so the page sees an
// ordinary HTTP response.
void finishEmpty(WebKitURISchemeRequest* request, int status, const char* reason) {
  GInputStream* stream = g_memory_input_stream_new();
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, 0);
  webkit_uri_scheme_response_set_status(response, status, reason);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

void serveAsset(WebKitURISchemeRequest* request, gpointer) {
  // Only hoshido://app/ is ours; any other host of the scheme serves nothing.
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  if (!uri || originOf(uri) != kOrigin) return finishEmpty(request, 404, "Not Found");
  const char* path = webkit_uri_scheme_request_get_path(request);
  // A null path becomes "", which serve resolves to the home page.
  const auto asset = AssetTable::embedded().serve(path ? path : "");
  // serve falls back to /index.html, so this is reached only when the home page itself is missing
  // or undecodable; it surfaces as a load error.
  if (!asset) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "asset table has no home page");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  // The body moves to the heap and the GBytes owns it: the free function deletes it when the last
  // reference goes, so the stream may outlive this call.
  auto* body = new std::string(std::move(asset->body));
  GBytes* bytes = g_bytes_new_with_free_func(body->data(), body->size(),
                                             [](gpointer p) { delete static_cast<std::string*>(p); }, body);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_status(response, 200, "OK");
  webkit_uri_scheme_response_set_content_type(response, asset->contentType.c_str());
  // fetch() sees only the HTTP headers; without Content-Type here streaming
  // WebAssembly compilation refuses the module.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", asset->contentType.c_str());
  soup_message_headers_append(headers, "Cache-Control", "no-cache");
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  // The response holds the stream, and the stream holds the bytes, so the local references are
  // released here.
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

}  // namespace

void registerAssetScheme(WebKitWebContext* context) {
  const std::string scheme(kScheme);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), serveAsset, nullptr, nullptr);
  // Secure (module scripts, WebAssembly, storage) but not "local": local
  // schemes break module scripts.
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  // Registered as secure and CORS-enabled only.
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace hoshido::host
