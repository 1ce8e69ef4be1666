// Rules the host shares with scripts it does not compile: the bridge script's copies of the
// external schemes and window operations, and the page's menu action table.
#include <glib.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <variant>

#include "host/core/window_operations.hpp"
#include "host/menu/menu_model.hpp"
#include "host/url/external_address.hpp"

namespace ov {
namespace {

// A file that cannot be opened gives an empty string rather than an error, so a wrong path shows
// up only later, as an empty set of names.
std::string source(const std::string& relative) {
    std::ifstream file(std::string(OV_SOURCE_DIR) + "/" + relative);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The text between `opening` and the next `closing` after it.
std::string block(const std::string& text, const std::string& opening, const std::string& closing) {
    // Only the first `opening` counts, and when it is missing the result is empty, the same as for
    // a block with nothing in it.
    const auto start = text.find(opening);
    if (start == std::string::npos) return {};
    const auto body = start + opening.size();
    // Without a `closing`, npos minus `body` is still at least as long as what is left, so substr
    // returns the rest of the text.
    return text.substr(body, text.find(closing, body) - body);
}

// The first group of every match of `pattern` in `text` (GLib's regular expressions:
// std::regex trips GCC 12's uninitialised-use warning under the sanitizers).
std::set<std::string> matches(const std::string& text, const std::string& pattern) {
    std::set<std::string> found;
    g_autoptr(GRegex) expression =
        g_regex_new(pattern.c_str(), G_REGEX_DEFAULT, G_REGEX_MATCH_DEFAULT, nullptr);
    // A pattern that does not compile gives null, which ends here as an empty set.
    if (!expression) return found;
    g_autoptr(GMatchInfo) match = nullptr;
    // The match info refers to the subject string without copying it, so `text` has to stay alive
    // and unchanged until the loop ends.
    g_regex_match(expression, text.c_str(), G_REGEX_MATCH_DEFAULT, &match);
    while (g_match_info_matches(match)) {
        g_autofree gchar* group = g_match_info_fetch(match, 1);
        found.insert(group ? group : "");
        g_match_info_next(match, nullptr);
    }
    return found;
}

// Puts an underscore before each ASCII capital and lowers it, so setTitle becomes set_title. A
// leading capital would give a leading underscore.
std::string snake_case(const std::string& name) {
    std::string snake;
    for (char c : name) {
        if (c >= 'A' && c <= 'Z') {
            snake += '_';
            snake += static_cast<char>(c - 'A' + 'a');
        } else {
            snake += c;
        }
    }
    return snake;
}

template <typename Names>
std::set<std::string> as_set(const Names& names) {
    return std::set<std::string>(names.begin(), names.end());
}

const std::string kBridgeScript = "host/bridge/bridge.js";

TEST(BridgeScriptContract, LinkClicksUseTheHostsExternalSchemes) {
    const std::string script = source(kBridgeScript);
    // The colon is matched but left out of the group, so an entry 'mailto:' counts as mailto, the
    // form compared with the host's names.
    const std::set<std::string> in_script =
        matches(block(script, "const externalSchemes = [", "]"), "'([a-z]+):'");
    std::set<std::string> in_host;
    for (const ExternalScheme& scheme : kExternalSchemes) in_host.insert(std::string(scheme.name));
    EXPECT_EQ(in_script, in_host);
}

TEST(BridgeScriptContract, WindowOperationsAreTheHosts) {
    const std::string script = source(kBridgeScript);
    std::set<std::string> queries;
    for (const std::string& name :
         matches(block(script, "const windowQueries = [", "]"), "'(\\w+)'")) {
        queries.insert(snake_case(name));
    }
    // An empty set is a subset of everything, so without this check a renamed list in the script
    // would pass unnoticed.
    ASSERT_FALSE(queries.empty());
    // The script may leave out a query the host has, but may not name one the host lacks.
    EXPECT_THAT(queries, ::testing::IsSubsetOf(as_set(kWindowQueries)));

    std::set<std::string> refused;
    for (const std::string& name :
         matches(block(script, "const refusedWindowChanges = {", "};"), "(\\w+): \\[")) {
        refused.insert(snake_case(name));
    }
    ASSERT_FALSE(refused.empty());
    EXPECT_THAT(refused, ::testing::IsSubsetOf(as_set(kWindowRefused)));

    // The pattern spells out the names itself, so a new entry in kWindowChanges has to be added
    // here as well as called in the script.
    EXPECT_EQ(matches(script, "call\\('window\\.(set_title|set_theme|close)'"),
              as_set(kWindowChanges));
}

TEST(MenuContract, EveryHostMenuItemHasAPageActionAndTheReverse) {
    std::set<std::string> host_ids;
    for (const Submenu& submenu : build_menu_model()) {
        for (const MenuEntry& entry : submenu.entries) {
            // Entries of the other kinds in the variant carry no id to compare and are passed
            // over.
            if (const auto* item = std::get_if<CustomItem>(&entry)) {
                host_ids.insert(std::string(item->id));
            }
        }
    }
    const std::string table =
        block(source("page/src/actions.js"), "export const menuActions = {", "};");
    // The quotes around a key are optional because JavaScript needs them only for names with a
    // hyphen: both 'zoom-in': 'zoomIn' and print: 'print' match.
    const std::set<std::string> page_ids = matches(table, "'?([a-z-]+)'?: '\\w+'");
    ASSERT_FALSE(page_ids.empty());
    EXPECT_EQ(host_ids, page_ids);
}

}  // namespace
}  // namespace ov
