#pragma once
// Alerts as GitHub draws them: a block quote at the top level of the document whose first
// line is exactly "[!NOTE]", "[!TIP]", "[!IMPORTANT]", "[!WARNING]" or "[!CAUTION]" (any
// letter case, nothing else on that line) and that holds more than that line becomes a
// titled box of its kind. Anywhere else, or with anything more on the marker's line, the
// quote stays a quote.
#include <cmark-gfm.h>

#include <optional>
#include <string>
#include <string_view>

namespace ov {

enum class AlertKind { note, tip, important, warning, caution };

// The kind of the alert that the top-level block quote `quote` is, its marker line taken
// out of it; nullopt, the quote untouched, when it is no alert.
std::optional<AlertKind> take_alert_marker(cmark_node* quote);

// The box's start (its title, in the interface's language, with the kind's icon) and end;
// the quote's blocks go between them.
const std::string& alert_start(AlertKind kind);
inline constexpr std::string_view kAlertEnd = "</div>\n";

}  // namespace ov
