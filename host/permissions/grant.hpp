#pragma once
// Every operation the page can name, and which of them the application grants to its own
// page. Fixed at build time; nothing is explicitly denied, an operation simply is or is not
// granted. The page calls the commands by their bare name ("read_md_file") and facility
// operations as "<family>.<operation>", for example "window.set_title".
#include <array>
#include <span>
#include <string_view>

namespace ov {

// The commands: no grant needed, but they serve only the application's own page.
inline constexpr std::array<std::string_view, 7> kCommandNames = {
    "get_cli_file", "read_md_file", "read_file_base64",      "print_page",
    "export_pdf",   "follow_link",  "convert_markdown"};

struct FamilyGrant {
    std::string_view family;
    std::span<const std::string_view> granted;
    std::span<const std::string_view> not_granted;
};

// Every family of facility operations, with the grant of the application's page.
std::span<const FamilyGrant> facility_grants();

enum class Grant { unknown, granted, not_granted };

// An operation name, classified once for the check and the routing. The views are the
// grant tables' own names (empty for an operation no table knows), so they outlive the
// name they were read from.
struct Operation {
    bool command = false;     // one of kCommandNames
    std::string_view family;  // of a facility operation: "window"
    std::string_view name;    // the command's name, or the operation's without its family
    Grant grant = Grant::unknown;
};

Operation classify_operation(std::string_view operation);

}  // namespace ov
