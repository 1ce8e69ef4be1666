#pragma once
// The one error value of the core: an operation gives its value or an Error. The kind lets a
// caller tell failures apart ("file gone" from "permission denied"); the text is what the
// page sees, unchanged, as the rejection of its call.
#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace ov {

enum class ErrorKind {
    not_found,          // no such file, folder or name
    permission_denied,  // the system refused access
    not_regular_file,   // a folder, device, FIFO or socket where a file was wanted
    invalid_argument,   // the call's arguments or message are malformed
    invalid_data,       // a file holds what it may not (text that is not UTF-8)
    refused,            // the operation is not granted to the caller
    unsupported,        // no such operation, or this host does not offer it
    io,                 // any other failure of the system or the platform
};

struct Error {
    ErrorKind kind = ErrorKind::io;
    std::string text;

    bool operator==(const Error&) const = default;
};

// A value of type T, or an Error.
template <typename T>
class [[nodiscard]] Result {
  public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}      // NOLINT: implicit
    Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}  // NOLINT: implicit

    bool ok() const { return state_.index() == 0; }

    const T& value() const& {
        assert(ok());
        return std::get<0>(state_);
    }
    T&& take_value() && {
        assert(ok());
        return std::get<0>(std::move(state_));
    }
    const Error& error() const {
        assert(!ok());
        return std::get<1>(state_);
    }
    Error&& take_error() && {
        assert(!ok());
        return std::get<1>(std::move(state_));
    }

  private:
    std::variant<T, Error> state_;
};

// Success without a value, or an Error.
template <>
class [[nodiscard]] Result<void> {
  public:
    Result() = default;
    Result(Error error) : error_(std::move(error)), ok_(false) {}  // NOLINT: implicit

    bool ok() const { return ok_; }
    const Error& error() const {
        assert(!ok());
        return error_;
    }
    Error&& take_error() && {
        assert(!ok());
        return std::move(error_);
    }

  private:
    Error error_;
    bool ok_ = true;
};

using Status = Result<void>;

}  // namespace ov
