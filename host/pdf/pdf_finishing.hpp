#pragma once
// The last step of an export: a copy of the engine's PDF that navigates like the document.
#include <string>

#include "host/core/result.hpp"
#include "host/pdf/navigation.hpp"

namespace ov::pdf {

// Finds the headings and links in `source`'s text and writes `target` with the outline,
// the link areas and the title. Slow for a long document: not for the main thread.
Status finish_pdf(const std::string& source, const std::string& target, const Navigation& navigation);

}  // namespace ov::pdf
