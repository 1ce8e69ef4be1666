// The finishing step on real PDF files: a small PDF is made here with qpdf, finished, and
// read back with qpdf (outline, links, title) and poppler (where the words are).
#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <filesystem>
#include <string>
#include <vector>

#include "host/pdf/pdf_finishing.hpp"
#include "host/pdf/pdf_text.hpp"
#include "test_commands_support.hpp"

namespace ov::pdf {
namespace {
using Object = QPDFObjectHandle;
using test::TempDir;

// A PDF of A4 pages, each line of each page set in 12-point Helvetica from x = 72, the
// first line's baseline at y = 700 and each next one 20 points lower.
void write_pdf(const std::string& path, const std::vector<std::vector<std::string>>& pages) {
    QPDF pdf;
    pdf.emptyPDF();
    // One indirect font object serves all the pages. Helvetica is among the standard PDF fonts, so
    // no font file has to be embedded.
    const Object font = pdf.makeIndirectObject(
        Object::parse("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"));
    QPDFPageDocumentHelper document(pdf);
    for (const auto& lines : pages) {
        // Td places the first baseline and TL sets the step that T* takes after each line, so
        // three lines have their baselines at 700, 680 and 660.
        std::string content = "BT /F1 12 Tf 72 700 Td 20 TL\n";
        // The line goes into a PDF literal string without escaping, so it must hold no backslash
        // and no unbalanced parenthesis.
        for (const std::string& line : lines) content += "(" + line + ") Tj T*\n";
        content += "ET\n";
        Object page = pdf.makeIndirectObject(Object::parse("<< /Type /Page /MediaBox [0 0 595 842] >>"));
        page.replaceKey("/Contents", Object::newStream(&pdf, content));
        Object fonts = Object::newDictionary();
        fonts.replaceKey("/F1", font);
        Object resources = Object::newDictionary();
        resources.replaceKey("/Font", fonts);
        page.replaceKey("/Resources", resources);
        // The false asks for the page to be added at the end, which keeps the pages in the order
        // of the argument.
        document.addPage(QPDFPageObjectHelper(page), false);
    }
    QPDFWriter writer(pdf, path.c_str());
    writer.write();
}

// Each test gets its own folder and a newly written source. The target is only a path until
// finish_pdf writes to it.
class PdfFinishing : public ::testing::Test {
  protected:
    void SetUp() override {
        // "Install" stands on both pages: as the third line of the first and inside a sentence on
        // the second. A heading and a link to it can thus share their text while lying in
        // different places.
        write_pdf(source, {{"Guide", "Read the manual at example.com first.", "Install"},
                           {"Details", "Back to Install now."}});
    }
    // Must stay above source and target: members are initialised in the order of declaration, and
    // both paths are built from this folder.
    TempDir folder;
    const std::string source = folder.path() + "/engine.pdf";
    const std::string target = folder.path() + "/finished.pdf";
};

TEST_F(PdfFinishing, ReadsEachWordWithItsBoxFromThePageTop) {
    const Result<std::vector<PageText>> pages = read_page_text(source);
    ASSERT_TRUE(pages.ok()) << pages.error().text;
    ASSERT_EQ(pages.value().size(), 2u);
    const PageText& first = pages.value()[0];
    EXPECT_DOUBLE_EQ(first.height, 842);
    ASSERT_FALSE(first.words.empty());
    EXPECT_EQ(first.words[0].text, "Guide");
    // The baseline at 700 from the foot lies 142 from the top; the word's box spans it.
    EXPECT_NEAR(first.words[0].box.left, 72, 0.5);
    EXPECT_LT(first.words[0].box.top, 142);
    EXPECT_GT(first.words[0].box.bottom, 140);
    EXPECT_EQ(pages.value()[1].words[0].text, "Details");
}

TEST_F(PdfFinishing, WritesTheOutlineTheLinksAndTheTitle) {
    // A mark holds its text, the text before it, a heading level or 0 for a link, an address and
    // the heading a link leads to. That last number counts headings only: 1 means Install, because
    // Guide is 0 and the web link between them is not counted.
    const Navigation navigation{"Příručka",
                                {{"Guide", "", 1, "", -1},
                                 {"example.com", "Read the manual at", 0, "https://example.com/", -1},
                                 {"Install", "", 2, "", -1},
                                 {"Details", "", 2, "", -1},
                                 {"Install", "Back to", 0, "", 1}}};
    const Status finished = finish_pdf(source, target, navigation);
    ASSERT_TRUE(finished.ok()) << finished.error().text;

    QPDF pdf;
    pdf.processFile(target.c_str());
    std::vector<Object> pages = pdf.getAllPages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pdf.getTrailer().getKey("/Info").getKey("/Title").getUTF8Value(), "Příručka");

    Object outline = pdf.getRoot().getKey("/Outlines");
    ASSERT_TRUE(outline.isDictionary());
    // Guide and the two entries beneath it: the count takes in nested entries, not only the top
    // level.
    EXPECT_EQ(outline.getKey("/Count").getIntValue(), 3);
    Object guide = outline.getKey("/First");
    EXPECT_EQ(guide.getKey("/Title").getUTF8Value(), "Guide");
    // Guide is the only mark of level 1, so it has no sibling; Install and Details, both of level
    // 2, hang below it.
    EXPECT_TRUE(guide.getKey("/Next").isNull());
    Object install = guide.getKey("/First");
    Object details = install.getKey("/Next");
    EXPECT_EQ(install.getKey("/Title").getUTF8Value(), "Install");
    EXPECT_EQ(details.getKey("/Title").getUTF8Value(), "Details");
    // Pages are compared by object number, which shows that the destination refers to the page
    // object itself.
    EXPECT_EQ(details.getKey("/Dest").getArrayItem(0).getObjGen(), pages[1].getObjGen());
    EXPECT_EQ(install.getKey("/Dest").getArrayItem(0).getObjGen(), pages[0].getObjGen());
    // Install is the third line, 40 points below the first baseline: its top a little above.
    const double install_top = install.getKey("/Dest").getArrayItem(3).getNumericValue();
    // The line above Install has its baseline at 680 and Install has its own at 660, so a height
    // between the two belongs to this line alone.
    EXPECT_GT(install_top, 660);
    EXPECT_LT(install_top, 680);

    Object first_links = pages[0].getKey("/Annots");
    // Headings make no link areas, so the web link is the only annotation on this page.
    ASSERT_EQ(first_links.getArrayNItems(), 1);
    Object web = first_links.getArrayItem(0);
    EXPECT_EQ(web.getKey("/A").getKey("/URI").getStringValue(), "https://example.com/");
    // Over the second line, right of "Read the manual at".
    Object area = web.getKey("/Rect");
    EXPECT_GT(area.getArrayItem(0).getNumericValue(), 150);
    // Item 1 is the lower edge in PDF units, counted from the foot of the page. The second
    // baseline is at 680 and the box reaches a little below it.
    EXPECT_NEAR(area.getArrayItem(1).getNumericValue(), 678, 4);

    Object second_links = pages[1].getKey("/Annots");
    ASSERT_EQ(second_links.getArrayNItems(), 1);
    Object back = second_links.getArrayItem(0).getKey("/Dest");
    EXPECT_EQ(back.getArrayItem(0).getObjGen(), pages[0].getObjGen());
    // The link and the outline entry lead to the same heading, so their heights must agree
    // exactly, whatever the font measurements give.
    EXPECT_DOUBLE_EQ(back.getArrayItem(3).getNumericValue(), install_top);
}

TEST_F(PdfFinishing, FailsWithoutWritingForAFileThatIsNotAPdf) {
    // The content begins like a PDF, so the failure has to come from reading the rest and not from
    // a missing header.
    const std::string broken = folder.write("broken.pdf", "%PDF-1.4\nnot really\n");
    const Status finished = finish_pdf(broken, target, Navigation{"T", {{"Guide", "", 1, "", -1}}});
    EXPECT_FALSE(finished.ok());
    // The folder is new for this test, so a file at the target could only come from the failed
    // call.
    EXPECT_FALSE(std::filesystem::exists(target));
}

}  // namespace
}  // namespace ov::pdf
