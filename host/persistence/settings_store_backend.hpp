#pragma once
// The bridge's "store.<operation>" calls served by the table of open settings stores. The
// wire format (arguments and answers) is in host/bridge/PROTOCOL.md.
#include "host/core/store_backend.hpp"
#include "host/persistence/store_table.hpp"

namespace ov {

class SettingsStoreBackend final : public StoreBackend {
  public:
    explicit SettingsStoreBackend(StoreTable& stores) : stores_(stores) {}
    void call(std::string_view operation, const Json& args, Reply reply) override;

  private:
    Answer open(std::string_view operation, const Json& args);
    Answer find(std::string_view operation, const Json& args);
    Answer on_store(std::string_view operation, const Json& args);

    StoreTable& stores_;
};

}  // namespace ov
