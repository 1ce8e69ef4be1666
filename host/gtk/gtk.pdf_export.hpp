#pragma once
// One PDF export of a webview, from start to answer.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <string>

#include "host/core/facilities.hpp"
#include "host/gtk/gtk.gobject_ptr.hpp"

namespace ov::gtk {

// Owns everything the export holds: the print operation and its signal connections, the
// temporary file the PDF is printed into, and the caller's `done`. It answers `done` exactly
// once on every path: finished (the file renamed into place), failed, the webview destroyed
// mid-export, or the job itself destroyed while it runs. Whatever way it ends, no temporary
// file is left behind.
class PdfExport {
  public:
    using Done = std::function<void(Status)>;

    // Starts printing `view` into a temporary file beside `path`. Answers null after calling
    // `done` with the error when the export cannot start.
    static std::unique_ptr<PdfExport> start(WebKitWebView* view, GtkPageSetup* page_setup,
                                            const std::string& path, Done done);
    ~PdfExport();
    PdfExport(const PdfExport&) = delete;
    PdfExport& operator=(const PdfExport&) = delete;

    // True until the job has answered.
    bool running() const { return static_cast<bool>(done_); }

  private:
    PdfExport(std::string path, std::string temp_path, Done done);
    void watch(WebKitWebView* view, GObjectPtr<WebKitPrintOperation> operation);
    void on_finished();
    // Stops watching, settles the files and answers `done`.
    void end(Status result);

    const std::string path_;
    const std::string temp_path_;
    Done done_;
    std::string failure_;  // the operation's "failed" text, reported when it finishes
    // Both stay until the job goes, the view last: WebKit may still finish the operation
    // after the job has answered, and the operation refers to its view.
    GObjectPtr<WebKitWebView> view_;
    GObjectPtr<WebKitPrintOperation> operation_;
};

}  // namespace ov::gtk
