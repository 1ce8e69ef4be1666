#pragma once
// How deep the elements of a piece of HTML nest, read from its tags alone: cheap enough to
// run on every part of every document, so that the page can bound the depth it lays out.
#include <string_view>

namespace ov {

// The deepest nesting of elements as the tags of `html` read, at least as deep as the tree
// a browser parses from it. A tag is "<", an optional "/", a name ([a-zA-Z][a-zA-Z0-9-]*,
// compared without case) and anything up to the first ">". An end tag closes back to the
// nearest open element of its name, a stray one is ignored; void elements (br, img, …) and
// tags ending in "/>" open nothing. Linear in the length of `html`, whatever it holds.
int tag_depth(std::string_view html);

}  // namespace ov
