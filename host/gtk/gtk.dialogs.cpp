/*
 * Shows file choosers and message boxes without blocking: each request builds a dialog, shows it
 * and returns, and the answer reaches `done` later from the main loop. Saving and opening share
 * one path: create the chooser, add filters, propose a path, then let run_chooser keep it alive
 * until the response. A message box is a plain widget that its own handler destroys. Only `done`
 * is carried past the return; the options are read before it.
 */
#include "host/gtk/gtk.dialogs.hpp"

#include <memory>

#include "host/gtk/gtk.gobject_ptr.hpp"

namespace ov::gtk {
namespace {

// Extensions come without their dot: "pdf" gives the patterns "*.pdf" and "*.PDF", while a mixed
// spelling such as "notes.Pdf" matches neither. With no filters nothing is added and the chooser
// restricts nothing.
void add_filters(GtkFileChooser* chooser, const std::vector<FileFilter>& filters) {
    for (const FileFilter& wanted : filters) {
        GtkFileFilter* filter = gtk_file_filter_new();  // floating; the chooser takes it
        gtk_file_filter_set_name(filter, wanted.name.c_str());
        for (const std::string& extension : wanted.extensions) {
            // "*" stands for every file, whatever its name.
            if (extension == "*") {
                gtk_file_filter_add_pattern(filter, "*");
                continue;
            }
            gtk_file_filter_add_pattern(filter, ("*." + extension).c_str());
            // Patterns are case-sensitive; accept the upper-case spelling too.
            GCharPtr upper(g_ascii_strup(extension.c_str(), -1));
            gtk_file_filter_add_pattern(filter, (std::string("*.") + upper.get()).c_str());
        }
        gtk_file_chooser_add_filter(chooser, filter);
    }
}

// Splits the proposal into folder and name: with /home/me as working directory, "./notes.pdf"
// becomes folder /home/me and name notes.pdf. The last component is always taken as the name, so
// "/tmp/docs" starts in /tmp even if docs is a folder. Without `save` only the folder is used,
// since GTK takes a typed name only when saving.
void propose_path(GtkFileChooser* chooser, const std::optional<std::string>& path, bool save) {
    if (!path || path->empty()) return;
    // A relative proposal ("./notes.pdf") is meant against the working directory.
    GCharPtr absolute(g_canonicalize_filename(path->c_str(), nullptr));
    GCharPtr folder(g_path_get_dirname(absolute.get()));
    GCharPtr name(g_path_get_basename(absolute.get()));
    gtk_file_chooser_set_current_folder(chooser, folder.get());
    if (save) gtk_file_chooser_set_current_name(chooser, name.get());
}

// Runs a native chooser and hands its response to `finish`. The chooser's reference lives
// with the response handler until the response comes; dropping it there releases the dialog.
void run_chooser(GObjectPtr<GtkFileChooserNative> dialog,
                 std::function<void(GtkFileChooser*, bool accepted)> finish) {
    struct Chooser {
        GObjectPtr<GtkFileChooserNative> dialog;
        std::function<void(GtkFileChooser*, bool)> finish;
    };
    // Taken before the reference moves into the state below; the pointer stays valid because that
    // state then owns the dialog.
    GtkNativeDialog* native = GTK_NATIVE_DIALOG(dialog.get());
    auto state = std::make_unique<Chooser>(Chooser{std::move(dialog), std::move(finish)});
    g_signal_connect_data(native, "response",
                          G_CALLBACK(+[](GtkNativeDialog* self, gint response, gpointer data) {
                              auto* chooser = static_cast<Chooser*>(data);
                              // The dialog owns this handler's data and the data owns the dialog,
                              // a cycle that would keep both alive. Moving the reference into a
                              // local breaks it, yet holds the dialog until `finish` has read its
                              // selection.
                              const GObjectPtr<GtkFileChooserNative> kept =
                                  std::move(chooser->dialog);
                              if (!kept) return;  // answered already
                              // Any response other than accept, such as cancelling or closing,
                              // counts as not accepted.
                              chooser->finish(GTK_FILE_CHOOSER(self),
                                              response == GTK_RESPONSE_ACCEPT);
                          }),
                          state.release(), delete_owned_closure_data<Chooser>, GConnectFlags(0));
    gtk_native_dialog_set_modal(native, TRUE);
    gtk_native_dialog_show(native);
}

}  // namespace

void GtkDialogs::save(const SaveDialogOptions& options,
                      std::function<void(std::optional<std::string>)> done) {
    GObjectPtr<GtkFileChooserNative> dialog = adopt(
        gtk_file_chooser_native_new(options.title ? options.title->c_str() : nullptr, parent_(),
                                    GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr));
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog.get());
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    add_filters(chooser, options.filters);
    propose_path(chooser, options.default_path, true);
    run_chooser(std::move(dialog), [done = std::move(done)](GtkFileChooser* result, bool accepted) {
        // The path is also null when the chosen file has no local filename, so `done` gets nullopt
        // then as well as on cancel.
        GCharPtr path(accepted ? gtk_file_chooser_get_filename(result) : nullptr);
        done(path ? std::optional<std::string>(path.get()) : std::nullopt);
    });
}

void GtkDialogs::open(const OpenDialogOptions& options,
                      std::function<void(std::vector<std::string>)> done) {
    GObjectPtr<GtkFileChooserNative> dialog = adopt(gtk_file_chooser_native_new(
        options.title ? options.title->c_str() : nullptr, parent_(),
        options.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN,
        nullptr, nullptr));
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog.get());
    gtk_file_chooser_set_select_multiple(chooser, options.multiple);
    add_filters(chooser, options.filters);
    propose_path(chooser, options.default_path, false);
    run_chooser(std::move(dialog), [done = std::move(done)](GtkFileChooser* result, bool accepted) {
        std::vector<std::string> paths;
        if (accepted) {
            const GStringListPtr list(gtk_file_chooser_get_filenames(result));
            for (GSList* item = list.get(); item; item = item->next) {
                paths.emplace_back(static_cast<char*>(item->data));
            }
        }
        // A cancelled chooser answers with an empty list, so `done` runs either way.
        done(std::move(paths));
    });
}

void GtkDialogs::message(const MessageDialogOptions& options, std::function<void()> done) {
    GtkMessageType type = GTK_MESSAGE_INFO;
    // Any kind other than "warning" or "error" is shown as information.
    if (options.kind == "warning") type = GTK_MESSAGE_WARNING;
    if (options.kind == "error") type = GTK_MESSAGE_ERROR;
    // The message goes in as an argument to "%s", so a percent sign in it, as in "100% done", is
    // not read as a format directive.
    GtkWidget* dialog = gtk_message_dialog_new(parent_(), GTK_DIALOG_MODAL, type, GTK_BUTTONS_OK,
                                               "%s", options.message.c_str());
    if (options.title) gtk_window_set_title(GTK_WINDOW(dialog), options.title->c_str());
    using Done = std::function<void()>;
    auto state = std::make_unique<Done>(std::move(done));
    g_signal_connect_data(dialog, "response", G_CALLBACK(+[](GtkDialog* self, gint, gpointer data) {
                              (*static_cast<Done*>(data))();
                              // Must come after the call above, because `done` lives in the data
                              // that goes with the dialog.
                              gtk_widget_destroy(GTK_WIDGET(self));  // also frees `data`
                          }),
                          state.release(), delete_owned_closure_data<Done>, GConnectFlags(0));
    gtk_widget_show(dialog);
}

}  // namespace ov::gtk
