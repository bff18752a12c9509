/*
 * Decides a link label's behaviour apart from any toolkit: a LinkLabelFace measures, moves, paints
 * and runs timers, and a platform::Desktop starts launches. Attach comes first; until then,
 * fitting and hover do nothing. A click starts a launch, and FollowLaunch checks it at once and on
 * each launch-timer tick, falling back once to the registered browser command. EndClick then
 * settles the visited state.
 */
#include "controls/core/link_label_core.h"

#include "platform/browser_command.h"

namespace quorvel::app::core {

LinkRect FitRectToText(const LinkRect& window, int clientWidth, int clientHeight, int textWidth,
                       int textHeight, unsigned style) {
    LinkRect r = window;
    // The border is the outer size minus the inner size. A window of {10,20,110,60} with a 96×36
    // client and 50×16 text gives w 54 and h 20, and top-left alignment yields {10,20,64,40}. A
    // caption larger than the client makes d negative, so a centred rect grows.
    const int w = textWidth + (r.Width() - clientWidth);
    const int h = textHeight + (r.Height() - clientHeight);

    // Integer division truncates toward zero, so an odd difference leaves the extra pixel inside.
    if (style & kSsCenterImage) {
        const int d = (r.Height() - h) / 2;
        r.top += d;
        r.bottom -= d;
    } else {
        r.bottom = r.top + h;
    }

    if (style & kSsCenter) {
        const int d = (r.Width() - w) / 2;
        r.left += d;
        r.right -= d;
    } else if (style & kSsRight) {
        r.left = r.right - w;
    } else {
        r.right = r.left + w;
    }
    return r;
}

LinkLabelCore::LinkLabelCore(LinkLabelFace& face, platform::Desktop& desktop)
    : m_face(face), m_desktop(desktop) {}

LinkLabelCore::~LinkLabelCore() = default;

void LinkLabelCore::SetLinkURL(std::string url) {
    m_strLinkURL = std::move(url);
    if (m_bAttached) {
        FitToText();
        m_face.SetToolTip(m_strLinkURL);
    }
}

void LinkLabelCore::Attach() {
    if (m_bAttached) {
        return;
    }
    m_bAttached = true;
    // If both are empty they stay empty, and a click then opens nothing and counts as opened.
    if (m_strLinkURL.empty()) {
        m_strLinkURL = m_face.Caption();
    }
    if (m_face.Caption().empty()) {
        m_face.SetCaption(m_strLinkURL);
    }
    FitToText();
    m_face.SetToolTip(m_strLinkURL);
}

void LinkLabelCore::FitToText() {
    if (!m_bAttached) {
        return;
    }
    const LinkFitInput in = m_face.MeasureForFit();
    m_face.MoveTo(
        FitRectToText(in.window, in.clientWidth, in.clientHeight, in.textWidth, in.textHeight, in.style));
}

LinkColour LinkLabelCore::TextColour() const {
    if (m_bHover) {
        return kHoverColour;
    }
    return m_bFollowed ? kVisitedColour : kLinkColour;
}

void LinkLabelCore::OnMouseMove() {
    // Further moves during hover do nothing, so the timer restarts only when hover begins.
    if (!m_bAttached || m_bHover) {
        return;
    }
    m_bHover = true;
    m_face.SetUnderlined(true);
    m_face.InvalidateWithErase(0);
    // A click leaves the timer running; the same timer starts again.
    if (m_bHoverTimer) {
        m_face.StopTimer(LinkTimer::Hover);
    }
    m_face.StartTimer(LinkTimer::Hover, kHoverTimerPeriodMs);
    m_bHoverTimer = true;
}

void LinkLabelCore::OnHoverTimer(bool pointerInside) {
    if (pointerInside) {
        return;
    }
    m_bHover = false;
    if (m_bHoverTimer) {
        m_face.StopTimer(LinkTimer::Hover);
        m_bHoverTimer = false;
    }
    m_face.SetUnderlined(false);
    m_face.InvalidateWithErase(kHoverEndRepaintBelow);
}

void LinkLabelCore::OnLinkClicked() {
    // Clearing hover lets the next mouse move start the hover state and its timer again.
    m_bHover = false;
    if (m_launch) {
        return; // the click before is still being followed
    }
    if (m_strLinkURL.empty()) {
        EndClick(true);
        return;
    }
    m_launch = m_desktop.startUrl(m_strLinkURL);
    m_bLastTry = false;
    FollowLaunch();
}

void LinkLabelCore::OnLaunchTimer() {
    FollowLaunch();
}

void LinkLabelCore::FollowLaunch() {
    // A launch that is decided at once is settled here without waiting for a tick. If startUrl
    // fails at once and the browser command also fails at once, this one call ends in
    // EndClick(false).
    while (m_launch && m_launch->decided()) {
        if (!m_launch->failure()) {
            EndClick(true);
            return;
        }
        std::optional<std::string> command;
        if (!m_bLastTry) {
            command = m_desktop.registeredWebBrowserCommand();
        }
        if (!command) {
            EndClick(false);
            return;
        }
        m_launch = m_desktop.startBrowserCommand(platform::cutBrowserPlaceholder(*command), m_strLinkURL);
        m_bLastTry = true;
    }
    // The flag keeps a second timer from starting while later ticks call this function again.
    if (m_launch && !m_bLaunchTimer) {
        m_face.StartTimer(LinkTimer::Launch, kLaunchLookPeriodMs);
        m_bLaunchTimer = true;
    }
}

void LinkLabelCore::EndClick(bool opened) {
    m_launch.reset();
    if (m_bLaunchTimer) {
        m_face.StopTimer(LinkTimer::Launch);
        m_bLaunchTimer = false;
    }
    // A failed click also clears an earlier visited state.
    m_bFollowed = opened;
    if (!opened) {
        // The colour follows at the next repaint; the beep is the only sign now.
        m_desktop.warningBeep();
        return;
    }
    m_face.InvalidateWithErase(0);
}

} // namespace quorvel::app::core
