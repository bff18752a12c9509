#pragma once

#include "platform/desktop.h"

#include <windows.h>

#include <memory>
#include <string>

namespace quorvel::controls::win32 {

// A static control of a dialog template made into a web link: link colours, an underline and the hover
// colour while the pointer is over it, a hand cursor, a tooltip with its address, and a click that opens
// the address in the user's browser, then shows the visited colour or beeps. The dialog attaches it to its
// control, gives it its address, and hands it the control's colour request, click notification and the
// messages of its loop (for the tooltip).
class CLinkLabel {
public:
    explicit CLinkLabel(platform::Desktop& desktop);
    ~CLinkLabel();
    CLinkLabel(const CLinkLabel&) = delete;
    CLinkLabel& operator=(const CLinkLabel&) = delete;

    // Subclasses `control` and fits it to its caption; before SetLinkURL the address is the caption.
    void Attach(HWND control);
    void SetLinkURL(std::string url);
    HWND Window() const { return m_hWnd; }

    // The parent's WM_CTLCOLORSTATIC for the control: the text colour of the state, a transparent caption.
    HBRUSH OnCtlColor(HDC dc) const;
    // The parent's STN_CLICKED for the control.
    void OnLinkClicked();
    // Every message of the dialog's loop: those of the control reach the tooltip.
    void RelayEvent(const MSG& message) const;

    bool IsHover() const { return m_bHover; }
    bool IsFollowed() const { return m_bFollowed; }
    COLORREF TextColour() const;

private:
    static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR self);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void FitToText();
    void LoadHandCursor();
    void OnMouseMove();
    void OnHoverTimer();
    void FollowLaunch();
    void EndClick(bool opened);

    static constexpr UINT_PTR kHoverTimerID = 100;
    static constexpr UINT kHoverTimerPeriodMs = 100;
    static constexpr UINT_PTR kLaunchTimerID = 101;
    static constexpr UINT kLaunchTimerPeriodMs = 50;
    // How far below the control the repaint reaches when the hover state ends.
    static constexpr int kHoverEndRepaintBelow = 10;

    platform::Desktop& m_desktop;
    HWND m_hWnd = nullptr;
    const COLORREF m_clrLink = RGB(0, 0, 238);
    const COLORREF m_clrVisited = RGB(85, 26, 139);
    const COLORREF m_clrHover = RGB(255, 0, 0);
    bool m_bHover = false;
    bool m_bFollowed = false;
    std::string m_strLinkURL; // UTF-8
    HFONT m_fontUnderline = nullptr;
    HFONT m_fontNormal = nullptr;
    HCURSOR m_hHandCursor = nullptr;
    bool m_bOwnsCursor = false;
    HWND m_wndTip = nullptr;
    std::unique_ptr<platform::Launch> m_launch;
    bool m_bLastTry = false;
};

} // namespace quorvel::controls::win32
