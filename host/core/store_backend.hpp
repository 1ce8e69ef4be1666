#pragma once
// The settings store as the bridge reaches it: every "store.<operation>" call of the page,
// already permitted, is handed over with its operation name ("load", "get", "set", ...) and
// its argument object. The store's wire format is in PROTOCOL.md.
#include <string_view>

#include "host/core/answer.hpp"

namespace ov {

class StoreBackend {
  public:
    virtual ~StoreBackend() = default;
    virtual void call(std::string_view operation, const Json& args, Reply reply) = 0;
};

// Stands in until a settings store is wired in: answers every call with
// "settings store is not available".
StoreBackend& unavailable_store();

}  // namespace ov
