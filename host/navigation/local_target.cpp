/*
 * Turns a link's address or a list of dropped URIs into one action on a local path, and that
 * action into JSON. An address is trimmed, stripped of fragment and query, checked for scheme and
 * host, percent-decoded and made absolute, and only then looked up through the probe, whose answer
 * picks show, reveal or notice. A drop runs its file URIs through the same steps until one can be
 * shown. No state is kept between calls.
 */
#include "host/navigation/local_target.hpp"

#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <optional>

#include "host/core/ascii.hpp"
#include "host/core/json.hpp"
#include "host/url/percent.hpp"

namespace ov {
namespace {

// Longer addresses name no file the system could open; they are not worth decoding.
constexpr std::size_t kMaxHrefBytes = 16 * 1024;

constexpr std::array<std::string_view, 6> kMarkdownExtensions = {"md",  "markdown", "mdown",
                                                                 "mkd", "mkdn",     "mdwn"};

// Percent-decodes once. An escape of "/" or NUL would let an address name a path other
// than it shows (or none at all): nullopt. A "%" that starts no escape stays as written.
std::optional<std::string> decode_path(std::string_view text) {
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    std::string decoded = percent_decode_bytes(text);
    // Decoding never takes a written "/" away, so one more "/" came from an escape.
    if (std::count(decoded.begin(), decoded.end(), '/') != std::count(text.begin(), text.end(), '/') ||
        decoded.find('\0') != std::string::npos) {
        // "a%2Fb" has no slash as written but one once decoded, so it is refused; "a/b%20c" has
        // one both times and passes.
        return std::nullopt;
    }
    // Checked after decoding, because plain ASCII can stand for such bytes: "%FF" becomes a lone
    // 0xFF.
    if (!g_utf8_validate(decoded.data(), static_cast<gssize>(decoded.size()), nullptr)) {
        return std::nullopt;
    }
    return decoded;
}

// "file", "https", ... for an address that starts with a scheme; "" for a relative one.
std::string_view scheme_of(std::string_view href) {
    if (href.empty() || !g_ascii_isalpha(href[0])) return {};
    for (std::size_t i = 1; i < href.size(); ++i) {
        const char c = href[i];
        if (c == ':') return href.substr(0, i);
        // "docs/a:b.md" stops at the "/" and counts as relative, whereas "a:b.md" has the scheme
        // "a".
        if (!g_ascii_isalnum(c) && c != '+' && c != '-' && c != '.') return {};
    }
    return {};
}

std::string base_name(const std::string& path) {
    g_autofree char* name = g_path_get_basename(path.c_str());
    return name;
}

std::string folder_of(std::string_view document_path, const std::string& cwd) {
    const std::size_t slash = document_path.rfind('/');
    if (slash == std::string_view::npos) return cwd;
    if (slash == 0) return "/";
    return std::string(document_path.substr(0, slash));
}

LocalTarget notice(NoticeReason reason, std::string name) {
    LocalTarget target;
    target.action = TargetAction::notice;
    target.reason = reason;
    target.name = std::move(name);
    return target;
}

LocalTarget with_path(TargetAction action, std::string path) {
    LocalTarget target;
    target.action = action;
    target.path = std::move(path);
    return target;
}

// Visible text for a notice about an address that names no path: at most 80 bytes, cut
// at a character boundary.
std::string shown_address(std::string_view href) {
    std::string text(href.substr(0, 80));
    const char* end = nullptr;
    // Only `end` matters here: it stops at the first byte that is not valid UTF-8. With 79 ASCII
    // letters and then a two-byte "é", the 80 bytes hold half of that letter, `end` is at 79 and
    // the half is dropped.
    g_utf8_validate(text.data(), static_cast<gssize>(text.size()), &end);
    text.resize(static_cast<std::size_t>(end - text.data()));
    return text;
}

// What a link to the absolute `path` does.
LocalTarget link_to(const std::string& path, const FileProbe& probe) {
    const FileFacts facts = probe(path);
    const std::string name = base_name(path);
    switch (facts.kind) {
        case FileKind::missing:
            return notice(NoticeReason::missing, name);
        case FileKind::special:
            return notice(NoticeReason::refused, name);
        case FileKind::folder:
            return with_path(TargetAction::reveal, path);
        case FileKind::regular:
            break;
    }
    // Only regular files get here, so a folder named "x.md" has already been revealed. Readability
    // matters just for Markdown, since revealing a file does not open it.
    if (!has_markdown_extension(path)) return with_path(TargetAction::reveal, path);
    if (!facts.readable) return notice(NoticeReason::unreadable, name);
    return with_path(TargetAction::show, path);
}

}  // namespace

FileFacts probe_disk(const std::string& path) {
    struct stat info {};
    // Any failure counts as missing, including a dangling link or a parent folder that may not be
    // searched.
    if (::stat(path.c_str(), &info) != 0) return {FileKind::missing, false};
    const bool readable = ::access(path.c_str(), R_OK) == 0;
    if (S_ISREG(info.st_mode)) return {FileKind::regular, readable};
    if (S_ISDIR(info.st_mode)) return {FileKind::folder, readable};
    return {FileKind::special, readable};
}

bool has_markdown_extension(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    // A leading dot marks a hidden file, so ".md" has no extension; that of "a.md.gz" is "gz".
    if (dot == std::string_view::npos || dot == 0) return false;
    const std::string_view extension = name.substr(dot + 1);
    for (std::string_view known : kMarkdownExtensions) {
        if (equal_ignoring_case(extension, known)) return true;
    }
    return false;
}

LocalTarget decide_link_target(std::string_view document_path, std::string_view href,
                               const std::string& cwd, const FileProbe& probe) {
    // Browsers ignore spaces around an address; so does the link.
    while (!href.empty() && g_ascii_isspace(href.front())) href.remove_prefix(1);
    while (!href.empty() && g_ascii_isspace(href.back())) href.remove_suffix(1);
    if (href.size() > kMaxHrefBytes) return notice(NoticeReason::refused, shown_address(href));

    std::string_view address = href;
    std::string_view fragment;
    bool has_fragment = false;
    // The fragment is cut first, so a "?" after "#" stays part of it: "a.md?v=1#x?y" gives "a.md"
    // and "x?y". Both cuts come before decoding, which lets "a%23b.md" name the file "a#b.md".
    if (const std::size_t hash = address.find('#'); hash != std::string_view::npos) {
        fragment = address.substr(hash + 1);
        has_fragment = true;
        address = address.substr(0, hash);
    }
    address = address.substr(0, address.find('?'));

    const std::string_view scheme = scheme_of(address);
    if (!scheme.empty()) {
        if (!equal_ignoring_case(scheme, "file")) {
            return notice(NoticeReason::refused, shown_address(href));
        }
        address.remove_prefix(scheme.size() + 1);
        if (address.starts_with("//")) {
            address.remove_prefix(2);
            const std::size_t slash = address.find('/');
            const std::string_view host = address.substr(0, slash);
            if (!host.empty() && !equal_ignoring_case(host, "localhost")) {
                return notice(NoticeReason::refused, shown_address(href));
            }
            address = slash == std::string_view::npos ? "/" : address.substr(slash);
        }
        if (!address.starts_with('/')) return notice(NoticeReason::refused, shown_address(href));
    }

    std::optional<std::string> decoded = decode_path(address);
    if (!decoded) return notice(NoticeReason::refused, shown_address(href));

    // An empty address, as in "#top", means the document itself. From "/home/u/docs/a.md",
    // "../b.md" becomes "/home/u/docs/../b.md" and then "/home/u/b.md". The ".." is removed from
    // the text without following symbolic links, and `cwd` must be absolute for GLib to resolve
    // against it.
    std::string joined = decoded->empty()                ? std::string(document_path)
                         : decoded->starts_with('/')     ? *decoded
                                                         : folder_of(document_path, cwd) + "/" + *decoded;
    g_autofree char* absolute = g_canonicalize_filename(joined.c_str(), cwd.c_str());
    LocalTarget target = link_to(absolute, probe);
    // A fragment travels to the page as text: bytes that are not UTF-8 name no place.
    const bool readable_fragment =
        g_utf8_validate(fragment.data(), static_cast<gssize>(fragment.size()), nullptr);
    // The local flag says that a "#" was written, the target's that text follows it: "a.md#" is
    // shown with no place to go to. An unusable fragment does not keep the document from being
    // shown.
    if (target.action == TargetAction::show && has_fragment && readable_fragment) {
        target.fragment = std::string(fragment);
        target.has_fragment = !fragment.empty();
    }
    return target;
}

DropVerdict decide_drop(const std::vector<std::string>& uris, const FileProbe& probe) {
    std::optional<LocalTarget> first_other;
    for (const std::string& uri : uris) {
        // Skipped here, since decide_link_target would turn a web address into a refusal and the
        // drop would then give a notice. A file address is either absolute or refused, so the "/"
        // arguments below never shape the path.
        if (!equal_ignoring_case(scheme_of(uri), "file")) continue;
        LocalTarget target = decide_link_target("/", uri, "/", probe);
        if (target.action == TargetAction::show) return {true, std::move(target)};
        // The first notice is kept while the search for a document goes on: of existing files,
        // "a.png" and "b.md" show b.md, but "a.png" and "c.png" report a.png.
        if (first_other) continue;
        if (target.action == TargetAction::reveal) {
            target = notice(NoticeReason::not_markdown, base_name(target.path));
        }
        first_other = std::move(target);
    }
    if (first_other) return {true, std::move(*first_other)};
    return {};
}

Json target_json(const LocalTarget& target) {
    switch (target.action) {
        case TargetAction::show:
            return Json{{"action", "show"},
                        {"path", target.path},
                        {"fragment", target.has_fragment ? Json(target.fragment) : Json(nullptr)}};
        case TargetAction::reveal:
            return Json{{"action", "reveal"}, {"path", target.path}};
        case TargetAction::notice:
            break;
    }
    // Indexed by the value of NoticeReason, so the order must follow the enum and a new reason
    // needs its text here.
    static constexpr std::array<const char*, 4> kReasons = {"missing", "unreadable", "refused",
                                                            "not-markdown"};
    return Json{{"action", "notice"},
                {"reason", kReasons[static_cast<std::size_t>(target.reason)]},
                {"name", target.name}};
}

}  // namespace ov
