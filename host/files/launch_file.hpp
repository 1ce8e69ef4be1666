#pragma once
// Which launch argument names a file: the one rule for the launch document and for the
// files a second launch hands to the running viewer.
#include <optional>
#include <string>

namespace ov {

// The file `argument` names, or nullopt. An existing regular file given as a path (symbolic
// links followed) is kept as typed. A local "file:" URI, as a file manager passes it, is
// converted like an open-document request (percent-decoded, host empty or "localhost") and
// counts when it names an existing regular file. Arguments that are not UTF-8 name nothing:
// the path travels to the page as JSON text.
std::optional<std::string> launch_file_of(const std::string& argument);

}  // namespace ov
