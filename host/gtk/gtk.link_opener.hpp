#pragma once
// Hands web, mail and telephone addresses and files to the desktop's default handlers.
#include "host/core/facilities.hpp"

namespace ov::gtk {

class GtkLinkOpener final : public LinkOpener {
  public:
    Status open_url(const std::string& url) override;
    Status reveal(const std::string& path) override;
};

}  // namespace ov::gtk
