#pragma once

#include "controls/core/link_label_core.h"
#include "platform/desktop.h"

#include <windows.h>

#include <string>

namespace quorvel::controls::win32 {

// A static control of a dialog template made into a web link: link colours, an underline and the hover
// colour while the pointer is over it, a hand cursor, a tooltip with its address, and a click that opens
// the address in the user's browser, then shows the visited colour or beeps. What it decides is the window
// core's link label; this draws it. The dialog attaches it to its control, gives it its address, and hands
// it the control's colour request, its click notification and the messages of its loop (for the tooltip).
class CLinkLabel final : private app::core::LinkLabelFace {
public:
    explicit CLinkLabel(platform::Desktop& desktop);
    ~CLinkLabel() override;
    CLinkLabel(const CLinkLabel&) = delete;
    CLinkLabel& operator=(const CLinkLabel&) = delete;

    // Subclasses `control`, makes its fonts and fits it to its caption; before SetLinkURL the address is
    // the caption.
    void Attach(HWND control);
    void SetLinkURL(std::string url) { m_core.SetLinkURL(std::move(url)); }
    HWND Window() const { return m_hWnd; }

    // The parent's WM_CTLCOLORSTATIC for the control: the text colour of the state, a transparent caption.
    HBRUSH OnCtlColor(HDC dc) const;
    // The parent's STN_CLICKED for the control.
    void OnLinkClicked() { m_core.OnLinkClicked(); }
    // Every message of the dialog's loop: those of the control reach the tooltip.
    void RelayEvent(const MSG& message) const;

    const app::core::LinkLabelCore& State() const { return m_core; }

private:
    std::string Caption() const override;
    void SetCaption(const std::string& caption) override;
    app::core::LinkFitInput MeasureForFit() const override;
    void MoveTo(const app::core::LinkRect& rect) override;
    void SetUnderlined(bool underlined) override;
    void SetToolTip(const std::string& text) override;
    void InvalidateWithErase(int extendBelow) override;
    void StartTimer(app::core::LinkTimer timer, int periodMs) override;
    void StopTimer(app::core::LinkTimer timer) override;

    static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                         DWORD_PTR self);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void LoadHandCursor();
    void OnHoverTimer();

    app::core::LinkLabelCore m_core;
    HWND m_hWnd = nullptr;
    HFONT m_fontUnderline = nullptr;
    HFONT m_fontNormal = nullptr;
    HCURSOR m_hHandCursor = nullptr;
    bool m_bOwnsCursor = false;
    HWND m_wndTip = nullptr;
};

} // namespace quorvel::controls::win32
