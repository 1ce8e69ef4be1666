// The window state loader: a table read from any text is written and read back unchanged.
#include "host/persistence/window_entry.hpp"
#include "tests/fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<ov::WindowTable> table =
        ov::parse_window_table(ov::fuzz::as_text(data, size));
    if (!table) return 0;
    const std::string text = ov::window_table_text(*table);
    const std::optional<ov::WindowTable> again = ov::parse_window_table(text);
    OV_FUZZ_CHECK(again.has_value());
    OV_FUZZ_CHECK(*again == *table);
    OV_FUZZ_CHECK(ov::window_table_text(*again) == text);
    return 0;
}
