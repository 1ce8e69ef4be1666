/*
 * Checks the arguments of the save, open and message dialogs, starts the dialog and answers from
 * its completion callback. call_dialog_operation chooses the function by name; each one reads its
 * arguments through an ArgumentReader and tests failed() once before a dialog is shown. The
 * callbacks hold their own copy of the reply, since they may run after the call has returned.
 */
#include "host/bridge/facility_calls.hpp"
#include "host/core/arguments.hpp"

namespace ov {
namespace {

// An extension as the dialogs want it: "pdf", also when the page wrote "*.pdf" or ".pdf".
std::string bare_extension(std::string extension) {
    // The longer prefix is tested first, and only the leading part goes: "*.tar.gz" becomes
    // "tar.gz".
    if (extension.starts_with("*.")) return extension.substr(2);
    if (extension.starts_with(".")) return extension.substr(1);
    return extension;
}

// filters: [{name, extensions: [..]}], absent or null for none.
std::vector<FileFilter> read_filters(ArgumentReader& reader) {
    const Json& filters = reader.value("filters");
    std::vector<FileFilter> result;
    if (filters.is_null()) return result;
    if (!filters.is_array()) {
        reader.reject("filters", "invalid type: " + describe_json_value(filters) +
                                     ", expected a sequence of filters");
        return result;
    }
    for (const Json& filter : filters) {
        // is_object comes first because value() throws on other JSON types. A missing member reads
        // as null, so it fails the same test as one of the wrong type, and the subscripts below
        // can rely on both members being there.
        const bool well_formed = filter.is_object() && filter.value("name", Json()).is_string() &&
                                 filter.value("extensions", Json()).is_array();
        if (!well_formed) {
            reader.reject("filters", "a filter needs a name and a list of extensions");
            // Filters decoded before the bad one are dropped too; the caller learns of the failure
            // from the reader, not from the empty list.
            return {};
        }
        FileFilter decoded{filter["name"].get<std::string>(), {}};
        for (const Json& extension : filter["extensions"]) {
            if (!extension.is_string()) {
                reader.reject("filters", "invalid type: " + describe_json_value(extension) +
                                             ", expected an extension");
                return {};
            }
            decoded.extensions.push_back(bare_extension(extension.get<std::string>()));
        }
        result.push_back(std::move(decoded));
    }
    return result;
}

// title, defaultPath and filters, common to the save and open dialogs.
void read_file_dialog_options(ArgumentReader& reader, FileDialogOptions& options) {
    // Nothing is returned about failures here: they stay in the reader, so the caller has to test
    // failed() before using the options.
    options.title = reader.optional_string("title");
    options.default_path = reader.optional_string("defaultPath");
    options.filters = read_filters(reader);
}

void save(const Json& args, DialogFacility& dialogs, const Reply& reply) {
    ArgumentReader reader("dialog.save", args);
    SaveDialogOptions options;
    read_file_dialog_options(reader, options);
    if (reader.failed()) return reply(reader.error());
    // A dialog closed without a path answers null, which the page can tell from an error.
    dialogs.save(options, [reply](std::optional<std::string> path) {
        reply(Json(path ? Json(std::move(*path)) : Json(nullptr)));
    });
}

void open(const Json& args, DialogFacility& dialogs, const Reply& reply) {
    ArgumentReader reader("dialog.open", args);
    OpenDialogOptions options;
    read_file_dialog_options(reader, options);
    options.multiple = reader.boolean("multiple", false);
    options.directory = reader.boolean("directory", false);
    if (reader.failed()) return reply(reader.error());
    // `multiple` is captured by value because `options` is gone once this function returns. With
    // multiple set, one chosen file answers ["/a.md"]; without it, the bare string "/a.md". No
    // choice answers null in both cases.
    dialogs.open(options, [reply, multiple = options.multiple](std::vector<std::string> paths) {
        if (paths.empty()) return reply(Json(nullptr));
        if (multiple) return reply(Json(Json(std::move(paths))));
        reply(Json(std::move(paths.front())));
    });
}

void message(const Json& args, DialogFacility& dialogs, const Reply& reply) {
    ArgumentReader reader("dialog.message", args);
    MessageDialogOptions options;
    // The empty fallback only fills the field so that the remaining arguments can be read; the
    // failed() test below decides whether the dialog is shown.
    options.message = reader.string("message").value_or(std::string());
    options.title = reader.optional_string("title");
    options.kind = reader.optional_string("kind").value_or("info");
    // The kind is judged only when the reads before it succeeded, so an earlier failure is not
    // followed by a second one. A call without a kind passes as "info".
    if (!reader.failed() && options.kind != "info" && options.kind != "warning" &&
        options.kind != "error") {
        reader.reject("kind", "unknown kind \"" + options.kind +
                                  "\", expected \"info\", \"warning\" or \"error\"");
    }
    if (reader.failed()) return reply(reader.error());
    dialogs.message(options, [reply] { reply(Json(nullptr)); });
}

}  // namespace

void call_dialog_operation(std::string_view name, const Json& args, DialogFacility& dialogs,
                           const Reply& reply) {
    if (name == "save") {
        save(args, dialogs, reply);
    } else if (name == "open") {
        open(args, dialogs, reply);
    } else if (name == "message") {
        message(args, dialogs, reply);
    } else {
        reply(Error{ErrorKind::unsupported, "dialog." + std::string(name) + " is not supported"});
    }
}

}  // namespace ov
