/*
 * Decides where a link leads and replies at once, except for a target to reveal, which is answered
 * from the reveal callback.
 */
#include <glib.h>

#include "host/commands/commands.hpp"
#include "host/navigation/local_target.hpp"

namespace ov {

void follow_link(const std::string& from, const std::string& href, const Reveal& reveal, Reply reply) {
    g_autofree char* cwd = g_get_current_dir();
    const LocalTarget target = decide_link_target(from, href, cwd, probe_disk);
    if (target.action != TargetAction::reveal) return reply(target_json(target));
    if (!reveal) return reply(Error{ErrorKind::unsupported, "cannot reveal " + target.path});
    // The callback owns the reply and a finished answer, because `target` is gone if it runs after
    // this function returns.
    reveal(target.path, [reply = std::move(reply), answer = target_json(target)](Status revealed) {
        reply(revealed.ok() ? Answer(answer) : Answer(std::move(revealed).take_error()));
    });
}

}  // namespace ov
