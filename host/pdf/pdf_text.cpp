#include "host/pdf/pdf_text.hpp"

#include <poppler-document.h>
#include <poppler-page.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <thread>

namespace ov::pdf {
namespace {

using Document = std::unique_ptr<poppler::document>;

Document open_document(const std::string& path) {
    Document document(poppler::document::load_from_file(path));
    if (document && document->is_locked()) document.reset();
    return document;
}

// Reads the pages [first, last) of `document` into `pages`; the page number that could not
// be read, if one could not.
std::optional<int> read_pages(poppler::document& document, int first, int last, std::vector<PageText>& pages) {
    for (int index = first; index < last; ++index) {
        const std::unique_ptr<poppler::page> page(document.create_page(index));
        if (!page) return index;
        const poppler::rectf media = page->page_rect(poppler::media_box);
        PageText& text = pages[static_cast<std::size_t>(index)];
        text = {media.width(), media.height(), {}};
        for (const poppler::text_box& word : page->text_list()) {
            const poppler::byte_array utf8 = word.text().to_utf8();
            const poppler::rectf box = word.bbox();
            text.words.push_back({std::string(utf8.begin(), utf8.end()),
                                  {box.left(), box.top(), box.right(), box.bottom()}});
        }
    }
    return std::nullopt;
}

}  // namespace

Result<std::vector<PageText>> read_page_text(const std::string& path) {
    const Document document = open_document(path);
    if (!document) return Error{ErrorKind::invalid_data, path + ": not a readable PDF"};
    const int count = document->pages();
    std::vector<PageText> pages(static_cast<std::size_t>(std::max(count, 0)));
    // Finding the words is most of the finishing's time: the pages are shared out among the
    // processor's cores, each reading its own copy of the document (poppler's documents are
    // not to be shared between threads).
    const int workers = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
    const int share = (count + workers - 1) / std::max(workers, 1);
    std::vector<std::optional<int>> failed(static_cast<std::size_t>(workers));
    {
        std::vector<std::jthread> threads;
        for (int worker = 1; worker < workers && worker * share < count; ++worker) {
            threads.emplace_back([&, worker] {
                const Document own = open_document(path);
                const int first = worker * share;
                failed[static_cast<std::size_t>(worker)] =
                    own ? read_pages(*own, first, std::min(count, first + share), pages) : first;
            });
        }
        failed[0] = read_pages(*document, 0, std::min(count, share), pages);
    }
    for (const std::optional<int>& page : failed) {
        if (page) return Error{ErrorKind::invalid_data, path + ": page " + std::to_string(*page + 1) + " cannot be read"};
    }
    return pages;
}

}  // namespace ov::pdf
