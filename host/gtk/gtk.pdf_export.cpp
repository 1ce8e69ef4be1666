#include "host/gtk/gtk.pdf_export.hpp"

#include <glib/gstdio.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "host/core/os_error.hpp"
#include "host/gtk/gtk.main_thread.hpp"
#include "host/pdf/pdf_finishing.hpp"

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

PdfExport::PdfExport(std::string path, std::string temp_path, std::optional<pdf::Navigation> navigation,
                     Done done)
    : path_(std::move(path)), temp_path_(std::move(temp_path)), done_(std::move(done)),
      navigation_(std::move(navigation)) {}

std::unique_ptr<PdfExport> PdfExport::start(WebKitWebView* view, GtkPageSetup* page_setup,
                                            const std::string& path,
                                            std::optional<pdf::Navigation> navigation, Done done) {
    // Print into a temporary file beside the target and rename it when the job has
    // finished, so a failed export never leaves a half-written PDF at `path`.
    TempFile temp = make_temp_file(path);
    if (temp.path.empty()) {
        done(std::move(temp.error));
        return nullptr;
    }
    // From here on the job owns the temporary file and answers `done`, whatever happens.
    std::unique_ptr<PdfExport> job(
        new PdfExport(path, std::move(temp.path), std::move(navigation), std::move(done)));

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
    } else if (!navigation_ || !start_finishing()) {
        settle(temp_path_);
    }
}

bool PdfExport::start_finishing() {
    TempFile finished = make_temp_file(path_);
    if (finished.path.empty()) {
        g_printerr("ov-md-viewer: the PDF was written without its outline and links: %s\n",
                   finished.error.text.c_str());
        return false;
    }
    finished_path_ = std::move(finished.path);
    finisher_ = std::jthread([source = temp_path_, target = finished_path_, navigation = std::move(*navigation_),
                              self = std::weak_ptr<PdfExport*>(self_)] {
        Status result = pdf::finish_pdf(source, target, navigation);
        post_to_main_thread([self, result = std::move(result)]() mutable {
            if (const std::shared_ptr<PdfExport*> job = self.lock()) (*job)->on_finishing_done(std::move(result));
        });
    });
    navigation_.reset();
    return true;
}

void PdfExport::on_finishing_done(Status finished) {
    if (!done_) return;
    if (finished.ok()) {
        settle(finished_path_);
        return;
    }
    g_printerr("ov-md-viewer: the PDF was written without its outline and links: %s\n",
               finished.error().text.c_str());
    settle(temp_path_);
}

void PdfExport::settle(const std::string& from) {
    if (g_rename(from.c_str(), path_.c_str()) != 0) {
        end(os_error(path_, errno));
        return;
    }
    // In place now: not a temporary file to remove.
    (from == temp_path_ ? temp_path_ : finished_path_).clear();
    end({});
}

void PdfExport::end(Status result) {
    if (!done_) return;
    if (operation_) g_signal_handlers_disconnect_by_data(operation_.get(), this);
    if (view_) g_signal_handlers_disconnect_by_data(view_.get(), this);
    // The finisher may still be writing its copy: it must be done before the copy goes.
    if (finisher_.joinable()) finisher_.join();
    // What was renamed into place stays; every other file the job made goes.
    for (const std::string* temporary : {&temp_path_, &finished_path_}) {
        if (!temporary->empty()) g_unlink(temporary->c_str());
    }
    const Done done = std::move(done_);
    done_ = nullptr;
    done(std::move(result));
}

PdfExport::~PdfExport() {
    self_.reset();
    try {
        end(export_error(path_ + ": the export was stopped before the PDF was written"));
    } catch (...) {
        // Only an allocation can fail here; a dropped `done` still answers its caller.
    }
}

}  // namespace ov::gtk
