#include "host/config/app_config.hpp"

namespace ov {

// The build system stamps the project version into the core; both must agree.
static_assert(std::string_view(OV_VERSION) == app_config.identity.version,
              "project version and configuration record disagree");

}  // namespace ov
