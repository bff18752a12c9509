#pragma once

#include <string>
#include <string_view>

// What the window's link label shows and opens, as chosen when Quorvel is built.
namespace quorvel::app::core {

// The address the build names (QUORVEL_LINK_URL); empty when it names none.
std::string_view ConfiguredLinkAddress();
// The caption, saying what the address opens (QUORVEL_LINK_CAPTION).
std::string_view LinkCaption();

// The address the link opens: `configured`, else the program's own help page as a file address, so that
// the link always opens something real; empty when there is neither.
std::string LinkAddress(std::string_view configured, std::string_view installedHelpPage);

// A local file's address: "file://" and the absolute path, with every byte an address may not hold as it
// is percent-encoded. A Windows path ("C:\a b\x.html") becomes "file:///C:/a%20b/x.html".
std::string FileUrl(std::string_view path);

} // namespace quorvel::app::core
