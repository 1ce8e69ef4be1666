// The core's Markdown conversion from the command line, for the benches.
//
//   ov-convert-markdown FILE                     the document's HTML (its parts joined) to stdout
//   ov-convert-markdown [--time] [--repeat N] FILE...
//                                                with --time or several files: each file
//                                                converted N times (default 5), one line each:
//                                                FILE <tab> best wall time in ms <tab> bytes
//
// An unreadable file or a bad argument: a message on stderr and exit status 1 (2 for usage).
#include "host/commands/commands.hpp"
#include "host/markdown/markdown_converter.hpp"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kDefaultRepeat = 5;

void usage() {
    std::cerr << "usage: ov-convert-markdown [--time] [--repeat N] FILE...\n";
}

// The document's text as the viewer reads it, or nullopt after saying why on stderr.
std::optional<std::string> read_text(const std::string& path) {
    ov::Answer text = ov::read_md_file(path);
    if (!text.ok()) {
        std::cerr << "ov-convert-markdown: " << text.error().text << '\n';
        return std::nullopt;
    }
    return text.value().get<std::string>();
}

// The fastest of `repeat` conversions, in milliseconds.
double best_time_ms(std::string_view text, int repeat) {
    double best = 0;
    for (int i = 0; i < repeat; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const std::vector<ov::HtmlPart> parts = ov::convert_markdown(text);
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        if (i == 0 || took.count() < best) best = took.count();
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    bool time = false;
    int repeat = kDefaultRepeat;
    std::vector<std::string> files;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!options || arg.size() < 2 || arg.front() != '-') {
            files.emplace_back(arg);
        } else if (arg == "--") {
            options = false;
        } else if (arg == "--time") {
            time = true;
        } else if (arg == "--repeat") {
            if (i + 1 >= argc) {
                usage();
                return 2;
            }
            try {
                repeat = std::stoi(argv[++i]);
            } catch (const std::exception&) {
                repeat = 0;
            }
            if (repeat < 1) {
                std::cerr << "ov-convert-markdown: --repeat needs a count of at least 1\n";
                return 2;
            }
        } else if (arg == "-h" || arg == "--help") {
            usage();
            return 0;
        } else {
            std::cerr << "ov-convert-markdown: unknown option " << arg << '\n';
            usage();
            return 2;
        }
    }
    if (files.empty()) {
        usage();
        return 2;
    }

    int status = 0;
    if (!time && files.size() == 1) {
        std::optional<std::string> text = read_text(files.front());
        if (!text) return 1;
        for (const ov::HtmlPart& part : ov::convert_markdown(*text)) std::cout << part.html;
        std::cout.flush();
        return std::cout ? 0 : 1;
    }

    for (const std::string& file : files) {
        std::optional<std::string> text = read_text(file);
        if (!text) {
            status = 1;
            continue;
        }
        char ms[32];
        std::snprintf(ms, sizeof ms, "%.3f", best_time_ms(*text, repeat));
        std::cout << file << '\t' << ms << '\t' << text->size() << '\n';
    }
    return status;
}
