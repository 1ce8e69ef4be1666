#include "host/menu/menu_model.hpp"

#include <string>

namespace ov {

// Where the page has two keys for an item, the menu shows the first. \u2026 is the ellipsis
// of items that open a dialog.
std::vector<Submenu> build_menu_model() {
    return {
        {"ov-md-viewer", {StandardItem::about, Separator{}, StandardItem::quit}},
        {"_Soubor",
         {
             CustomItem{"open", "_Otevřít\u2026", "<Primary>o"},
             RecentDocumentsMenu{"Otevřít _nedávné"},
             Separator{},
             CustomItem{"reload", "_Znovu načíst", "F5"},
             Separator{},
             CustomItem{"print", "_Tisk\u2026", "<Primary>p"},
             CustomItem{"export-pdf", "_Exportovat do PDF\u2026", "<Primary>e"},
         }},
        {"Úp_ravy",
         {
             StandardItem::undo,
             StandardItem::redo,
             Separator{},
             StandardItem::cut,
             StandardItem::copy,
             StandardItem::paste,
             StandardItem::select_all,
             Separator{},
             CustomItem{"search-open", "_Hledat\u2026", "<Primary>f"},
             CustomItem{"search-next", "Najít _další", "F3"},
             CustomItem{"search-prev", "Najít _předchozí", "<Shift>F3"},
         }},
        {"_Zobrazení",
         {
             CustomItem{"toggle-dark", "_Tmavý režim", "<Primary>d"},
             CustomItem{"toggle-toc", "_Panel obsahu", "<Primary>t"},
             Separator{},
             CustomItem{"zoom-in", "Z_většit", "<Primary>plus"},
             CustomItem{"zoom-out", "Z_menšit", "<Primary>minus"},
             CustomItem{"zoom-reset", "_Skutečná velikost", "<Primary>0"},
         }},
        {"_Přejít",
         {
             CustomItem{"go-back", "_Zpět", "<Alt>Left"},
             CustomItem{"go-forward", "_Vpřed", "<Alt>Right"},
         }},
    };
}

void forward_menu_event(EventHub& events, std::string_view id) {
    // Nobody listening, or a failed delivery, leaves the click without effect.
    events.emit("menu-action", Json(std::string(id)));
}

}  // namespace ov
