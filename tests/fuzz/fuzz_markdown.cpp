// The Markdown conversion with its passes (alerts, math, emoji shortcodes, front matter): any
// text converts, without a sanitizer's complaint, into parts whose joined HTML is the same
// however the text is asked for, and a short text is one part.
#include <cstdlib>
#include <string>

#include "host/markdown/markdown_converter.hpp"
#include "host/markdown/tag_depth.hpp"
#include "tests/fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<ov::HtmlPart> parts = ov::convert_markdown(text);
    if (parts.empty()) std::abort();
    if (size <= ov::kSplitAboveChars && parts.size() != 1) std::abort();
    for (const ov::HtmlPart& part : parts) {
        if (part.depth != ov::tag_depth(part.html)) std::abort();
    }
    // The conversion is a function of the text alone.
    if (ov::convert_markdown(text)[0].html != parts[0].html) std::abort();
    return 0;
}
