#pragma once

#include "platform/desktop.h"

#include <cstdint>
#include <memory>
#include <string>

// What the link label decides, whatever draws it: its colours, its hover and visited states, how it fits
// itself to its caption, and what a click opens. A face (a Qt widget, a Win32 static control) draws it and
// forwards the pointer, its timers and the click.
namespace quorvel::app::core {

struct LinkColour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const LinkColour&) const = default;
    // As a Windows COLORREF: 0x00BBGGRR.
    constexpr std::uint32_t ColorRef() const {
        return std::uint32_t(red) | std::uint32_t(green) << 8 | std::uint32_t(blue) << 16;
    }
};

inline constexpr LinkColour kLinkColour{0, 0, 238};
inline constexpr LinkColour kVisitedColour{85, 26, 139};
inline constexpr LinkColour kHoverColour{255, 0, 0};

// The alignment bits of a static control's style (SS_CENTER, SS_RIGHT, SS_CENTERIMAGE), as the fit reads
// them.
inline constexpr unsigned kSsCenter = 0x0001;
inline constexpr unsigned kSsRight = 0x0002;
inline constexpr unsigned kSsCenterImage = 0x0200;

// A rectangle with exclusive right and bottom edges, as the window system measures controls.
struct LinkRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    // The left and top edges are inside, the right and bottom edges outside.
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool operator==(const LinkRect&) const = default;
};

// Where a control whose outer rectangle is `window` and whose inner rectangle is `clientWidth` by
// `clientHeight` goes when it is fitted to a caption of `textWidth` by `textHeight`: the border is kept,
// and the caption's alignment (`style`) decides which edges stay.
LinkRect FitRectToText(const LinkRect& window, int clientWidth, int clientHeight, int textWidth,
                       int textHeight, unsigned style);

// What a fit needs to know of the control: its outer rectangle in its parent's coordinates, its inner
// size, the extent of its whole caption as one line in the underlined font, and its alignment style.
struct LinkFitInput {
    LinkRect window;
    int clientWidth = 0;
    int clientHeight = 0;
    int textWidth = 0;
    int textHeight = 0;
    unsigned style = 0;
};

enum class LinkTimer { Hover, Launch };

inline constexpr int kHoverTimerPeriodMs = 100;
// How often a click's launch is looked at until its outcome is known.
inline constexpr int kLaunchLookPeriodMs = 50;
// How far below the label the repaint reaches when the hover state ends: the underline may reach there.
inline constexpr int kHoverEndRepaintBelow = 10;

// What a link label face does for the core. Captions, addresses and tooltips are UTF-8.
class LinkLabelFace {
public:
    virtual ~LinkLabelFace() = default;

    virtual std::string Caption() const = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual LinkFitInput MeasureForFit() const = 0;
    // Moves and sizes the control to `rect`, in its parent's coordinates.
    virtual void MoveTo(const LinkRect& rect) = 0;
    // Draws the caption from now on with the underlined font, or with the plain one.
    virtual void SetUnderlined(bool underlined) = 0;
    // The tooltip's text; the first call creates the tooltip over the control's present rectangle.
    virtual void SetToolTip(const std::string& text) = 0;
    // Repaints the control with its background erased, `extendBelow` pixels below it included.
    virtual void InvalidateWithErase(int extendBelow) = 0;
    virtual void StartTimer(LinkTimer timer, int periodMs) = 0;
    virtual void StopTimer(LinkTimer timer) = 0;
};

class LinkLabelCore {
public:
    LinkLabelCore(LinkLabelFace& face, platform::Desktop& desktop);
    ~LinkLabelCore();
    LinkLabelCore(const LinkLabelCore&) = delete;
    LinkLabelCore& operator=(const LinkLabelCore&) = delete;

    // Stores the address; once attached, fits the control again and puts the address into the tooltip.
    void SetLinkURL(std::string url);
    // Turns the control into a link, once, after its caption, alignment and place are set and its fonts
    // made: an empty address becomes the caption, an empty caption the address; then it fits itself and
    // gets its tooltip.
    void Attach();
    // Fits the control to its caption; nothing before it is attached.
    void FitToText();

    // The pointer moved over the control: the hover state starts, unless it holds already.
    void OnMouseMove();
    // The hover timer's tick, with whether the pointer is inside the control at that moment: outside ends
    // the hover state.
    void OnHoverTimer(bool pointerInside);
    // Opens the address: the desktop first, then the command registered for web pages. Each launch is
    // followed until its outcome is known (the launch timer), without blocking the window. A success shows
    // the visited colour, a failure beeps. An empty address opens nothing and counts as opened. A click
    // while the one before is still followed starts nothing.
    void OnLinkClicked();
    void OnLaunchTimer();

    bool IsAttached() const { return m_bAttached; }
    bool IsHover() const { return m_bHover; }
    bool IsFollowed() const { return m_bFollowed; }
    bool IsHoverTimerRunning() const { return m_bHoverTimer; }
    bool IsLaunching() const { return m_launch != nullptr; }
    const std::string& LinkURL() const { return m_strLinkURL; }
    // The colour the caption is drawn in at the next paint.
    LinkColour TextColour() const;

private:
    void FollowLaunch();
    void EndClick(bool opened);

    LinkLabelFace& m_face;
    platform::Desktop& m_desktop;
    bool m_bAttached = false;
    bool m_bHover = false;
    bool m_bFollowed = false;
    bool m_bHoverTimer = false;
    std::string m_strLinkURL;
    // The launch a click is waiting for, and whether it is the registered browser command, the last try.
    std::unique_ptr<platform::Launch> m_launch;
    bool m_bLastTry = false;
    bool m_bLaunchTimer = false;
};

} // namespace quorvel::app::core
