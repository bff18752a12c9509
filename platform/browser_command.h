#pragma once

#include <string>
#include <string_view>

namespace quorvel::platform {

// Where a registered browser command says the address goes. The Windows registry writes "%1"; a desktop
// entry's Exec line writes a field code (%u, %U, %f, %F), and "%1" is taken there too. On Windows the field
// codes mean nothing: a percent sign followed by those letters is part of the command, for example in
// C:\Users\%USERNAME%\b.exe, and cutting there would lose the program.
enum class CommandStyle { Windows, DesktopEntry };

#ifdef _WIN32
inline constexpr CommandStyle kSystemCommandStyle = CommandStyle::Windows;
#else
inline constexpr CommandStyle kSystemCommandStyle = CommandStyle::DesktopEntry;
#endif

// The command is kept up to the first placeholder in quotation marks, or else up to the first bare one;
// whatever followed it is dropped, and the address is then added after one space. A command without a
// placeholder is kept whole.
std::string cutBrowserPlaceholder(std::string_view command, CommandStyle style = kSystemCommandStyle);

} // namespace quorvel::platform
