#pragma once

namespace quorvel::app {

// Something that handles command identifiers. A window passes the commands it does not handle on to the
// next target (the main window to the application object).
class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;
    // True when `id` was handled.
    virtual bool OnCmdMsg(int id) = 0;
};

} // namespace quorvel::app
