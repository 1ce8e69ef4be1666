// The menu bar model and the forwarding of menu clicks.
#include <gtest/gtest.h>

#include "host/menu/menu_model.hpp"
#include "test_bridge_fakes.hpp"

namespace ov {
namespace {

constexpr std::string_view kEmSpace = "\u2003";

std::size_t count(std::string_view text, std::string_view part) {
    std::size_t found = 0;
    for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) {
        ++found;
    }
    return found;
}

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
    ASSERT_EQ(menu.size(), 5u);
    EXPECT_EQ(menu[0].title, "ov-md-viewer");
    EXPECT_EQ(menu[1].title, "Soubor");
    EXPECT_EQ(menu[2].title, "Úpravy");
    EXPECT_EQ(menu[3].title, "Zobrazení");
    EXPECT_EQ(menu[4].title, "Přejít");
    // Open… first, then the recent documents.
    ASSERT_GE(menu[1].entries.size(), 2u);
    EXPECT_EQ(std::get<CustomItem>(menu[1].entries[0]).id, "open");
    EXPECT_EQ(std::get<RecentDocumentsMenu>(menu[1].entries[1]).title, "Otevřít nedávné");

    const std::vector<MenuEntry> application = {StandardItem::about, Separator{},
                                                StandardItem::quit};
    ASSERT_EQ(menu[0].entries.size(), application.size());
    for (std::size_t i = 0; i < application.size(); ++i) {
        EXPECT_EQ(menu[0].entries[i].index(), application[i].index());
        if (const auto* standard = std::get_if<StandardItem>(&application[i])) {
            EXPECT_EQ(std::get<StandardItem>(menu[0].entries[i]), *standard);
        }
    }

    const std::vector<StandardItem> editing = {StandardItem::undo,  StandardItem::redo,
                                               StandardItem::cut,   StandardItem::copy,
                                               StandardItem::paste, StandardItem::select_all};
    std::vector<StandardItem> found;
    for (const MenuEntry& entry : menu[2].entries) {
        if (const auto* standard = std::get_if<StandardItem>(&entry)) found.push_back(*standard);
    }
    EXPECT_EQ(found, editing);
}

TEST(MenuModel, CustomItemsCarryTheirIdentifiersAndLabels) {
    const std::vector<CustomItem> items = custom_items(build_menu_model());
    const std::pair<std::string_view, std::string_view> expected[] = {
        {"open", "Otevřít…\u2003⌘O"},
        {"reload", "Znovu načíst\u2003F5, ⌘R"},
        {"print", "Tisk…\u2003⌘P"},
        {"export-pdf", "Exportovat do PDF…\u2003⌘E"},
        {"search-open", "Hledat…\u2003⌘F"},
        {"search-next", "Najít další\u2003F3, ⌘G"},
        {"search-prev", "Najít předchozí\u2003⇧F3, ⇧⌘G"},
        {"toggle-dark", "Tmavý režim\u2003⌘D"},
        {"toggle-toc", "Panel obsahu\u2003⌘T"},
        {"zoom-in", "Zvětšit\u2003⌘+"},
        {"zoom-out", "Zmenšit\u2003⌘−"},
        {"zoom-reset", "Skutečná velikost\u2003⌘0"},
        {"go-back", "Zpět\u2003Alt+←"},
        {"go-forward", "Vpřed\u2003Alt+→"},
    };
    ASSERT_EQ(items.size(), std::size(expected));
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].id, expected[i].first);
        EXPECT_EQ(items[i].label, expected[i].second);
        EXPECT_EQ(count(items[i].label, kEmSpace), 1u) << items[i].id;
    }
    EXPECT_TRUE(items[10].label.ends_with("\u2212"));  // zoom-out: a minus sign, no hyphen
    EXPECT_EQ(items[10].label.find('-'), std::string_view::npos);
}

TEST(MenuModel, SeparatorsStandWhereTheBarHasThem) {
    const std::vector<Submenu> menu = build_menu_model();
    auto separators = [](const Submenu& submenu) {
        std::vector<std::size_t> at;
        for (std::size_t i = 0; i < submenu.entries.size(); ++i) {
            if (std::holds_alternative<Separator>(submenu.entries[i])) at.push_back(i);
        }
        return at;
    };
    EXPECT_EQ(separators(menu[1]), (std::vector<std::size_t>{2, 4}));
    EXPECT_EQ(separators(menu[2]), (std::vector<std::size_t>{2, 7}));
    EXPECT_EQ(separators(menu[3]), std::vector<std::size_t>{2});
}

TEST(MenuForwarding, SendsTheIdentifierAsMenuActionToListeners) {
    test::RecordingDelivery delivery;
    EventHub events(delivery);
    forward_menu_event(events, "print");  // nobody listens yet: dropped
    events.listen("menu-action", 1);
    forward_menu_event(events, "zoom-out");
    ASSERT_EQ(delivery.delivered.size(), 1u);
    EXPECT_EQ(delivery.delivered[0],
              std::make_pair(std::string("menu-action"), std::string("\"zoom-out\"")));
}

}  // namespace
}  // namespace ov
