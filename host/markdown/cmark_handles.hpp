#pragma once
// Owning handles of cmark-gfm's objects: each is freed exactly once, by its own function.
#include <cmark-gfm.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace ov {

struct CmarkParserFree {
    void operator()(cmark_parser* parser) const { cmark_parser_free(parser); }
};
struct CmarkNodeFree {
    void operator()(cmark_node* node) const { cmark_node_free(node); }
};
struct CmarkIterFree {
    void operator()(cmark_iter* iter) const { cmark_iter_free(iter); }
};

using CmarkParser = std::unique_ptr<cmark_parser, CmarkParserFree>;
using CmarkNode = std::unique_ptr<cmark_node, CmarkNodeFree>;
using CmarkIter = std::unique_ptr<cmark_iter, CmarkIterFree>;

// A string the library allocated with its default allocator, taken into a std::string.
inline std::string take_cmark_string(char* text) {
    if (text == nullptr) return {};
    std::string taken(text);
    cmark_get_default_mem_allocator()->free(text);
    return taken;
}

}  // namespace ov
