#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvel::cli::lsp {

// The help page as a file: URI, where the window finds it too: installed beside the program
// (../share/quorvel/readme.html from its folder, or beside it on Windows), else in the sources the program
// was built from. Empty when neither is there.
std::string HelpPageUri();

// `path`, absolute, as a file: URI: the bytes of its UTF-8 name that a URI cannot hold as they are
// written %XX; a Windows path gets its drive letter after a /.
std::string FileUri(const std::string& path);
// The path a file: URI names, its %XX decoded ("file:///C:/a%20b" is "C:/a b"); nothing for any other URI.
std::optional<std::string> PathOfFileUri(std::string_view uri);

} // namespace quorvel::cli::lsp
