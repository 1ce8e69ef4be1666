#include "host/gtk/gtk.printing.hpp"

#include <memory>
#include <string>

namespace ov::gtk {
namespace {

// The paper the print style is made for: A4 with 18 mm on every side. The engine ignores
// the page box rule, so the job's own page set-up is what puts the margins on paper; the
// page's pagination (where headings and blocks break) is reckoned for this same box.
constexpr double kPaperMarginMm = 18.0;

GObjectPtr<GtkPageSetup> a4_with_margins() {
    GObjectPtr<GtkPageSetup> setup = adopt(gtk_page_setup_new());
    const GtkPaperSizePtr a4(gtk_paper_size_new(GTK_PAPER_NAME_A4));
    gtk_page_setup_set_paper_size(setup.get(), a4.get());
    for (auto set : {gtk_page_setup_set_top_margin, gtk_page_setup_set_bottom_margin,
                     gtk_page_setup_set_left_margin, gtk_page_setup_set_right_margin}) {
        set(setup.get(), kPaperMarginMm, GTK_UNIT_MM);
    }
    return setup;
}

}  // namespace

// The print dialog and the printing the user starts from it. It runs from when it is
// scheduled until the dialog is dismissed, or, when the user prints, until WebKit has
// finished the job.
class Printer::DialogJob {
    enum class Stage { dialog, printing, over };

  public:
    DialogJob(WebKitWebView* view, GtkWindow* parent, GtkPrintSettings* settings,
              GtkPageSetup* page_setup)
        : view_(retain(view)), parent_(retain(parent)), settings_(settings), page_setup_(page_setup) {
        idle_ = g_idle_add(
            +[](gpointer self) -> gboolean {
                static_cast<DialogJob*>(self)->run_dialog();
                return G_SOURCE_REMOVE;
            },
            this);
    }
    ~DialogJob() {
        if (idle_) g_source_remove(idle_);
        if (operation_) g_signal_handlers_disconnect_by_data(operation_.get(), this);
        g_signal_handlers_disconnect_by_data(view_.get(), this);
    }
    DialogJob(const DialogJob&) = delete;
    DialogJob& operator=(const DialogJob&) = delete;

    // The error text for another print request while this job runs; null once it is over.
    const char* busy_text() const {
        switch (stage_) {
            case Stage::dialog:
                return "the print dialog is already open";
            case Stage::printing:
                return "printing is still running";
            case Stage::over:
                break;
        }
        return nullptr;
    }

  private:
    void run_dialog() {
        idle_ = 0;
        operation_ = adopt(webkit_print_operation_new(view_.get()));
        webkit_print_operation_set_print_settings(operation_.get(), settings_);
        webkit_print_operation_set_page_setup(operation_.get(), page_setup_);
        // The operation tells when the printing the user chose is over.
        g_signal_connect_swapped(operation_.get(), "finished",
                                 G_CALLBACK(+[](DialogJob* self) { self->stage_ = Stage::over; }),
                                 this);
        // A closed window takes its webview along, and the printing with it.
        g_signal_connect_swapped(view_.get(), "destroy",
                                 G_CALLBACK(+[](DialogJob* self) { self->stage_ = Stage::over; }),
                                 this);
        const WebKitPrintOperationResponse response =
            webkit_print_operation_run_dialog(operation_.get(), parent_.get());
        if (response != WEBKIT_PRINT_OPERATION_RESPONSE_PRINT) {
            stage_ = Stage::over;
            return;
        }
        if (stage_ == Stage::dialog) stage_ = Stage::printing;
        // Keep the user's choices (printer, copies, ...) for the next dialog.
        GtkPrintSettings* chosen = webkit_print_operation_get_print_settings(operation_.get());
        if (chosen && chosen != settings_) {
            gtk_print_settings_foreach(
                chosen,
                +[](const gchar* key, const gchar* value, gpointer target) {
                    gtk_print_settings_set(static_cast<GtkPrintSettings*>(target), key, value);
                },
                settings_);
        }
    }

    // Kept until the job goes, the view last: the operation refers to its view.
    GObjectPtr<WebKitWebView> view_;
    GObjectPtr<GtkWindow> parent_;
    GObjectPtr<WebKitPrintOperation> operation_;
    GtkPrintSettings* settings_;  // the Printer's, which outlives its jobs
    GtkPageSetup* page_setup_;    // the same
    guint idle_ = 0;
    Stage stage_ = Stage::dialog;
};

Printer::Printer() : settings_(adopt(gtk_print_settings_new())), page_setup_(a4_with_margins()) {}

Printer::~Printer() = default;

Status Printer::busy() const {
    if (const char* text = dialog_ ? dialog_->busy_text() : nullptr) return Error{ErrorKind::refused, text};
    if (export_ && export_->running()) return Error{ErrorKind::refused, "a PDF export is already running"};
    return {};
}

Status Printer::start_print_dialog(WebKitWebView* view, GtkWindow* parent) {
    if (Status free = busy(); !free.ok()) return free;
    dialog_ = std::make_unique<DialogJob>(view, parent, settings_.get(), page_setup_.get());
    return {};
}

void Printer::export_pdf(WebKitWebView* view, const std::string& path, std::optional<pdf::Navigation> navigation,
                         std::function<void(Status)> done) {
    if (Status free = busy(); !free.ok()) {
        done(std::move(free));
        return;
    }
    export_ = PdfExport::start(view, page_setup_.get(), path, std::move(navigation), std::move(done));
}

}  // namespace ov::gtk
