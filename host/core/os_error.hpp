#pragma once
// The texts and kinds of the operating system's errors, as the page is shown them:
// "<path>: <system message> (os error N)".
#include <string>

#include "host/core/result.hpp"

namespace ov {

// The C library's English description of `errnum` followed by " (os error N)", whatever
// the process locale is.
std::string os_error_text(int errnum);

// The kind of failure `errnum` stands for.
ErrorKind error_kind_of(int errnum);

// The error of an operation on `path` that failed with `errnum`.
Error os_error(const std::string& path, int errnum);

}  // namespace ov
