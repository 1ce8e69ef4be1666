// The grant and the check made before a page call runs.
#include <gtest/gtest.h>

#include "host/permissions/check.hpp"
#include "host/permissions/grant.hpp"

namespace ov {
namespace {

constexpr const char* kMain = "main";
constexpr const char* kApp = "app://localhost";

// Splits failure in two, so the table can tell an operation that is known but refused from one
// that does not exist.
enum class Verdict { allowed, refused, not_found };

Verdict verdict_of(const Status& status) {
    if (status.ok()) return Verdict::allowed;
    // The error kind alone marks an unknown operation; every other kind of error counts as a
    // refusal.
    return status.error().kind == ErrorKind::unsupported ? Verdict::not_found : Verdict::refused;
}

std::string message_of(const Status& status) {
    // The error is read only when the status has failed; a success gives an empty message.
    return status.ok() ? std::string() : status.error().text;
}

struct CheckCase {
    std::string operation;
    std::string window;
    std::string origin;
    // Only the rows for opener.open_url pass arguments, since its verdict depends on the url
    // value.
    Json args;
    Verdict verdict;
};

// Gives the verdict as a word, so a failed comparison prints "refused" rather than the raw value
// of an enum class.
std::string show(Verdict verdict) {
    switch (verdict) {
        case Verdict::allowed:
            return "allowed";
        case Verdict::refused:
            return "refused";
        case Verdict::not_found:
            return "not found";
    }
    // Reached only for a value outside the enumerators. As the switch has no default, a compiler
    // that warns about unhandled enumerators will point here when one is added.
    return "?";
}

// Runs check_permission over a table in which neighbouring rows often differ in one thing only, so
// each condition shows by itself. The window and the origin must both match, and the origin as a
// whole: one that merely begins with kApp is refused. For opener.open_url the scheme may be in
// capitals, but a leading space, a single slash, a missing url or a number in its place leads to a
// refusal. The plain commands at the end pass without a grant, yet a foreign origin is still
// turned away.
TEST(PermissionCheck, AllowsTheGrantAndRefusesEverythingElse) {
    // An empty object stands for a call without arguments, so a row with it tests the operation,
    // window and origin alone, or an absent url.
    const Json none = Json::object();
    const CheckCase cases[] = {
        // one operation of each granted family
        {"event.listen", kMain, kApp, none, Verdict::allowed},
        {"event.emit_to", kMain, kApp, none, Verdict::allowed},
        {"window.set_title", kMain, kApp, none, Verdict::allowed},
        {"window.set_theme", kMain, kApp, none, Verdict::allowed},
        {"window.close", kMain, kApp, none, Verdict::allowed},
        {"window.is_maximized", kMain, kApp, none, Verdict::allowed},
        {"window.inner_size", kMain, kApp, none, Verdict::allowed},
        {"webview.webview_size", kMain, kApp, none, Verdict::allowed},
        {"app.version", kMain, kApp, none, Verdict::allowed},
        {"path.join", kMain, kApp, none, Verdict::allowed},
        {"image.from_bytes", kMain, kApp, none, Verdict::allowed},
        {"menu.append", kMain, kApp, none, Verdict::allowed},
        {"tray.set_icon", kMain, kApp, none, Verdict::allowed},
        {"resources.close", kMain, kApp, none, Verdict::allowed},
        {"dialog.save", kMain, kApp, none, Verdict::allowed},
        {"dialog.message", kMain, kApp, none, Verdict::allowed},
        {"dialog.open", kMain, kApp, none, Verdict::allowed},
        {"opener.reveal_item_in_dir", kMain, kApp, none, Verdict::allowed},
        {"store.load", kMain, kApp, none, Verdict::allowed},
        {"store.set", kMain, kApp, none, Verdict::allowed},
        // window changes beyond title, theme and close
        {"window.maximize", kMain, kApp, none, Verdict::refused},
        {"window.minimize", kMain, kApp, none, Verdict::refused},
        {"window.set_size", kMain, kApp, none, Verdict::refused},
        {"window.set_position", kMain, kApp, none, Verdict::refused},
        {"window.hide", kMain, kApp, none, Verdict::refused},
        {"window.set_fullscreen", kMain, kApp, none, Verdict::refused},
        {"window.set_decorations", kMain, kApp, none, Verdict::refused},
        {"window.start_dragging", kMain, kApp, none, Verdict::refused},
        {"window_state.save_window_state", kMain, kApp, none, Verdict::refused},
        {"window_state.restore_state", kMain, kApp, none, Verdict::refused},
        {"opener.open_path", kMain, kApp, none, Verdict::refused},
        // other windows and other content
        {"window.set_title", "other", kApp, none, Verdict::refused},
        {"store.get", kMain, "https://example.com", none, Verdict::refused},
        {"event.listen", kMain, "asset://localhost", none, Verdict::refused},
        {"window.close", kMain, "app://localhost.evil.com", none, Verdict::refused},
        {"window.close", kMain, "", none, Verdict::refused},
        // the link opener's address patterns
        {"opener.open_url", kMain, kApp, {{"url", "https://example.com/a"}}, Verdict::allowed},
        {"opener.open_url", kMain, kApp, {{"url", "HTTP://EXAMPLE.COM"}}, Verdict::allowed},
        {"opener.open_url", kMain, kApp, {{"url", "mailto:a@b.cz"}}, Verdict::allowed},
        {"opener.open_url", kMain, kApp, {{"url", "tel:+420123"}}, Verdict::allowed},
        {"opener.open_url", kMain, kApp, {{"url", "file:///etc/passwd"}}, Verdict::refused},
        {"opener.open_url", kMain, kApp, {{"url", "javascript:alert(1)"}}, Verdict::refused},
        {"opener.open_url", kMain, kApp, {{"url", " https://x"}}, Verdict::refused},
        {"opener.open_url", kMain, kApp, {{"url", "http:/x"}}, Verdict::refused},
        {"opener.open_url", kMain, kApp, none, Verdict::refused},
        {"opener.open_url", kMain, kApp, {{"url", 7}}, Verdict::refused},
        // unknown operations
        {"window.fly", kMain, kApp, none, Verdict::not_found},
        {"fs.read_file", kMain, kApp, none, Verdict::not_found},
        {"open_file", kMain, kApp, none, Verdict::not_found},
        {"", kMain, kApp, none, Verdict::not_found},
        // the commands need no grant, but serve only the application's own page
        {"read_md_file", kMain, kApp, none, Verdict::allowed},
        {"read_file_base64", kMain, kApp, none, Verdict::allowed},
        {"get_cli_file", kMain, kApp, none, Verdict::allowed},
        {"print_page", kMain, kApp, none, Verdict::allowed},
        {"export_pdf", kMain, kApp, none, Verdict::allowed},
        {"read_md_file", kMain, "https://example.com", none, Verdict::refused},
    };
    for (const CheckCase& c : cases) {
        // Adds the operation, window, origin and arguments to each failure reported in this turn
        // of the loop, which matters because many rows share the same operation.
        SCOPED_TRACE(c.operation + " from " + c.window + " " + c.origin + " " + c.args.dump());
        const Status verdict = check_permission(c.operation, c.window, c.origin, c.args);
        const std::string message = message_of(verdict);
        // Not an assertion, so a wrong verdict does not hide the message checks below or the
        // remaining rows.
        EXPECT_EQ(show(verdict_of(verdict)), show(c.verdict)) << message;
        // An allowed call has no error text, so there is nothing further to look at.
        if (c.verdict == Verdict::allowed) continue;
        // The message has to name the operation that was asked for, whether it was refused or
        // unknown.
        EXPECT_NE(message.find(c.operation), std::string::npos) << message;
        // The wording must follow the verdict: a refusal says "not allowed" and an unknown
        // operation says "not found".
        const char* says = c.verdict == Verdict::refused ? "not allowed" : "not found";
        EXPECT_NE(message.find(says), std::string::npos) << message;
    }
}

TEST(PermissionCheck, RefusalTextStartsWithTheOperation) {
    const std::string message =
        message_of(check_permission("window.maximize", kMain, kApp, Json::object()));
    // Searching backwards from position 0 can match only at the very start, so the result is 0 for
    // a message that begins this way and npos for any other.
    EXPECT_EQ(message.rfind("window.maximize not allowed", 0), 0u) << message;
}

// Compares each granted name with each name not granted in the same family. An operation in both
// lists would contradict itself. Names are not compared across families, and a repeat within one
// list does not fail the test.
TEST(Grant, NoOperationIsBothGrantedAndNotGranted) {
    for (const FamilyGrant& family : facility_grants()) {
        for (std::string_view granted : family.granted) {
            for (std::string_view refused : family.not_granted) {
                // The family name goes into the failure message, because the two equal operation
                // names alone would not say which grant to look in.
                EXPECT_NE(granted, refused) << family.family;
            }
        }
    }
}

}  // namespace
}  // namespace ov
