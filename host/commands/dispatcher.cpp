/*
 * Compares the command name with a chain of literals, decodes the arguments that command needs and
 * calls its implementation. A missing or mistyped required argument is answered with the reader's
 * error, and the implementation does not run. follow_link, convert_markdown and export_pdf are
 * given the reply itself, moved, so nothing here may use it afterwards. A recognised name returns
 * true even when its answer is an error.
 */
#include "host/commands/dispatcher.hpp"

#include "host/commands/commands.hpp"
#include "host/core/arguments.hpp"

namespace ov {
namespace {

// Decodes the `path` argument of `command`, or replies with the argument error.
std::optional<std::string> path_argument(std::string_view command, const Json& args,
                                         const Reply& reply) {
    ArgumentReader reader(command, args);
    std::optional<std::string> path = reader.string("path");
    // An empty result means the reply has been used, so the caller must not answer again.
    if (!path) reply(reader.error());
    return path;
}

}  // namespace

bool dispatch_command(std::string_view name, const Json& args, const CommandContext& context,
                      Reply reply) {
    if (name == "get_cli_file") {
        reply(Json(get_cli_file(context.arguments, context.opened)));
    } else if (name == "read_md_file") {
        if (auto path = path_argument(name, args, reply)) {
            Answer text = read_md_file(*path);
            // Runs only after a successful read, and before the reply; the move below empties
            // `text`, so it must be tested first.
            if (text.ok() && context.document_read) context.document_read(*path);
            reply(std::move(text));
        }
    } else if (name == "read_file_base64") {
        if (auto path = path_argument(name, args, reply)) reply(read_file_base64(*path));
    } else if (name == "follow_link") {
        ArgumentReader reader(name, args);
        std::optional<std::string> from = reader.string("from");
        std::optional<std::string> href = reader.string("href");
        // One check covers both keys: the reader remembers a failure, so past this test both
        // optionals hold a value.
        if (reader.failed()) {
            reply(reader.error());
        } else {
            follow_link(*from, *href, context.reveal, std::move(reply));
        }
    } else if (name == "convert_markdown") {
        ArgumentReader reader(name, args);
        std::optional<std::string> text = reader.string("text");
        if (reader.failed()) {
            reply(reader.error());
        } else if (!context.convert) {
            reply(Error{ErrorKind::unsupported, "Převaděč markdownu není k dispozici."});
        } else {
            context.convert(std::move(*text), std::move(reply));
        }
    } else if (name == "print_page") {
        reply(print_page(context.window));
    } else if (name == "export_pdf") {
        if (auto path = path_argument(name, args, reply)) {
            // value() gives JSON null for an absent key, so leaving out `navigation` is no
            // argument error here.
            ArgumentReader reader(name, args);
            export_pdf(context.window, *path, pdf::navigation_from_json(reader.value("navigation")), std::move(reply));
        }
    } else {
        return false;
    }
    return true;
}

}  // namespace ov
