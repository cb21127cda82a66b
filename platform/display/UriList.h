// What a drop of files from another program (a file manager) brings: a text/uri-list (one URI a
// line, CR LF between them, "#" starting a comment), as XDND and the Wayland data device carry
// it alike. A file URI of this computer becomes its path, percent-decoded; anything else stays
// the URI it is, for the program to tell the person that it cannot open it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The local path a URI names: file:///path, file://localhost/path or file://HOST/path where
// HOST is this computer's name, with its %XX escapes decoded. Nothing for another scheme,
// another computer, a relative or malformed URI, or a path with a NUL in it.
std::optional<std::string> LocalPathOfUri(std::string_view uri, std::string_view hostName);
// The items of a uri-list, in order: the local path of each file URI of this computer, the URI
// itself for any other.
std::vector<std::string> DroppedItems(std::string_view uriList, std::string_view hostName);

} // namespace platform
