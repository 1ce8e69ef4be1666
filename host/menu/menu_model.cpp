#include "host/menu/menu_model.hpp"

#include <string>

namespace ov {

// Labels: text, U+2003 EM SPACE, hint. In hints \u2318 is the command key, \u21E7 shift,
// \u2212 the minus sign, \u2190 and \u2192 the arrows; \u2026 is the ellipsis of items that
// open a dialog.
std::vector<Submenu> build_menu_model() {
    return {
        {"ov-md-viewer", {StandardItem::about, Separator{}, StandardItem::quit}},
        {"Soubor",
         {
             CustomItem{"open", "Otevřít\u2026\u2003\u2318O"},
             RecentDocumentsMenu{"Otevřít nedávné"},
             Separator{},
             CustomItem{"reload", "Znovu načíst\u2003F5, \u2318R"},
             Separator{},
             CustomItem{"print", "Tisk\u2026\u2003\u2318P"},
             CustomItem{"export-pdf", "Exportovat do PDF\u2026\u2003\u2318E"},
         }},
        {"Úpravy",
         {
             StandardItem::undo,
             StandardItem::redo,
             Separator{},
             StandardItem::cut,
             StandardItem::copy,
             StandardItem::paste,
             StandardItem::select_all,
             Separator{},
             CustomItem{"search-open", "Hledat\u2026\u2003\u2318F"},
             CustomItem{"search-next", "Najít další\u2003F3, \u2318G"},
             CustomItem{"search-prev", "Najít předchozí\u2003\u21E7F3, \u21E7\u2318G"},
         }},
        {"Zobrazení",
         {
             CustomItem{"toggle-dark", "Tmavý režim\u2003\u2318D"},
             CustomItem{"toggle-toc", "Panel obsahu\u2003\u2318T"},
             Separator{},
             CustomItem{"zoom-in", "Zvětšit\u2003\u2318+"},
             CustomItem{"zoom-out", "Zmenšit\u2003\u2318\u2212"},
             CustomItem{"zoom-reset", "Skutečná velikost\u2003\u23180"},
         }},
        {"Přejít",
         {
             CustomItem{"go-back", "Zpět\u2003Alt+\u2190"},
             CustomItem{"go-forward", "Vpřed\u2003Alt+\u2192"},
         }},
    };
}

void forward_menu_event(EventHub& events, std::string_view id) {
    // Nobody listening, or a failed delivery, leaves the click without effect.
    events.emit("menu-action", Json(std::string(id)));
}

}  // namespace ov
