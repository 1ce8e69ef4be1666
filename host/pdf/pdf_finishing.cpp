/*
 * Locates the headings and links in the source's text before anything is written, so a source
 * whose text cannot be read leaves the target untouched.
 */
#include "host/pdf/pdf_finishing.hpp"

#include "host/pdf/navigation_plan.hpp"
#include "host/pdf/pdf_navigation_writer.hpp"
#include "host/pdf/pdf_text.hpp"

namespace ov::pdf {

Status finish_pdf(const std::string& source, const std::string& target, const Navigation& navigation) {
    Result<std::vector<PageText>> pages = read_page_text(source);
    if (!pages.ok()) return pages.error();
    return write_navigation(source, target, plan_navigation(pages.value(), navigation));
}

}  // namespace ov::pdf
