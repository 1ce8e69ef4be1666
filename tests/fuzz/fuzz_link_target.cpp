// Links and dropped URIs of any bytes: the rule answers a target the page can read (JSON
// text, so valid UTF-8), shows or reveals only absolute paths without NUL, and shows only
// Markdown documents.
#include "host/navigation/local_target.hpp"
#include "tests/fuzz/fuzz_support.hpp"

namespace {

// Every path with a Markdown extension is a readable document, every other a regular file,
// paths under /dev are devices, and paths ending in "gone" are missing.
ov::FileFacts fuzz_disk(const std::string& path) {
    if (path.starts_with("/dev/")) return {ov::FileKind::special, true};
    if (path.ends_with("gone")) return {};
    if (path.ends_with("/")) return {ov::FileKind::folder, true};
    return {ov::FileKind::regular, true};
}

void check(const ov::LocalTarget& target) {
    const std::string json = ov::target_json(target).dump();  // throws on text that is not UTF-8
    OV_FUZZ_CHECK(ov::fuzz::is_utf8(json));
    if (target.action == ov::TargetAction::notice) return;
    OV_FUZZ_CHECK(!target.path.empty() && target.path.front() == '/');
    OV_FUZZ_CHECK(target.path.find('\0') == std::string::npos);
    OV_FUZZ_CHECK(target.path.find("/../") == std::string::npos);
    if (target.action == ov::TargetAction::show) OV_FUZZ_CHECK(ov::has_markdown_extension(target.path));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = ov::fuzz::as_text(data, size);
    check(ov::decide_link_target("/docs/README.md", text, "/home/u", fuzz_disk));
    check(ov::decide_link_target("README.md", text, "/home/u", fuzz_disk));
    const ov::DropVerdict dropped = ov::decide_drop({std::string(text)}, fuzz_disk);
    if (dropped.act) check(dropped.target);
    return 0;
}
