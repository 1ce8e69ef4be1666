// The menu bar model and the forwarding of menu clicks.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "host/menu/menu_model.hpp"
#include "test_bridge_fakes.hpp"

namespace ov {
namespace {

// Walks the submenus in bar order and their entries from top to bottom, so the result lists the
// custom items as a reader meets them. Separators, standard items and the recent documents menu
// are passed over. The items are copied out because a caller may pass a temporary menu, which is
// gone once its statement ends.
std::vector<CustomItem> custom_items(const std::vector<Submenu>& menu) {
    std::vector<CustomItem> items;
    for (const Submenu& submenu : menu) {
        for (const MenuEntry& entry : submenu.entries) {
            if (const auto* item = std::get_if<CustomItem>(&entry)) items.push_back(*item);
        }
    }
    return items;
}

TEST(MenuModel, HasTheFiveSubmenusInOrder) {
    const std::vector<Submenu> menu = build_menu_model();
    // An assertion that ends the test, since the fixed indexes 0 to 4 below are read without a
    // bounds check.
    ASSERT_EQ(menu.size(), 5u);
    EXPECT_EQ(menu[0].title, "ov-md-viewer");
    EXPECT_EQ(menu[1].title, "_Soubor");
    EXPECT_EQ(menu[2].title, "Úp_ravy");
    EXPECT_EQ(menu[3].title, "_Zobrazení");
    EXPECT_EQ(menu[4].title, "_Přejít");
    // Open… first, then the recent documents.
    ASSERT_GE(menu[1].entries.size(), 2u);
    // std::get throws when the entry is of another kind, so this line checks the kind of the entry
    // as well as its identifier.
    EXPECT_EQ(std::get<CustomItem>(menu[1].entries[0]).id, "open");
    EXPECT_EQ(std::get<RecentDocumentsMenu>(menu[1].entries[1]).title, "Otevřít _nedávné");

    const std::vector<MenuEntry> application = {StandardItem::about, Separator{},
                                                StandardItem::quit};
    ASSERT_EQ(menu[0].entries.size(), application.size());
    for (std::size_t i = 0; i < application.size(); ++i) {
        // The index tells which kind of entry the variant holds. That is all there is to compare
        // for a separator; a standard item is then also compared by value.
        EXPECT_EQ(menu[0].entries[i].index(), application[i].index());
        if (const auto* standard = std::get_if<StandardItem>(&application[i])) {
            EXPECT_EQ(std::get<StandardItem>(menu[0].entries[i]), *standard);
        }
    }

    const std::vector<StandardItem> editing = {StandardItem::undo,  StandardItem::redo,
                                               StandardItem::cut,   StandardItem::copy,
                                               StandardItem::paste, StandardItem::select_all};
    // Collects only the standard items, so the test fixes their order among themselves and ignores
    // any separators or custom items around them.
    std::vector<StandardItem> found;
    for (const MenuEntry& entry : menu[2].entries) {
        if (const auto* standard = std::get_if<StandardItem>(&entry)) found.push_back(*standard);
    }
    EXPECT_EQ(found, editing);
}

TEST(MenuModel, CustomItemsCarryTheirIdentifiersInOrderAndTheirShortcutsApart) {
    const std::vector<CustomItem> items = custom_items(build_menu_model());
    std::vector<std::string_view> ids;
    // The collected views may point into the strings of items, so items has to stay alive and
    // unchanged until the comparison is done.
    for (const CustomItem& item : items) ids.push_back(item.id);
    EXPECT_EQ(ids, (std::vector<std::string_view>{"open", "reload", "print", "export-pdf", "search-open",
                                                  "search-next", "search-prev", "toggle-dark", "toggle-toc",
                                                  "zoom-in", "zoom-out", "zoom-reset", "go-back", "go-forward"}));
    for (const CustomItem& item : items) {
        // The shortcut is drawn by the platform: the label holds no hint of its own.
        EXPECT_FALSE(item.shortcut.empty()) << item.id;
        // A plain, case-sensitive substring search. The three escapes are the em space, the
        // Command sign and the Shift arrow.
        for (std::string_view hint : {"\u2003", "\u2318", "\u21E7", "Ctrl", "Alt+", "F5", "F3"}) {
            EXPECT_EQ(item.label.find(hint), std::string_view::npos) << item.id << " holds " << hint;
        }
    }
}

// The letter after "_" in a label, lower-cased as GTK matches it (ASCII and Czech letters).
std::string mnemonic_of(std::string_view label) {
    // Only the first underscore counts: "Úp_ravy" gives "r" and "_Soubor" gives "s".
    const std::size_t at = label.find('_');
    // An empty result means that the label has no keyboard letter. An underscore at the very end
    // counts as none, because there is no character after it to read.
    if (at == std::string_view::npos || at + 1 >= label.size()) return {};
    // Unsigned, because a plain char can be negative for bytes above 0x7F; that would upset the
    // range tests below and is not a valid argument for std::tolower.
    const unsigned char first = static_cast<unsigned char>(label[at + 1]);
    // The first byte of a UTF-8 character tells its length. Czech letters with diacritics take two
    // bytes, so taking a single byte would cut them in half.
    const std::size_t length = first < 0x80 ? 1 : first < 0xE0 ? 2 : 3;
    std::string letter(label.substr(at + 1, length));
    if (length == 1) letter[0] = static_cast<char>(std::tolower(first));
    return letter;
}

TEST(MenuModel, EveryMenuAndItemHasItsOwnKeyboardLetter) {
    const std::vector<Submenu> menu = build_menu_model();
    std::set<std::string> titles;
    // Starts at 1 because the title of the first submenu, "ov-md-viewer", has no underscore and
    // would fail the check for a letter.
    for (std::size_t i = 1; i < menu.size(); ++i) {
        const std::string letter = mnemonic_of(menu[i].title);
        EXPECT_FALSE(letter.empty()) << menu[i].title;
        // The second member of the insert result is false when the letter was already in the set,
        // which is how a repeat shows.
        EXPECT_TRUE(titles.insert(letter).second) << menu[i].title << " repeats " << letter;
    }
    for (const Submenu& submenu : menu) {
        // A new set for each submenu: the same letter may serve in two submenus, but not twice in
        // one.
        std::set<std::string> letters;
        for (const MenuEntry& entry : submenu.entries) {
            std::string_view label;
            if (const auto* item = std::get_if<CustomItem>(&entry)) label = item->label;
            if (const auto* recent = std::get_if<RecentDocumentsMenu>(&entry)) label = recent->title;
            // Separators and standard items leave the label empty and carry no letter to check
            // here.
            if (label.empty()) continue;
            const std::string letter = mnemonic_of(label);
            EXPECT_FALSE(letter.empty()) << label;
            EXPECT_TRUE(letters.insert(letter).second) << label << " repeats " << letter << " in " << submenu.title;
        }
    }
}

TEST(MenuModel, SeparatorsStandWhereTheBarHasThem) {
    const std::vector<Submenu> menu = build_menu_model();
    // Returns the positions of the separators within one submenu. Comparing the whole list also
    // catches an extra separator, not just a moved one.
    auto separators = [](const Submenu& submenu) {
        std::vector<std::size_t> at;
        for (std::size_t i = 0; i < submenu.entries.size(); ++i) {
            if (std::holds_alternative<Separator>(submenu.entries[i])) at.push_back(i);
        }
        return at;
    };
    EXPECT_EQ(separators(menu[1]), (std::vector<std::size_t>{2, 4}));
    // Two entries stand before the first separator and four between the two, which is room for
    // undo and redo, then cut, copy, paste and select all.
    EXPECT_EQ(separators(menu[2]), (std::vector<std::size_t>{2, 7}));
    EXPECT_EQ(separators(menu[3]), std::vector<std::size_t>{2});
}

TEST(MenuForwarding, SendsTheIdentifierAsMenuActionToListeners) {
    // Declared before the hub that is built on it, so it is destroyed after the hub.
    test::RecordingDelivery delivery;
    EventHub events(delivery);
    forward_menu_event(events, "print");  // nobody listens yet: dropped
    events.listen("menu-action", 1);
    forward_menu_event(events, "zoom-out");
    // One delivery from two forwarded events: the "print" sent before listen was neither delivered
    // nor kept for the later listener.
    ASSERT_EQ(delivery.delivered.size(), 1u);
    // The payload is the identifier as JSON text, so the double quotes belong to the expected
    // string.
    EXPECT_EQ(delivery.delivered[0],
              std::make_pair(std::string("menu-action"), std::string("\"zoom-out\"")));
}

}  // namespace
}  // namespace ov
