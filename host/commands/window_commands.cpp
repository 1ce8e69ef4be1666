/*
 * Passes print and PDF requests to the window and turns the resulting Status into the page's
 * answer.
 */
#include "host/commands/commands.hpp"

namespace ov {

Answer print_page(ShellWindow& window) {
    return answer_of(window.print_page());
}

void export_pdf(ShellWindow& window, const std::string& path, std::optional<pdf::Navigation> navigation,
                Reply reply) {
    // The callback owns the reply, since it may run after this function has returned.
    window.export_pdf(path, std::move(navigation),
                      [reply = std::move(reply)](Status status) { reply(answer_of(std::move(status))); });
}

}  // namespace ov
