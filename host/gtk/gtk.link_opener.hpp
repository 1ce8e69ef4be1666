#pragma once
// Hands web, mail and telephone addresses and files to the desktop's default handlers.
#include "host/bridge/facilities.hpp"

namespace ov::gtk {

class GtkLinkOpener final : public LinkOpener {
  public:
    MaybeError open_url(const std::string& url) override;
    MaybeError reveal(const std::string& path) override;
};

}  // namespace ov::gtk
