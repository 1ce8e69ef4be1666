#include "host/gtk/gtk.pdf_export.hpp"

#include <glib/gstdio.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "host/core/os_error.hpp"

namespace ov::gtk {
namespace {

Error export_error(std::string text) {
    return Error{ErrorKind::io, std::move(text)};
}

struct TempFile {
    std::string path;  // set when created
    Error error;       // otherwise why not
};

// A temporary file beside `path`, created with the permissions of a new file (0666 less the
// umask, applied by the system), since it becomes the exported document.
TempFile make_temp_file(const std::string& path) {
    const GCharPtr folder(g_path_get_dirname(path.c_str()));
    std::string temp = std::string(folder.get()) + "/.ov-md-viewer-export-XXXXXX.pdf";
    const int fd = g_mkstemp_full(temp.data(), O_RDWR | O_CLOEXEC, 0666);
    if (fd < 0) return {{}, os_error(path, errno)};
    close(fd);
    return {std::move(temp), {}};
}

}  // namespace

PdfExport::PdfExport(std::string path, std::string temp_path, Done done)
    : path_(std::move(path)), temp_path_(std::move(temp_path)), done_(std::move(done)) {}

std::unique_ptr<PdfExport> PdfExport::start(WebKitWebView* view, GtkPageSetup* page_setup,
                                            const std::string& path, Done done) {
    // Print into a temporary file beside the target and rename it when the job has
    // finished, so a failed export never leaves a half-written PDF at `path`.
    TempFile temp = make_temp_file(path);
    if (temp.path.empty()) {
        done(std::move(temp.error));
        return nullptr;
    }
    // From here on the job owns the temporary file and answers `done`, whatever happens.
    std::unique_ptr<PdfExport> job(new PdfExport(path, std::move(temp.path), std::move(done)));

    GErrorPtr error;
    const GCharPtr uri(g_filename_to_uri(job->temp_path_.c_str(), nullptr, out(error)));
    if (!uri) {
        job->end(export_error(path + ": " + (error ? error->message : "invalid path")));
        return nullptr;
    }
    const GObjectPtr<GtkPrintSettings> settings = adopt(gtk_print_settings_new());
    gtk_print_settings_set_printer(settings.get(), "Print to File");
    gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_URI, uri.get());

    GObjectPtr<WebKitPrintOperation> operation = adopt(webkit_print_operation_new(view));
    webkit_print_operation_set_print_settings(operation.get(), settings.get());
    webkit_print_operation_set_page_setup(operation.get(), page_setup);
    job->watch(view, std::move(operation));
    webkit_print_operation_print(job->operation_.get());
    return job;
}

void PdfExport::watch(WebKitWebView* view, GObjectPtr<WebKitPrintOperation> operation) {
    view_ = retain(view);
    operation_ = std::move(operation);
    g_signal_connect(operation_.get(), "failed",
                     G_CALLBACK(+[](WebKitPrintOperation*, GError* error, PdfExport* self) {
                         self->failure_ = error ? error->message : "printing failed";
                     }),
                     this);
    g_signal_connect(operation_.get(), "finished",
                     G_CALLBACK(+[](WebKitPrintOperation*, PdfExport* self) {
                         self->on_finished();
                     }),
                     this);
    // A closed window takes its webview along; WebKit may never finish the operation then.
    g_signal_connect(view_.get(), "destroy", G_CALLBACK(+[](GtkWidget*, PdfExport* self) {
                         self->end(export_error(self->path_ + ": the window was closed during the export"));
                     }),
                     this);
}

void PdfExport::on_finished() {
    GStatBuf info;
    if (!failure_.empty()) {
        end(export_error(path_ + ": " + failure_));
    } else if (g_stat(temp_path_.c_str(), &info) != 0 || info.st_size == 0) {
        end(export_error(path_ + ": the PDF was not written"));
    } else if (g_rename(temp_path_.c_str(), path_.c_str()) != 0) {
        end(os_error(path_, errno));
    } else {
        end({});
    }
}

void PdfExport::end(Status result) {
    if (!done_) return;
    if (operation_) g_signal_handlers_disconnect_by_data(operation_.get(), this);
    if (view_) g_signal_handlers_disconnect_by_data(view_.get(), this);
    // Renamed into place on success; otherwise whatever was printed goes.
    if (!result.ok()) g_unlink(temp_path_.c_str());
    const Done done = std::move(done_);
    done_ = nullptr;
    done(std::move(result));
}

PdfExport::~PdfExport() {
    try {
        end(export_error(path_ + ": the export was stopped before the PDF was written"));
    } catch (...) {
        // Only an allocation can fail here; a dropped `done` still answers its caller.
    }
}

}  // namespace ov::gtk
