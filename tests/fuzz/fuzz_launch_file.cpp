// The launch-argument rule: which argument names a document, as a path or as a file: URI.
#include <filesystem>
#include <fstream>

#include "host/files/launch_file.hpp"
#include "tests/fuzz/fuzz_support.hpp"

namespace {

// A real document and a folder the inputs can name, also through "file://" URIs, so that
// the accepting paths are reached as well as the refusing ones.
const ov::fuzz::ScratchFolder& scratch() {
    static const ov::fuzz::ScratchFolder folder;
    static const bool filled = [] {
        std::ofstream(folder.path() / "doc.md") << "# doc\n";
        std::filesystem::create_directory(folder.path() / "folder");
        return true;
    }();
    (void)filled;
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string argument(ov::fuzz::as_text(data, size));
    // "@" at the start stands for the scratch folder.
    if (!argument.empty() && argument.front() == '@') {
        argument.replace(0, 1, scratch().path().string());
    } else if (argument.rfind("file://@", 0) == 0) {
        argument.replace(7, 1, scratch().path().string());
    }

    const std::optional<std::string> file = ov::launch_file_of(argument);
    if (file) {
        OV_FUZZ_CHECK(ov::fuzz::is_utf8(*file));
        OV_FUZZ_CHECK(file->find('\0') == std::string::npos);
        std::error_code error;
        OV_FUZZ_CHECK(std::filesystem::is_regular_file(*file, error));
    }
    return 0;
}
