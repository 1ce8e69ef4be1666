#pragma once
// Writes a copy of a PDF with an outline, link annotations and a title, through qpdf.
#include <string>

#include "host/core/result.hpp"
#include "host/pdf/navigation_plan.hpp"

namespace ov::pdf {

// Reads `source` and writes the copy with `plan` to `target`; the source is not changed.
Status write_navigation(const std::string& source, const std::string& target, const NavigationPlan& plan);

}  // namespace ov::pdf
