#pragma once
// The content security policy of the page document. Scripts run only from the page's own
// files, so script elements and handler attributes in a document's raw HTML stay inert.
// Styles are unrestricted (the diagram library writes inline styles); images and fonts may
// come from the page, local files, data addresses and the web; the page may fetch local
// files. Plugins, frames, form submissions and <base> are refused.
#include <string_view>

namespace ov {

inline constexpr std::string_view kPageContentSecurityPolicy =
    "default-src 'self' asset: data:; "
    "script-src 'self'; "
    "style-src 'self' 'unsafe-inline' asset: data: http: https:; "
    "img-src 'self' asset: data: blob: http: https:; "
    "font-src 'self' asset: data: http: https:; "
    "connect-src 'self' asset:; "
    "object-src 'none'; "
    "frame-src 'none'; "
    "form-action 'none'; "
    "base-uri 'none'";

// Sent with every local-file answer: should a user's file be shown as a document (an HTML
// or SVG file in a frame), it runs no script and gets an opaque origin, so it cannot read
// other local files.
inline constexpr std::string_view kLocalFileContentSecurityPolicy =
    "sandbox; default-src 'none'; img-src asset: data:; style-src 'unsafe-inline'";

}  // namespace ov
