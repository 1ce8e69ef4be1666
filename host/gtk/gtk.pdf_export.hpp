#pragma once
// One PDF export of a webview, from start to answer.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "host/core/facilities.hpp"
#include "host/gtk/gtk.gobject_ptr.hpp"
#include "host/pdf/navigation.hpp"

namespace ov::gtk {

// Owns everything the export holds: the print operation and its signal connections, the
// temporary files the PDF is printed and finished into, the thread that finishes it, and the
// caller's `done`. It answers `done` exactly once on every path: finished (the file renamed
// into place), failed, the webview destroyed mid-export, or the job itself destroyed while it
// runs. Whatever way it ends, no temporary file is left behind.
//
// Finishing (outline, links, title) runs on a thread of its own, since it reads every page;
// when it fails, the engine's PDF is what the user gets, and the console says why.
class PdfExport {
  public:
    using Done = std::function<void(Status)>;

    // Starts printing `view` into a temporary file beside `path`. Answers null after calling
    // `done` with the error when the export cannot start.
    static std::unique_ptr<PdfExport> start(WebKitWebView* view, GtkPageSetup* page_setup,
                                            const std::string& path,
                                            std::optional<pdf::Navigation> navigation, Done done);
    ~PdfExport();
    PdfExport(const PdfExport&) = delete;
    PdfExport& operator=(const PdfExport&) = delete;

    // True until the job has answered.
    bool running() const { return static_cast<bool>(done_); }

  private:
    PdfExport(std::string path, std::string temp_path, std::optional<pdf::Navigation> navigation, Done done);
    void watch(WebKitWebView* view, GObjectPtr<WebKitPrintOperation> operation);
    void on_finished();
    // Starts finishing the printed PDF on the finisher's thread; false when it cannot start.
    bool start_finishing();
    void on_finishing_done(Status finished);
    // Puts `from` at the target path.
    void settle(const std::string& from);
    // Stops watching, settles the files and answers `done`.
    void end(Status result);

    const std::string path_;
    std::string temp_path_;
    Done done_;
    std::string failure_;  // the operation's "failed" text, reported when it finishes
    std::optional<pdf::Navigation> navigation_;
    std::string finished_path_;  // the finished copy, while there is one
    std::jthread finisher_;
    // The finisher's answer reaches the job only while the job lives.
    std::shared_ptr<PdfExport*> self_ = std::make_shared<PdfExport*>(this);
    // Both stay until the job goes, the view last: WebKit may still finish the operation
    // after the job has answered, and the operation refers to its view.
    GObjectPtr<WebKitWebView> view_;
    GObjectPtr<WebKitPrintOperation> operation_;
};

}  // namespace ov::gtk
