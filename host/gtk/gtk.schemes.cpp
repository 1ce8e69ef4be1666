/*
 * Serves two custom URI schemes to the webview. Registration ties each scheme to a callback, which
 * takes the path (and, for local files, the Range header) out of the request and has the portable
 * code build a Response. Both callbacks end in finish, which turns that Response into WebKit's own
 * type and answers the request before returning.
 */
#include "host/gtk/gtk.schemes.hpp"

#include <libsoup/soup.h>

#include <memory>
#include <string>

#include "host/config/app_config.hpp"
#include "host/gtk/gtk.gobject_ptr.hpp"
#include "host/gtk/gtk.startup_trace.hpp"
#include "host/schemes/app_scheme.hpp"
#include "host/schemes/asset_scheme.hpp"

namespace ov::gtk {
namespace {

// Hands a portable response to the webview without copying its body.
void finish(WebKitURISchemeRequest* request, Response response) {
    // The body moves to the heap so that its address stays valid after this function returns. Size
    // and pointer are read before release(), because the order in which a call's arguments are
    // evaluated is not fixed.
    auto body = std::make_unique<std::string>(std::move(response.body));
    const gsize size = body->size();
    const void* data = body->data();
    const GBytesPtr bytes(
        g_bytes_new_with_free_func(data, size, delete_owned<std::string>, body.release()));
    // The stream holds its own reference to the bytes, so the body is freed when the last reader
    // lets go, not at the end of this scope.
    GObjectPtr<GInputStream> stream = adopt(g_memory_input_stream_new_from_bytes(bytes.get()));

    GObjectPtr<WebKitURISchemeResponse> answer =
        adopt(webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(size)));
    webkit_uri_scheme_response_set_status(answer.get(), static_cast<guint>(response.status),
                                          nullptr);
    SoupHeadersPtr headers(soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE));
    for (const auto& [name, value] : response.headers) {
        // Header names compare without regard to case. The type is set on the response and also
        // stays in the header list below.
        if (g_ascii_strcasecmp(name.c_str(), "Content-Type") == 0) {
            webkit_uri_scheme_response_set_content_type(answer.get(), value.c_str());
        }
        // Appending keeps repeated names as separate headers, where replacing would leave only the
        // last value.
        soup_message_headers_append(headers.get(), name.c_str(), value.c_str());
    }
    // The response takes the headers over.
    webkit_uri_scheme_response_set_http_headers(answer.get(), headers.release());
    webkit_uri_scheme_request_finish_with_response(request, answer.get());
}

void answer_app(WebKitURISchemeRequest* request, gpointer data) {
    const auto* assets = static_cast<const AssetTable*>(data);
    const char* path = webkit_uri_scheme_request_get_path(request);
    trace_startup("app-request", path);
    finish(request, answer_app_request(path ? path : "", *assets));
}

void answer_asset(WebKitURISchemeRequest* request, gpointer) {
    const char* path = webkit_uri_scheme_request_get_path(request);
    trace_startup("asset-request", path);
    SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
    // Without a Range header the answer gets nullopt, which stays distinct from a header that is
    // present but empty. The view borrows the request's own text, which lasts through the call.
    const char* range = headers ? soup_message_headers_get_one(headers, "Range") : nullptr;
    finish(request,
           answer_asset_request(path ? path : "",
                                range ? std::optional<std::string_view>(range) : std::nullopt));
}

}  // namespace

void register_schemes(WebKitWebContext* context, const AssetTable& assets) {
    const std::string app(kAppScheme);
    const std::string asset(kAssetScheme);
    // User data has to be a plain void pointer, hence the const_cast; answer_app casts it back to
    // const and only reads the table.
    webkit_web_context_register_uri_scheme(context, app.c_str(), answer_app,
                                           const_cast<AssetTable*>(&assets), nullptr);
    webkit_web_context_register_uri_scheme(context, asset.c_str(), answer_asset, nullptr, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    for (const std::string& scheme : {app, asset}) {
        webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
        webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
    }
}

}  // namespace ov::gtk
