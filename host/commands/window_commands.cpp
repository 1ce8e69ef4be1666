#include "host/commands/commands.hpp"

namespace ov {

Answer print_page(ShellWindow& window) {
    if (MaybeError error = window.print_page()) return Answer::error(std::move(*error));
    return Answer::value(nullptr);
}

#ifdef __APPLE__
void export_pdf(ShellWindow& /*window*/, const std::string& /*path*/, Reply reply) {
    // The macOS page saves PDF from the system print dialog; the command only explains that.
    reply(Answer::error("PDF se na této platformě exportuje přes tiskový dialog (Cmd/Ctrl+P)."));
}
#else
void export_pdf(ShellWindow& window, const std::string& path, Reply reply) {
    window.export_pdf(path, [reply = std::move(reply)](MaybeError error) {
        reply(error ? Answer::error(std::move(*error)) : Answer::value(nullptr));
    });
}
#endif

}  // namespace ov
