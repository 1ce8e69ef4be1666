/*
 * Answers each call at once, before `call` returns, with an `unsupported` error, through one
 * object without state that all callers share.
 */
#include "host/core/store_backend.hpp"

namespace ov {
namespace {

class UnavailableStore final : public StoreBackend {
  public:
    void call(std::string_view /*operation*/, const Json& /*args*/, Reply reply) override {
        reply(Error{ErrorKind::unsupported, "settings store is not available"});
    }
};

}  // namespace

StoreBackend& unavailable_store() {
    static UnavailableStore store;
    return store;
}

}  // namespace ov
