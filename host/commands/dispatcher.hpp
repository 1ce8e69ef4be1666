#pragma once
// Maps the command names (host/permissions/grant.hpp) to their implementations,
// decoding their arguments.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/answer.hpp"
#include "host/core/facilities.hpp"
#include "host/files/opened_file.hpp"

namespace ov {

// What the commands need from the host besides the page's arguments.
struct CommandContext {
    std::vector<std::string> arguments;  // command-line arguments after the program name
    OpenedFile& opened;
    ShellWindow& window;
    // Told the path of every document read_md_file has read, the document the page shows.
    std::function<void(const std::string& path)> document_read = {};
    // Shows a file in the file manager (a link's target that is no Markdown document).
    Reveal reveal = {};
    // Converts Markdown text to HTML parts off the main thread and replies with them
    // (host/markdown/conversion_service.hpp).
    std::function<void(std::string text, Reply reply)> convert = {};
};

// Runs the command `name` with the page's argument object and answers through `reply`.
// Returns false, without replying, when `name` is not a command. The four synchronous
// commands reply before this returns; export_pdf replies when the window has written the PDF,
// convert_markdown when the text is converted.
bool dispatch_command(std::string_view name, const Json& args, const CommandContext& context,
                      Reply reply);

}  // namespace ov
