/*
 * Edits a PDF in memory through qpdf and writes the result to another path. write_navigation()
 * opens the source and lists its pages once, then add_links(), add_outline() and set_title()
 * change the object tree before the writer puts it out. Object values are handles to shared PDF
 * objects, so a change made through a copied handle shows in the document itself. Page numbers in
 * the plan are zero-based indexes into that page list.
 */
#include "host/pdf/pdf_navigation_writer.hpp"

// Before the object header, which uses JSON without its definition (clang insists on it).
#include <qpdf/JSON.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <vector>

namespace ov::pdf {
namespace {

using Object = QPDFObjectHandle;

// Two decimals keep a hundredth of a point: 72.126 is written as 72.13.
Object number(double value) {
    return Object::newReal(value, 2);
}

// Opens `page` at `top`, keeping the reader's horizontal place and zoom.
Object destination_array(const std::vector<Object>& pages, const Destination& destination) {
    // at() throws for a page outside the document, a negative one included, since the cast makes
    // it huge; write_navigation() turns that into an error.
    return Object::newArray({pages.at(static_cast<std::size_t>(destination.page)), Object::newName("/XYZ"),
                             Object::newNull(), number(destination.top), Object::newNull()});
}

void add_links(QPDF& pdf, const std::vector<Object>& pages, const NavigationPlan& plan) {
    for (const LinkArea& link : plan.links) {
        Object page = pages.at(static_cast<std::size_t>(link.page));
        Object annotation = Object::newDictionary();
        annotation.replaceKey("/Type", Object::newName("/Annot"));
        annotation.replaceKey("/Subtype", Object::newName("/Link"));
        annotation.replaceKey("/Rect", Object::newArray({number(link.left), number(link.bottom), number(link.right),
                                                         number(link.top)}));
        // A border of width zero: without it readers draw a frame around the link by default.
        annotation.replaceKey("/Border", Object::newArray({Object::newInteger(0), Object::newInteger(0),
                                                           Object::newInteger(0)}));
        // A destination wins over the address: `uri` is read when there is no destination.
        if (link.destination) {
            annotation.replaceKey("/Dest", destination_array(pages, *link.destination));
        } else {
            Object action = Object::newDictionary();
            action.replaceKey("/S", Object::newName("/URI"));
            action.replaceKey("/URI", Object::newString(link.uri));
            annotation.replaceKey("/A", action);
        }
        // Annotations the page already has are kept; the new ones go after them.
        if (!page.getKey("/Annots").isArray()) page.replaceKey("/Annots", Object::newArray());
        page.getKey("/Annots").appendItem(pdf.makeIndirectObject(annotation));
    }
}

// The outline as the format links it: each entry knows its parent, its neighbours and its
// first and last child; every entry is open, so each count is that of all its descendants.
void add_outline(QPDF& pdf, const std::vector<Object>& pages, const NavigationPlan& plan) {
    if (plan.outline.empty()) return;
    Object root = pdf.makeIndirectObject(Object::newDictionary());
    root.replaceKey("/Type", Object::newName("/Outlines"));
    std::vector<Object> items;
    items.reserve(plan.outline.size());
    for (const OutlineEntry& entry : plan.outline) {
        Object item = pdf.makeIndirectObject(Object::newDictionary());
        item.replaceKey("/Title", Object::newUnicodeString(entry.title));
        item.replaceKey("/Dest", destination_array(pages, entry.destination));
        items.push_back(item);
    }
    // For entries with parents -1, 0, 1, 0 the counts come out as 3 for the first, 1 for the
    // second and 4 for the root.
    std::vector<long long> descendants(plan.outline.size() + 1, 0);  // the last slot: the root
    std::vector<int> last_child(plan.outline.size() + 1, -1);
    const auto slot = [&](int parent) { return parent < 0 ? plan.outline.size() : static_cast<std::size_t>(parent); };
    for (std::size_t i = 0; i < plan.outline.size(); ++i) {
        const int parent = plan.outline[i].parent;
        Object parent_object = parent < 0 ? root : items[static_cast<std::size_t>(parent)];
        items[i].replaceKey("/Parent", parent_object);
        // The latest child seen under the same parent is the new entry's left neighbour. Parents
        // must come earlier in the list than their children for the links to follow the document's
        // order.
        const int previous = last_child[slot(parent)];
        if (previous < 0) {
            parent_object.replaceKey("/First", items[i]);
        } else {
            items[static_cast<std::size_t>(previous)].replaceKey("/Next", items[i]);
            items[i].replaceKey("/Prev", items[static_cast<std::size_t>(previous)]);
        }
        parent_object.replaceKey("/Last", items[i]);
        last_child[slot(parent)] = static_cast<int>(i);
        // Adds the entry to each of its ancestors and, at -1, to the root. It ends because each
        // step leads to an earlier entry.
        for (int up = parent;; up = plan.outline[static_cast<std::size_t>(up)].parent) {
            ++descendants[slot(up)];
            if (up < 0) break;
        }
    }
    for (std::size_t i = 0; i < plan.outline.size(); ++i) {
        // An entry without children gets no count, as the format wants it.
        if (descendants[i] > 0) items[i].replaceKey("/Count", Object::newInteger(descendants[i]));
    }
    root.replaceKey("/Count", Object::newInteger(descendants.back()));
    Object catalog = pdf.getRoot();
    catalog.replaceKey("/Outlines", root);
    // Asks the reader to show the outline panel when the file is opened.
    catalog.replaceKey("/PageMode", Object::newName("/UseOutlines"));
}

// An empty title leaves the document's information and viewer preferences as they were.
void set_title(QPDF& pdf, const std::string& title) {
    if (title.empty()) return;
    Object trailer = pdf.getTrailer();
    if (!trailer.getKey("/Info").isDictionary()) trailer.replaceKey("/Info", pdf.makeIndirectObject(Object::newDictionary()));
    trailer.getKey("/Info").replaceKey("/Title", Object::newUnicodeString(title));
    // Readers show the title in their window rather than the file's name.
    Object preferences = Object::newDictionary();
    preferences.replaceKey("/DisplayDocTitle", Object::newBool(true));
    pdf.getRoot().replaceKey("/ViewerPreferences", preferences);
}

}  // namespace

Status write_navigation(const std::string& source, const std::string& target, const NavigationPlan& plan) {
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(source.c_str());
        const std::vector<Object> pages = pdf.getAllPages();
        add_links(pdf, pages, plan);
        add_outline(pdf, pages, plan);
        set_title(pdf, plan.title);
        // qpdf still reads from the source while it writes, so `target` must not be the same file.
        QPDFWriter writer(pdf, target.c_str());
        // The pages' streams go over as they are: decoding and compressing them again would
        // cost more than everything else here.
        writer.setDecodeLevel(qpdf_dl_none);
        writer.write();
        return {};
    } catch (const std::exception& failure) {
        // qpdf reports failures by throwing; caught here, they reach the caller as a Status,
        // whether opening, editing or writing failed.
        return Error{ErrorKind::io, failure.what()};
    }
}

}  // namespace ov::pdf
