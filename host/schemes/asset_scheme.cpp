/*
 * Serves a file from disk, whole or in byte ranges. answer_asset_request() decodes and checks the
 * path, opens the file once, and makes every later read through that one RegularFile. The content
 * type comes from the path and the leading bytes, and select_ranges() decides between a 200, 206
 * or 416 answer. A FileAnswer is created before the first check and handed along, so failures
 * carry the same origin and policy headers as successes.
 */
#include "host/schemes/asset_scheme.hpp"

#include <glib.h>

#include <algorithm>
#include <string>

#include "host/files/file_reader.hpp"
#include "host/schemes/byte_ranges.hpp"
#include "host/schemes/content_type.hpp"
#include "host/schemes/page_policy.hpp"
#include "host/url/percent.hpp"

namespace ov {

namespace {

// Compares whole components: "/a/../b" matches, "/a..b" does not. At the last component slash is
// npos and substr() takes all that remains.
bool has_parent_component(std::string_view path) {
    while (true) {
        const std::size_t slash = path.find('/');
        if (path.substr(0, slash) == "..") return true;
        if (slash == std::string_view::npos) return false;
        path.remove_prefix(slash + 1);
    }
}

int status_for_open_error(const Error& error) {
    switch (error.kind) {
        case ErrorKind::not_found:
            return 404;
        case ErrorKind::permission_denied:
            return 403;
        default:
            return 500;
    }
}

// Both positions are inclusive: the first 100 bytes of a 1000-byte file give "bytes 0-99/1000".
std::string content_range(const ByteRange& range, std::uint64_t size) {
    return "bytes " + std::to_string(range.first) + "-" + std::to_string(range.last) + "/" +
           std::to_string(size);
}

// Builds one response. failure() and file() move it out and can be called only on an rvalue, so an
// answer is finished once and not used afterwards.
class FileAnswer {
  public:
    explicit FileAnswer(std::string_view page_origin) {
        response_.add_header("Access-Control-Allow-Origin", std::string(page_origin));
        response_.add_header("Access-Control-Expose-Headers", "Content-Range, Accept-Ranges");
        response_.add_header("Content-Security-Policy",
                             std::string(kLocalFileContentSecurityPolicy));
        response_.add_header("X-Content-Type-Options", "nosniff");
    }

    Response failure(int status) && {
        response_.status = status;
        return std::move(response_);
    }

    Response file(int status, std::string_view type, std::string body) && {
        response_.status = status;
        response_.add_header("Content-Type", std::string(type));
        response_.add_header("Accept-Ranges", "bytes");
        response_.add_header("Cache-Control", "no-store");
        response_.body = std::move(body);
        return std::move(response_);
    }

    FileAnswer& header(std::string name, std::string value) {
        response_.add_header(std::move(name), std::move(value));
        return *this;
    }

  private:
    Response response_;
};

// Expects at least one range, which a partial selection guarantees. A single range becomes the
// plain body; several become parts of one multipart body, built in memory in the order asked for.
Response answer_ranges(FileAnswer answer, const RegularFile& file, std::string_view type,
                       const std::vector<ByteRange>& ranges) {
    const std::uint64_t size = file.size();
    if (ranges.size() == 1) {
        Result<std::string> part = file.read_at(ranges[0].first, ranges[0].length());
        // A short read, as when the file shrank after it was opened, must fail: the Content-Range
        // header would otherwise promise bytes the body lacks.
        if (!part.ok() || part.value().size() != ranges[0].length()) {
            return std::move(answer).failure(500);
        }
        answer.header("Content-Range", content_range(ranges[0], size));
        return std::move(answer).file(206, type, std::move(part).take_value());
    }

    g_autofree gchar* uuid = g_uuid_string_random();
    // The random part keeps the boundary from turning up in the file's own bytes, where it would
    // end a part too early. The string copies the uuid, which g_autofree releases on return.
    const std::string boundary = std::string("ov-") + uuid;
    std::string body;
    for (const ByteRange& range : ranges) {
        Result<std::string> part = file.read_at(range.first, range.length());
        if (!part.ok() || part.value().size() != range.length()) {
            return std::move(answer).failure(500);
        }
        body += "--" + boundary + "\r\n";
        body += "Content-Type: " + std::string(type) + "\r\n";
        body += "Content-Range: " + content_range(range, size) + "\r\n\r\n";
        body += part.value();
        // This line break belongs to the next boundary, not to the range's data.
        body += "\r\n";
    }
    body += "--" + boundary + "--\r\n";
    return std::move(answer).file(206, "multipart/byteranges; boundary=" + boundary,
                                  std::move(body));
}

}  // namespace

Response answer_asset_request(std::string_view url_path,
                              std::optional<std::string_view> range_header,
                              std::string_view page_origin) {
    FileAnswer answer(page_origin);
    // Only the separator slash is dropped. The file path's own leading slash arrives encoded and
    // appears through decoding, so the checks below must run on the decoded text.
    if (url_path.starts_with('/')) url_path.remove_prefix(1);
    const std::string path = percent_decode_lossy(url_path);

    if (has_parent_component(path)) return std::move(answer).failure(403);
    // Only absolute paths are in scope: a relative one would depend on the working folder.
    if (!path.starts_with('/')) return std::move(answer).failure(403);
    // A C path ends at its first NUL, so a longer name could otherwise open a different, shorter
    // one.
    if (path.find('\0') != std::string::npos) return std::move(answer).failure(404);

    // The one reader: what is checked is what is served.
    const Result<RegularFile> opened = RegularFile::open(path);
    if (!opened.ok()) return std::move(answer).failure(status_for_open_error(opened.error()));
    const RegularFile& file = opened.value();
    const std::uint64_t size = file.size();

    const Result<std::string> leading =
        file.read_at(0, std::min<std::uint64_t>(size, kSignatureLength));
    if (!leading.ok()) return std::move(answer).failure(500);
    const std::string_view type = content_type_for(path, leading.value());

    const RangeSelection selection = select_ranges(range_header, size);
    switch (selection.kind) {
        case RangeSelection::Kind::unsatisfiable:
            answer.header("Content-Range", "bytes */" + std::to_string(size));
            return std::move(answer).file(416, type, {});
        case RangeSelection::Kind::partial:
            return answer_ranges(std::move(answer), file, type, selection.ranges);
        case RangeSelection::Kind::whole:
            break;
    }
    Result<std::string> body = file.read_at(0, size);
    if (!body.ok()) return std::move(answer).failure(500);
    return std::move(answer).file(200, type, std::move(body).take_value());
}

}  // namespace ov
