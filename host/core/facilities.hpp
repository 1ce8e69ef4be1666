#pragma once
// The platform interfaces the core expects of a shell, in one place: host/SHELL.md names the
// file of host/gtk/ that implements each today. Unit tests use fakes. Every call and every
// callback runs on the main thread.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/json.hpp"
#include "host/core/result.hpp"
#include "host/pdf/navigation.hpp"

namespace ov {

// The window that shows the page, with its webview.
class ShellWindow {
  public:
    virtual ~ShellWindow() = default;

    // The window's label in the configuration ("main").
    virtual std::string label() const = 0;

    // A read-only query of the window by operation name ("title", "theme", "inner_size",
    // "is_maximized", ...). Answers std::nullopt for a name the shell does not know.
    virtual std::optional<Json> query(std::string_view name) const = 0;

    virtual void set_title(const std::string& title) = 0;
    // "light", "dark", or std::nullopt to follow the system.
    virtual void set_theme(const std::optional<std::string>& theme) = 0;
    virtual void close() = 0;

    // Starts the system print dialog for the webview, attached to the window, and returns
    // at once (before the dialog closes). An error when the window cannot be reached.
    virtual Status print_page() = 0;

    // Writes the PDF of the webview's current content to `path` (A4) and calls `done` once
    // the file is complete, or with the error. With `navigation` the PDF gets an outline,
    // links and a title; should that fail, the plain PDF is written all the same.
    virtual void export_pdf(const std::string& path, std::optional<pdf::Navigation> navigation,
                            std::function<void(Status)> done) = 0;
};

struct FileFilter {
    std::string name;
    std::vector<std::string> extensions;  // without dots
};

// What every file dialog is given.
struct FileDialogOptions {
    std::optional<std::string> title;
    std::optional<std::string> default_path;
    std::vector<FileFilter> filters;
};

struct SaveDialogOptions : FileDialogOptions {};

struct OpenDialogOptions : FileDialogOptions {
    bool multiple = false;
    bool directory = false;
};

struct MessageDialogOptions {
    std::string message;
    std::optional<std::string> title;
    std::string kind = "info";  // "info", "warning" or "error"
};

// Native dialogs, modal for the window. Each callback runs once the dialog has closed.
class DialogFacility {
  public:
    virtual ~DialogFacility() = default;
    // The chosen path, or std::nullopt when the user cancelled.
    virtual void save(const SaveDialogOptions& options,
                      std::function<void(std::optional<std::string>)> done) = 0;
    // The chosen paths (empty when cancelled).
    virtual void open(const OpenDialogOptions& options,
                      std::function<void(std::vector<std::string>)> done) = 0;
    virtual void message(const MessageDialogOptions& options, std::function<void()> done) = 0;
};

// Hands addresses and files to the desktop.
class LinkOpener {
  public:
    virtual ~LinkOpener() = default;
    // Opens the address with the system's default handler.
    virtual Status open_url(const std::string& url) = 0;
    // Shows the file in the system's file manager, or failing that opens its folder; `done`
    // hears whether either worked (it may take the file manager seconds to start).
    virtual void reveal(const std::string& path, std::function<void(Status)> done) = 0;
};

// LinkOpener::reveal as a function, for a caller that needs nothing else of the opener.
using Reveal = std::function<void(const std::string& path, std::function<void(Status)> done)>;

// Delivers a host event to the page: the page's bridge calls every handler it registered
// for `event` with the parsed payload.
class EventDelivery {
  public:
    virtual ~EventDelivery() = default;
    virtual void deliver(const std::string& event, const std::string& payload_json) = 0;
};

// One-shot timers on the main loop (the settings stores' delayed writes, live reload).
class Timers {
  public:
    using Id = std::uint64_t;

    virtual ~Timers() = default;
    // Calls `fire` once, `delay` from now, unless cancelled first. Never returns 0.
    virtual Id start(std::chrono::milliseconds delay, std::function<void()> fire) = 0;
    // Forgets a timer that has not fired; an unknown or fired id is ignored.
    virtual void cancel(Id id) = 0;
};

// Watching one file on disk for changes (live reload).
enum class FileEvent {
    // The file's entry changed: written, created, deleted, or renamed to or from its name.
    changed,
    // The file's folder went away; the watch has ended.
    folder_gone,
};

class FileMonitor {
  public:
    virtual ~FileMonitor() = default;

    // Watches the file at `path` until `stop` or the next `watch`, also after it was
    // replaced by a rename over it, deleted or created anew: `report` gets every event.
    // False when the file's folder cannot be watched (nothing is reported then).
    virtual bool watch(const std::string& path, std::function<void(FileEvent)> report) = 0;
    virtual void stop() = 0;
};

// What the window state keeper needs of one window, all in physical pixels (a window 400
// logical pixels wide on a display scaled by 2 is 800 wide here). A query answers nothing
// and a change answers false when the shell could not do it; the keeper then stops.
// The shell clamps values its toolkit cannot take.
struct PixelSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const PixelSize&) const = default;
};

struct PixelPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const PixelPoint&) const = default;
};

struct MonitorArea {
    PixelPoint origin;
    PixelSize size;
};

class StateWindow {
  public:
    virtual ~StateWindow() = default;

    virtual std::string label() const = 0;
    virtual std::optional<PixelSize> inner_size() const = 0;
    virtual std::optional<PixelPoint> outer_position() const = 0;
    virtual std::optional<bool> is_maximized() const = 0;
    virtual std::optional<bool> is_minimized() const = 0;
    virtual std::optional<bool> is_fullscreen() const = 0;
    virtual std::optional<bool> is_decorated() const = 0;
    virtual std::optional<bool> is_resizable() const = 0;
    virtual std::optional<bool> is_visible() const = 0;
    // In the order the system lists them.
    virtual std::optional<std::vector<MonitorArea>> monitors() const = 0;

    virtual bool set_decorated(bool decorated) = 0;
    virtual bool set_outer_position(PixelPoint position) = 0;
    virtual bool set_inner_size(PixelSize size) = 0;
    virtual bool maximize() = 0;
    virtual bool set_fullscreen(bool fullscreen) = 0;
    virtual bool show() = 0;
    virtual bool focus() = 0;
};

}  // namespace ov
