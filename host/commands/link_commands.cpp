#include <glib.h>

#include "host/commands/commands.hpp"
#include "host/navigation/local_target.hpp"

namespace ov {

Answer follow_link(const std::string& from, const std::string& href,
                   const std::function<Status(const std::string& path)>& reveal) {
    g_autofree char* cwd = g_get_current_dir();
    const LocalTarget target = decide_link_target(from, href, cwd, probe_disk);
    if (target.action == TargetAction::reveal) {
        if (!reveal) return Error{ErrorKind::unsupported, "cannot reveal " + target.path};
        if (Status revealed = reveal(target.path); !revealed.ok()) {
            return std::move(revealed).take_error();
        }
    }
    return target_json(target);
}

}  // namespace ov
