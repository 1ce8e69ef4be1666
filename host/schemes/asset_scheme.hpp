#pragma once
// Answers the local-file scheme: asset://localhost/<absolute path encoded as one segment>.
#include <optional>
#include <string_view>

#include "host/config/app_config.hpp"
#include "host/schemes/response.hpp"

namespace ov {

// url_path is the request URL's path, still percent-encoded ("/%2Ftmp%2Fa.png"); the file
// path is that without its first "/", decoded. range_header is the request's Range header.
//
//   403  a ".." component, or a path that is not absolute; permission denied
//   404  no such file (also: a name too long to exist, a NUL byte in the path)
//   500  any other failure: a folder, a special file, a symlink loop, a read error
//   200  the whole file; 206 the requested byte range(s), several as multipart/byteranges
//   416  every requested range starts past the end ("Content-Range: bytes */size")
//
// A malformed Range header is ignored. Every answer allows page_origin to read it.
Response answer_asset_request(std::string_view url_path,
                              std::optional<std::string_view> range_header,
                              std::string_view page_origin = kAppOrigin);

}  // namespace ov
