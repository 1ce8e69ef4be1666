/*
 * Checks what becomes of a link, a drop or a list of recent entries: a document to show, a path to
 * reveal in the file manager, or a notice with its reason. The deciding functions take the disk as
 * a probe function, so most tests pass fake_disk and touch no real files. Link and drop results
 * are compared as the JSON the page receives. One test goes through follow_link on the real disk,
 * where a reveal is answered later through a callback. The recent-document tests at the end reuse
 * the same fake disk.
 */
#include "host/navigation/local_target.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "host/commands/commands.hpp"
#include "test_commands_support.hpp"

namespace ov {
namespace {
using test::TempDir;

// A small disk: /docs holds a README, a guide in a Czech-named folder, a PDF, a script, a
// desktop entry, an unreadable document and a FIFO named like a document.
FileFacts fake_disk(const std::string& path) {
    // The second value tells whether the file can be read. Paths are matched exactly, so a
    // decision finds an entry only after it has decoded and normalised the address.
    static const std::map<std::string, FileFacts> files = {
        {"/docs", {FileKind::folder, true}},
        {"/docs/README.md", {FileKind::regular, true}},
        {"/docs/CONTRIBUTING.markdown", {FileKind::regular, true}},
        {"/docs/návody", {FileKind::folder, true}},
        {"/docs/návody/instalace a spuštění.md", {FileKind::regular, true}},
        {"/docs/návody/NOTES.MKDN", {FileKind::regular, true}},
        {"/docs/manual.pdf", {FileKind::regular, true}},
        {"/docs/run.sh", {FileKind::regular, true}},
        {"/docs/app.desktop", {FileKind::regular, true}},
        {"/docs/secret.md", {FileKind::regular, false}},
        {"/docs/pipe.md", {FileKind::special, true}},
        {"/docs/folder.md", {FileKind::folder, true}},
        {"/dev/zero", {FileKind::special, true}},
        {"/etc/passwd", {FileKind::regular, true}},
        {"/home/u/notes.md", {FileKind::regular, true}},
    };
    const auto found = files.find(path);
    // A path not in the table gets default facts, which the deciding functions report as a missing
    // file.
    return found == files.end() ? FileFacts{} : found->second;
}

struct Case {
    const char* name;
    const char* href;
    const char* json;  // the answer the page gets
    // Rows that give no document of their own are resolved against this one, so their relative
    // links start in /docs.
    const char* document = "/docs/README.md";
};

// The rows come in three groups: shown, revealed and answered with a notice. For example,
// ../README.md in /docs/návody/NOTES.MKDN starts from /docs/návody, goes up once and gives
// /docs/README.md. The path is decoded, while the fragment keeps its percent encoding. A refused
// address is quoted in the notice as it was written, still encoded. The javascript row needs the
// longer raw string delimiter because its text contains a parenthesis followed by a quote, which
// would end the plain form.
const Case kCases[] = {
    {"relative document", "CONTRIBUTING.markdown",
     R"({"action":"show","fragment":null,"path":"/docs/CONTRIBUTING.markdown"})"},
    {"percent-encoded Czech name with a fragment",
     "n%C3%A1vody/instalace%20a%20spu%C5%A1t%C4%9Bn%C3%AD.md#po%C5%BEadavky",
     R"({"action":"show","fragment":"po%C5%BEadavky","path":"/docs/návody/instalace a spuštění.md"})"},
    {"letters written as they are", "./návody/instalace a spuštění.md",
     R"({"action":"show","fragment":null,"path":"/docs/návody/instalace a spuštění.md"})"},
    {"upwards", "../README.md", R"({"action":"show","fragment":null,"path":"/docs/README.md"})",
     "/docs/návody/NOTES.MKDN"},
    {"extension in capitals", "návody/NOTES.MKDN",
     R"({"action":"show","fragment":null,"path":"/docs/návody/NOTES.MKDN"})"},
    {"query dropped, empty fragment ignored", "CONTRIBUTING.markdown?plain=1#",
     R"({"action":"show","fragment":null,"path":"/docs/CONTRIBUTING.markdown"})"},
    {"spaces around the address", "  CONTRIBUTING.markdown\n",
     R"({"action":"show","fragment":null,"path":"/docs/CONTRIBUTING.markdown"})"},
    {"the document itself by its query", "?x#konec",
     R"({"action":"show","fragment":"konec","path":"/docs/README.md"})"},
    {"file URL", "file:///home/u/notes.md#a",
     R"({"action":"show","fragment":"a","path":"/home/u/notes.md"})"},
    {"file URL of localhost in capitals", "FILE://LocalHost/home/u/notes.md",
     R"({"action":"show","fragment":null,"path":"/home/u/notes.md"})"},
    {"absolute path", "/home/u/notes.md",
     R"({"action":"show","fragment":null,"path":"/home/u/notes.md"})"},
    {"a chain of ../ stops at the root", "../../../../../../home/u/notes.md",
     R"({"action":"show","fragment":null,"path":"/home/u/notes.md"})"},
    {"document without a folder lies in the working folder", "návody/NOTES.MKDN",
     R"({"action":"show","fragment":null,"path":"/docs/návody/NOTES.MKDN"})", "README.md"},

    {"a PDF is revealed", "manual.pdf", R"({"action":"reveal","path":"/docs/manual.pdf"})"},
    {"a script is revealed, never run", "run.sh#x", R"({"action":"reveal","path":"/docs/run.sh"})"},
    {"a desktop entry is revealed", "file:///docs/app.desktop",
     R"({"action":"reveal","path":"/docs/app.desktop"})"},
    {"a folder is revealed", "návody/", R"({"action":"reveal","path":"/docs/návody"})"},
    {"a folder named like a document is revealed", "folder.md",
     R"({"action":"reveal","path":"/docs/folder.md"})"},
    {"../ chain to a system file is only revealed", "../../../etc/passwd",
     R"({"action":"reveal","path":"/etc/passwd"})"},

    {"missing document", "docs/install.md",
     R"({"action":"notice","name":"install.md","reason":"missing"})"},
    {"missing other file", "missing.pdf",
     R"({"action":"notice","name":"missing.pdf","reason":"missing"})"},
    {"unreadable document", "secret.md",
     R"({"action":"notice","name":"secret.md","reason":"unreadable"})"},
    {"FIFO named like a document", "pipe.md",
     R"({"action":"notice","name":"pipe.md","reason":"refused"})"},
    {"device by file URL", "file:///dev/zero",
     R"({"action":"notice","name":"zero","reason":"refused"})"},
    {"encoded slash", "..%2F..%2Fetc%2Fpasswd",
     R"({"action":"notice","name":"..%2F..%2Fetc%2Fpasswd","reason":"refused"})"},
    {"encoded slash in capitals", "a%2fb.md",
     R"({"action":"notice","name":"a%2fb.md","reason":"refused"})"},
    {"encoded NUL", "README.md%00.pdf",
     R"({"action":"notice","name":"README.md%00.pdf","reason":"refused"})"},
    {"bytes that are not UTF-8", "%FF%FE.md",
     R"({"action":"notice","name":"%FF%FE.md","reason":"refused"})"},
    {"remote file URL", "file://server/share/a.md",
     R"({"action":"notice","name":"file://server/share/a.md","reason":"refused"})"},
    {"file URL without a path", "file:a.md",
     R"({"action":"notice","name":"file:a.md","reason":"refused"})"},
    {"another scheme", "javascript:alert(1)",
     R"j({"action":"notice","name":"javascript:alert(1)","reason":"refused"})j"},
    {"page's own scheme", "app://localhost/main.js",
     R"({"action":"notice","name":"app://localhost/main.js","reason":"refused"})"},
};

TEST(LocalTarget, LinksLeadWhereTheTableSays) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The third argument is the working folder, which matters only for a document given
        // without a folder: README.md with the link návody/NOTES.MKDN leads to
        // /docs/návody/NOTES.MKDN.
        const LocalTarget target = decide_link_target(c.document, c.href, "/docs", fake_disk);
        // The expected text is parsed and written out again, so its spacing cannot make the
        // comparison fail.
        EXPECT_EQ(target_json(target).dump(), Json::parse(c.json).dump());
    }
}

TEST(LocalTarget, MarkdownExtensionsInAnyCase) {
    // Only the last extension of the last path component counts, so the dot in dir.x does no harm
    // and x.tar.md is accepted.
    for (const char* name : {"a.md", "a.MD", "a.Markdown", "a.mdown", "a.mkd", "a.mkdn", "a.MDWN",
                             "dir.x/a.md", "x.tar.md"}) {
        EXPECT_TRUE(has_markdown_extension(name)) << name;
    }
    // The near misses: .md has no name before its dot, a.md/ ends in a slash, in dir.md/a the
    // extension belongs to the folder, and a.mdx merely begins like a known extension.
    for (const char* name : {"a.txt", "a.md.pdf", "md", ".md", "a.md/", "dir.md/a", "a.mdx", "a."}) {
        EXPECT_FALSE(has_markdown_extension(name)) << name;
    }
}

TEST(LocalTarget, VeryLongAddressesAndNamesAreHandled) {
    // An address of 5,003 characters is still looked up and found missing, as any absent document
    // would be.
    const std::string long_name(5000, 'a');
    const LocalTarget missing = decide_link_target("/docs/README.md", long_name + ".md", "/", fake_disk);
    EXPECT_EQ(missing.action, TargetAction::notice);
    EXPECT_EQ(missing.reason, NoticeReason::missing);

    const std::string huge(100000, 'b');
    // This one is refused, not reported missing, so the length limit lies between 5,003 and
    // 100,000 characters.
    const LocalTarget refused = decide_link_target("/docs/README.md", huge, "/", fake_disk);
    EXPECT_EQ(refused.reason, NoticeReason::refused);
    // The notice must not carry the whole address back to the page; its name is cut to at most 80
    // bytes.
    EXPECT_LE(refused.name.size(), 80u);
}

TEST(LocalTarget, DropShowsTheFirstDocumentOrTellsOfTheFirstFile) {
    struct DropCase {
        const char* name;
        std::vector<std::string> uris;
        const char* json;  // nullptr: the drop changes nothing
    };
    // A later document wins over an earlier file of another kind: manual.pdf is passed over and
    // notes.md is shown, though README.md follows. When no document is found, the notice speaks of
    // the first file, as with manual.pdf before run.sh. What a link would reveal, a drop answers
    // with not-markdown. Addresses that are not file URLs do not count at all, even a path that
    // exists.
    const DropCase cases[] = {
        {"one document", {"file:///docs/README.md"},
         R"({"action":"show","fragment":null,"path":"/docs/README.md"})"},
        {"the first document of several", {"file:///docs/manual.pdf", "file:///home/u/notes.md",
                                           "file:///docs/README.md"},
         R"({"action":"show","fragment":null,"path":"/home/u/notes.md"})"},
        {"encoded name", {"file:///docs/n%C3%A1vody/NOTES.MKDN"},
         R"({"action":"show","fragment":null,"path":"/docs/návody/NOTES.MKDN"})"},
        {"a folder", {"file:///docs/n%C3%A1vody"},
         R"({"action":"notice","name":"návody","reason":"not-markdown"})"},
        {"another file", {"file:///docs/manual.pdf", "file:///docs/run.sh"},
         R"({"action":"notice","name":"manual.pdf","reason":"not-markdown"})"},
        {"a FIFO", {"file:///docs/pipe.md"},
         R"({"action":"notice","name":"pipe.md","reason":"refused"})"},
        {"a missing file", {"file:///docs/gone.md"},
         R"({"action":"notice","name":"gone.md","reason":"missing"})"},
        {"web addresses", {"https://example.com/a.md", "http://localhost/docs/README.md"}, nullptr},
        {"relative text", {"README.md", "/docs/README.md"}, nullptr},
        {"nothing", {}, nullptr},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DropVerdict verdict = decide_drop(c.uris, fake_disk);
        // An assertion, because the target has no meaning to compare when the drop changes
        // nothing.
        ASSERT_EQ(verdict.act, c.json != nullptr);
        if (c.json) {
            EXPECT_EQ(target_json(verdict.target).dump(), Json::parse(c.json).dump());
        }
    }
}

// The real disk: a FIFO and a device stay refused, a document is shown, a folder revealed.
TEST(LocalTarget, RealDiskRefusesSpecialFiles) {
    TempDir dir;
    const std::string doc = dir.write("a.md", "# A\n");
    const std::string fifo = dir.path() + "/f.md";
    // Opening a FIFO to read normally blocks until somebody writes to it, so it has to be turned
    // down by its kind, despite its Markdown name.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::vector<std::string> revealed;
    std::function<void(Status)> pending;  // the file manager's answer, while it is awaited
    Status outcome;
    // Stands in for the file manager: it notes the path and keeps the callback without calling it,
    // so the test chooses when the answer comes and what it says.
    const Reveal reveal = [&](const std::string& path, std::function<void(Status)> done) {
        revealed.push_back(path);
        pending = std::move(done);
    };
    // Answers that need no file manager come at once; a reveal's answer waits for it.
    const auto follow = [&](const std::string& href) {
        std::optional<Answer> answer;
        // The callback refers to the local `answer`. That holds because a kept reveal is completed
        // below, before this function returns.
        follow_link(doc, href, reveal, [&answer](Answer given) { answer = std::move(given); });
        if (pending) {
            EXPECT_FALSE(answer.has_value()) << href << ": answered before the file manager";
            // The exchange empties `pending` before the callback runs, so the next link does not
            // mistake an old reveal for its own.
            std::exchange(pending, nullptr)(outcome);
        }
        // Throws if no answer came, which fails the test instead of reading an empty value.
        return answer.value();
    };
    EXPECT_EQ(follow("f.md").value()["reason"], "refused");
    EXPECT_EQ(follow("file:///dev/null").value()["reason"], "refused");
    EXPECT_EQ(follow("a.md#x").value()["path"], doc);
    EXPECT_EQ(follow("gone.md").value()["reason"], "missing");
    // None of the four links above may have reached the file manager, including the refused and
    // the missing ones.
    EXPECT_TRUE(revealed.empty());
    // The link means the document's own folder, and the path handed over has no trailing slash.
    EXPECT_EQ(follow("./").value()["action"], "reveal");
    EXPECT_EQ(revealed, std::vector<std::string>{dir.path()});
    // Neither the file manager nor the folder's handler could show it: the link's error.
    outcome = Error{ErrorKind::io, "cannot show the folder"};
    // The same link as before, now with a failing file manager: its error must reach the link's
    // answer unchanged.
    const Answer failed = follow("./");
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().text, "cannot show the folder");
}

}  // namespace
}  // namespace ov

#include "host/navigation/recent_documents.hpp"

namespace ov {
namespace {

TEST(RecentDocuments, NewestExistingMarkdownDocumentsUpToTheLimit) {
    // The second value orders the entries, with larger meaning newer. They are listed out of
    // order, so the result has to be sorted.
    const std::vector<RecentEntry> entries = {
        {"file:///docs/README.md", 100},
        {"file:///docs/manual.pdf", 900},                 // no Markdown document
        {"file:///docs/gone.md", 800},                    // no longer exists
        {"file:///home/u/notes.md", 300},
        {"https://example.com/a.md", 950},                // not local
        {"file:///docs/n%C3%A1vody/NOTES.MKDN", 200},
        {"file:///docs/README.md", 50},                   // listed twice
        {"file:///docs/pipe.md", 700},                    // a FIFO
        {"file:///docs/secret.md", 600},                  // unreadable
    };
    // What remains is 300, 200 and 100. The entries at 950, 900, 800, 700 and 600 fall out for the
    // reasons beside them, and README.md keeps its newer place at 100, not the one at 50.
    EXPECT_EQ(pick_recent_documents(entries, fake_disk),
              (std::vector<std::string>{"/home/u/notes.md", "/docs/návody/NOTES.MKDN",
                                        "/docs/README.md"}));
    // The limit counts documents kept, not entries examined: five newer entries are turned down
    // here and two places are still filled.
    EXPECT_EQ(pick_recent_documents(entries, fake_disk, 2),
              (std::vector<std::string>{"/home/u/notes.md", "/docs/návody/NOTES.MKDN"}));

    // Sixty entries name just two files, so repeats must be merged and not returned as documents
    // of their own.
    std::vector<RecentEntry> many;
    for (int i = 0; i < 30; ++i) many.push_back({"file:///docs/README.md", i});
    for (int i = 0; i < 30; ++i) many.push_back({"file:///home/u/notes.md", 100 + i});
    EXPECT_EQ(pick_recent_documents(many, fake_disk).size(), 2u);
}

TEST(RecentDocuments, OnlyEntriesNamedAsMarkdownDocumentsAreLookedAtOnDisk) {
    std::vector<RecentEntry> entries;
    // The pictures are all newer than the one document, so the search has to get past 500
    // unsuitable names before it reaches README.md.
    for (int i = 0; i < 500; ++i) entries.push_back({"file:///photos/img" + std::to_string(i) + ".jpg", 1000 + i});
    entries.push_back({"file:///mnt/hung/folder/", 3000});  // a folder on a mount that would hang
    entries.push_back({"file:///docs/README.md", 10});
    std::vector<std::string> probed;
    // Records each path asked about before passing the question on, so that the test can check the
    // lookups as well as the result.
    const FileProbe counting = [&probed](const std::string& path) {
        probed.push_back(path);
        return fake_disk(path);
    };
    EXPECT_EQ(pick_recent_documents(entries, counting), std::vector<std::string>{"/docs/README.md"});
    // One lookup for 502 entries: the name is judged first, because asking about a file on a mount
    // that does not respond could block the viewer.
    EXPECT_EQ(probed, std::vector<std::string>{"/docs/README.md"});
}

TEST(RecentDocuments, LabelsTellDocumentsOfTheSameNameApartByTheirFolder) {
    // A folder is added only where a name occurs more than once: README.md stays bare, while the
    // three notes.md get theirs, with / for the one at the root. Labels keep the order of the
    // paths, one for each, so a label's position still identifies its document.
    EXPECT_EQ(recent_labels({"/a/notes.md", "/b/README.md", "/c/d/notes.md", "/notes.md"}),
              (std::vector<std::string>{"notes.md — /a", "README.md", "notes.md — /c/d",
                                        "notes.md — /"}));
    EXPECT_TRUE(recent_labels({}).empty());
}

}  // namespace
}  // namespace ov
