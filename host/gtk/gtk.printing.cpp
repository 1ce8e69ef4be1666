#include "host/gtk/gtk.printing.hpp"

#include <glib/gstdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "host/core/os_error.hpp"

namespace ov::gtk {
namespace {

// Page size and margins come from the page's print rules, so the job itself has none.
GObjectPtr<GtkPageSetup> zero_margin_a4() {
    GObjectPtr<GtkPageSetup> setup = adopt(gtk_page_setup_new());
    GtkPaperSize* a4 = gtk_paper_size_new(GTK_PAPER_NAME_A4);
    gtk_page_setup_set_paper_size(setup.get(), a4);
    gtk_paper_size_free(a4);
    for (auto set : {gtk_page_setup_set_top_margin, gtk_page_setup_set_bottom_margin,
                     gtk_page_setup_set_left_margin, gtk_page_setup_set_right_margin}) {
        set(setup.get(), 0.0, GTK_UNIT_MM);
    }
    return setup;
}

struct DialogJob {
    GObjectPtr<WebKitWebView> view;
    GObjectPtr<GtkWindow> parent;
    GtkPrintSettings* settings;  // the Printer's, which outlives every job
    GtkPageSetup* page_setup;
};

struct ExportJob {
    std::string path;
    std::string temp_path;
    std::function<void(Status)> done;
    bool failed = false;
    std::string error;
};

Error export_error(std::string text) {
    return Error{ErrorKind::io, std::move(text)};
}

}  // namespace

Printer::Printer() : settings_(adopt(gtk_print_settings_new())), page_setup_(zero_margin_a4()) {}

void Printer::start_print_dialog(WebKitWebView* view, GtkWindow* parent) {
    auto job = std::make_unique<DialogJob>(
        DialogJob{retain(view), retain(parent), settings_.get(), page_setup_.get()});
    g_idle_add_full(
        G_PRIORITY_DEFAULT_IDLE,
        +[](gpointer data) -> gboolean {
            auto* dialog_job = static_cast<DialogJob*>(data);
            GObjectPtr<WebKitPrintOperation> operation =
                adopt(webkit_print_operation_new(dialog_job->view.get()));
            webkit_print_operation_set_print_settings(operation.get(), dialog_job->settings);
            webkit_print_operation_set_page_setup(operation.get(), dialog_job->page_setup);
            const WebKitPrintOperationResponse response =
                webkit_print_operation_run_dialog(operation.get(), dialog_job->parent.get());
            if (response == WEBKIT_PRINT_OPERATION_RESPONSE_PRINT) {
                // Keep the user's choices (printer, copies, ...) for the next dialog.
                GtkPrintSettings* chosen =
                    webkit_print_operation_get_print_settings(operation.get());
                if (chosen && chosen != dialog_job->settings) {
                    gtk_print_settings_foreach(
                        chosen,
                        +[](const gchar* key, const gchar* value, gpointer target) {
                            gtk_print_settings_set(static_cast<GtkPrintSettings*>(target), key,
                                                   value);
                        },
                        dialog_job->settings);
                }
            }
            return G_SOURCE_REMOVE;
        },
        job.release(), delete_owned<DialogJob>);
}

void Printer::export_pdf(WebKitWebView* view, const std::string& path,
                         std::function<void(Status)> done) {
    // Print into a temporary file beside the target and rename it when the job has
    // finished, so a failed export never leaves a half-written PDF at `path`.
    GCharPtr folder(g_path_get_dirname(path.c_str()));
    std::string temp_template = std::string(folder.get()) + "/.ov-md-viewer-export-XXXXXX.pdf";
    const int fd = g_mkstemp(temp_template.data());
    if (fd < 0) {
        done(os_error(path, errno));
        return;
    }
    // A temporary file is private (0600); the exported document gets the usual permissions.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    close(fd);

    GError* raw = nullptr;
    GCharPtr uri(g_filename_to_uri(temp_template.c_str(), nullptr, &raw));
    GErrorPtr uri_error(raw);
    if (!uri) {
        g_unlink(temp_template.c_str());
        done(Error{ErrorKind::invalid_argument,
                   path + ": " + (uri_error ? uri_error->message : "invalid path")});
        return;
    }

    GObjectPtr<GtkPrintSettings> settings = adopt(gtk_print_settings_new());
    gtk_print_settings_set_printer(settings.get(), "Print to File");
    gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_URI, uri.get());

    WebKitPrintOperation* operation = webkit_print_operation_new(view);
    webkit_print_operation_set_print_settings(operation, settings.get());
    webkit_print_operation_set_page_setup(operation, page_setup_.get());

    auto* job = new ExportJob{path, temp_template, std::move(done), false, {}};
    g_object_set_data_full(
        G_OBJECT(operation), "ov-export-job", job,
        +[](gpointer data) { delete static_cast<ExportJob*>(data); });
    g_signal_connect(operation, "failed",
                     G_CALLBACK(+[](WebKitPrintOperation*, GError* error, gpointer data) {
                         auto* failed_job = static_cast<ExportJob*>(data);
                         failed_job->failed = true;
                         failed_job->error = error ? error->message : "printing failed";
                     }),
                     job);
    g_signal_connect(
        operation, "finished", G_CALLBACK(+[](WebKitPrintOperation* self, gpointer data) {
            auto* finished_job = static_cast<ExportJob*>(data);
            Status result;
            GStatBuf info;
            if (finished_job->failed) {
                result = export_error(finished_job->path + ": " + finished_job->error);
            } else if (g_stat(finished_job->temp_path.c_str(), &info) != 0 || info.st_size == 0) {
                result = export_error(finished_job->path + ": the PDF was not written");
            } else if (g_rename(finished_job->temp_path.c_str(), finished_job->path.c_str()) != 0) {
                result = os_error(finished_job->path, errno);
            }
            if (!result.ok()) g_unlink(finished_job->temp_path.c_str());
            auto report = std::move(finished_job->done);
            g_object_unref(self);  // the operation was kept alive for this signal
            report(std::move(result));
        }),
        job);
    webkit_print_operation_print(operation);
}

}  // namespace ov::gtk
