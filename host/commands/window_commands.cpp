#include "host/commands/commands.hpp"

namespace ov {

Answer print_page(ShellWindow& window) {
    return answer_of(window.print_page());
}

#ifdef __APPLE__
void export_pdf(ShellWindow& /*window*/, const std::string& /*path*/, Reply reply) {
    // The macOS page saves PDF from the system print dialog; the command only explains that.
    reply(Error{ErrorKind::unsupported,
                "PDF se na této platformě exportuje přes tiskový dialog (Cmd/Ctrl+P)."});
}
#else
void export_pdf(ShellWindow& window, const std::string& path, Reply reply) {
    window.export_pdf(
        path, [reply = std::move(reply)](Status status) { reply(answer_of(std::move(status))); });
}
#endif

}  // namespace ov
