#pragma once
// Printing and PDF export of the webview's content through WebKit print operations.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>

#include "host/core/facilities.hpp"
#include "host/gtk/gtk.gobject_ptr.hpp"

namespace ov::gtk {

class Printer {
  public:
    Printer();

    // Opens the print dialog for `view`, attached to `parent`, from the next idle turn of
    // the event loop, so the caller can answer before the (modal) dialog runs.
    void start_print_dialog(WebKitWebView* view, GtkWindow* parent);

    // Writes the PDF of `view` to `path` on A4 without any dialog; `done` gets nothing on
    // success or the error text. The file appears only once it is complete.
    void export_pdf(WebKitWebView* view, const std::string& path, std::function<void(Status)> done);

  private:
    // Shared for the application's life, so the dialog remembers the user's choices.
    GObjectPtr<GtkPrintSettings> settings_;
    GObjectPtr<GtkPageSetup> page_setup_;
};

}  // namespace ov::gtk
