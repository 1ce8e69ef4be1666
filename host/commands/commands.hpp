#pragma once
// The commands the page calls by name. Each answers a JSON value or an error.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "host/core/answer.hpp"
#include "host/core/facilities.hpp"
#include "host/core/json.hpp"
#include "host/files/opened_file.hpp"

namespace ov {

// The launch document: the file the first command-line argument (after the program name)
// that names one names (host/files/launch_file.hpp); otherwise the path stored by the last
// open-document request, taken out of `opened`; otherwise null.
Json get_cli_file(std::span<const std::string> arguments, OpenedFile& opened);

// The file the first command-line argument that names one names: get_cli_file's answer
// unless an open-document request came first.
std::optional<std::string> launch_argument_file(std::span<const std::string> arguments);

// Documents above this size are refused when read: the page could not lay them out
// without stopping the window for long (about 1 s per MiB of text in the page's engine).
inline constexpr std::uint64_t kMaxDocumentBytes = 16 * 1024 * 1024;

// The whole file as one UTF-8 string (a byte-order mark kept, line ends untouched);
// refused above kMaxDocumentBytes.
Answer read_md_file(const std::string& path);

// Images above this size are not inlined: reading, sending and decoding tens of MiB as
// Base64 would stop the window for seconds. They stay on their local-file URL.
inline constexpr std::uint64_t kMaxInlineImageBytes = 8 * 1024 * 1024;

// The whole file in Base64 (RFC 4648 standard alphabet, "=" fill, no line breaks);
// refused above kMaxInlineImageBytes.
Answer read_file_base64(const std::string& path);

// Starts the system print dialog for the window's webview; null once it is started.
Answer print_page(ShellWindow& window);

// Writes the PDF of the page to `path` and replies when it is written (or failed).
void export_pdf(ShellWindow& window, const std::string& path, std::optional<pdf::Navigation> navigation,
                Reply reply);

// Where a link of the document at `from` with the address `href` leads
// (host/navigation/local_target.hpp): a Markdown document for the page to show, a notice for
// it to give, or a file or folder, which `reveal` shows in the file manager before the
// answer (its failure is the answer then). Reads nothing but the file system's facts about
// the target.
void follow_link(const std::string& from, const std::string& href, const Reveal& reveal, Reply reply);

}  // namespace ov
