#include "host/pdf/pdf_text.hpp"

#include <poppler-document.h>
#include <poppler-page.h>

#include <memory>

namespace ov::pdf {

Result<std::vector<PageText>> read_page_text(const std::string& path) {
    const std::unique_ptr<poppler::document> document(poppler::document::load_from_file(path));
    if (!document || document->is_locked()) return Error{ErrorKind::invalid_data, path + ": not a readable PDF"};
    std::vector<PageText> pages;
    const int count = document->pages();
    pages.reserve(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index) {
        const std::unique_ptr<poppler::page> page(document->create_page(index));
        if (!page) return Error{ErrorKind::invalid_data, path + ": page " + std::to_string(index + 1) + " cannot be read"};
        const poppler::rectf media = page->page_rect(poppler::media_box);
        PageText text{media.width(), media.height(), {}};
        for (const poppler::text_box& word : page->text_list()) {
            const poppler::byte_array utf8 = word.text().to_utf8();
            const poppler::rectf box = word.bbox();
            text.words.push_back({std::string(utf8.begin(), utf8.end()),
                                  {box.left(), box.top(), box.right(), box.bottom()}});
        }
        pages.push_back(std::move(text));
    }
    return pages;
}

}  // namespace ov::pdf
