#pragma once
// Printing and PDF export of the webview's content through WebKit print operations. One
// print operation runs at a time: a webview that prints twice at once takes the whole viewer
// down, so a second request while one runs is refused with an error text.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>

#include "host/core/facilities.hpp"
#include "host/gtk/gtk.gobject_ptr.hpp"
#include "host/gtk/gtk.pdf_export.hpp"

namespace ov::gtk {

class Printer {
  public:
    Printer();
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // Opens the print dialog for `view`, attached to `parent`, from the next idle turn of
    // the event loop, so the caller can answer before the (modal) dialog runs. An error text
    // while the dialog or a job is already running.
    Status start_print_dialog(WebKitWebView* view, GtkWindow* parent);

    // Writes the PDF of `view` to `path` on A4 without any dialog, finished with `navigation`
    // where given; `done` gets nothing on success or the error text. The file appears only
    // once it is complete.
    void export_pdf(WebKitWebView* view, const std::string& path, std::optional<pdf::Navigation> navigation,
                    std::function<void(Status)> done);

  private:
    class DialogJob;
    // The error text while a print operation runs.
    Status busy() const;

    // Shared for the application's life, so the dialog remembers the user's choices.
    GObjectPtr<GtkPrintSettings> settings_;
    GObjectPtr<GtkPageSetup> page_setup_;
    // The latest jobs; each stays until the next one of its kind replaces it.
    std::unique_ptr<DialogJob> dialog_;
    std::unique_ptr<PdfExport> export_;
};

}  // namespace ov::gtk
