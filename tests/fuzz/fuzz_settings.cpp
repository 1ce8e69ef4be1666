// The settings loader: any file content gives a map, and the map survives being written
// and read again unchanged.
#include <fstream>
#include <map>

#include "host/persistence/settings_store.hpp"
#include "tests/fuzz/fuzz_support.hpp"

namespace {

// The stores here never save by themselves.
class NoTimers : public ov::Timers {
  public:
    Id start(std::chrono::milliseconds, std::function<void()>) override { std::abort(); }
    void cancel(Id) override {}
};

const ov::fuzz::ScratchFolder& scratch() {
    static const ov::fuzz::ScratchFolder folder;
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static NoTimers timers;
    const std::filesystem::path file = scratch().path() / "settings.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    ov::SettingsStore store(file, timers, std::nullopt);
    const auto entries = store.entries();
    OV_FUZZ_CHECK(entries.size() == store.length());
    for (const auto& [key, value] : entries) {
        OV_FUZZ_CHECK(store.has(key) && store.get(key) == value);
    }

    // What was read is written back and read again: the same map, and the same text.
    OV_FUZZ_CHECK(store.save().ok());
    std::string written;
    {
        std::ifstream in(file, std::ios::binary);
        written.assign(std::istreambuf_iterator<char>(in), {});
    }
    ov::SettingsStore again(file, timers, std::nullopt);
    OV_FUZZ_CHECK(again.entries() == entries);
    OV_FUZZ_CHECK(again.save().ok());
    std::string rewritten;
    {
        std::ifstream in(file, std::ios::binary);
        rewritten.assign(std::istreambuf_iterator<char>(in), {});
    }
    OV_FUZZ_CHECK(rewritten == written);
    return 0;
}
