#pragma once
// Reads the words of a PDF's pages, with their boxes, through poppler.
#include <string>
#include <vector>

#include "host/core/result.hpp"
#include "host/pdf/page_text.hpp"

namespace ov::pdf {

Result<std::vector<PageText>> read_page_text(const std::string& path);

}  // namespace ov::pdf
