#pragma once
// Hands web, mail and telephone addresses and files to the desktop's default handlers.
#include "host/core/facilities.hpp"

namespace ov::gtk {

class GtkLinkOpener final : public LinkOpener {
  public:
    Status open_url(const std::string& url) override;
    void reveal(const std::string& path, std::function<void(Status)> done) override;
};

}  // namespace ov::gtk
