#pragma once
// Answers the application scheme from the embedded asset table.
#include <string_view>

#include "host/assets/asset_table.hpp"
#include "host/config/app_config.hpp"
#include "host/schemes/response.hpp"

namespace ov {

// url_path is the request URL's path, still percent-encoded ("/lib/katex/katex.min.js").
// Unknown paths fall back to path.html, path/index.html and finally the page document.
// An answer served as text/html carries the page's content security policy.
// With no asset at all, or one that does not decompress: 404, text/plain "not found".
Response answer_app_request(std::string_view url_path, const AssetTable& assets,
                            std::string_view page_origin = kAppOrigin);

}  // namespace ov
