#pragma once
// Where a link of the shown document, or a dropped file, leads on the local disk, and what
// the viewer does with it. A Markdown document is shown in the window; any other local
// file or a folder is only revealed in the file manager, never opened with a program or
// run; a target that is missing, unreadable or no file at all (a device, a FIFO, a socket)
// leaves the shown document in place with a short notice. The file system is reached
// through a probe so that the rule is tested without a disk.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/json.hpp"

namespace ov {

enum class FileKind { missing, regular, folder, special };

struct FileFacts {
    FileKind kind = FileKind::missing;
    bool readable = false;  // the viewer may open it for reading
};

// What is at a path (symbolic links followed).
using FileProbe = std::function<FileFacts(const std::string& path)>;

// The real disk.
FileFacts probe_disk(const std::string& path);

// A Markdown document's name ends in .md, .markdown, .mdown, .mkd, .mkdn or .mdwn, in any
// letter case.
bool has_markdown_extension(std::string_view path);

enum class TargetAction { show, reveal, notice };

// Why a target is neither shown nor revealed.
enum class NoticeReason {
    missing,       // nothing at the path
    unreadable,    // a Markdown document the viewer may not read
    refused,       // not a file the viewer touches, or an address it does not follow
    not_markdown,  // dropped: a folder or a file that is no Markdown document
};

struct LocalTarget {
    TargetAction action = TargetAction::notice;
    std::string path;      // show, reveal: the absolute path
    std::string fragment;  // show: the text after "#" as written (percent codes kept)
    bool has_fragment = false;
    NoticeReason reason = NoticeReason::refused;  // notice
    std::string name;                             // notice: the name the user recognises
};

// The target of a link whose address `href` the document at `document_path` holds: a
// relative address (resolved against the document's folder, "./" and "../" followed) or
// an absolute path or a local "file:" URL, percent-decoded once, with an optional query
// (dropped) and fragment (kept for the page). An encoded "/" or NUL, text that is not
// UTF-8, a remote "file:" host or any other scheme is refused. `cwd` is the folder a
// document path without a folder lies in.
LocalTarget decide_link_target(std::string_view document_path, std::string_view href,
                               const std::string& cwd, const FileProbe& probe);

// What a drop of these URIs (a text/uri-list, in order) does: the first local Markdown
// document is shown; without one, the first local file or folder gets a notice; nothing
// local (web addresses, text) gives nullopt-like `notice` with an empty name, which the
// caller ignores.
struct DropVerdict {
    bool act = false;  // false: the drop changes nothing
    LocalTarget target;
};
DropVerdict decide_drop(const std::vector<std::string>& uris, const FileProbe& probe);

// The target as the page reads it: {"action": "show", "path", "fragment" (or null)},
// {"action": "reveal", "path"} or {"action": "notice", "reason", "name"}.
Json target_json(const LocalTarget& target);

}  // namespace ov
