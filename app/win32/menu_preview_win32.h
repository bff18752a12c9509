#pragma once

#include "app/core/check_job.h"
#include "app/core/menu_preview_model.h"

#include <windows.h>

#include <string>
#include <vector>

namespace quorvel::app::win32 {

// Identifiers of the preview's controls, for the window's tests as for the code. The button of the tree's
// button N is kIdButtonFirst + N, a child of the columns area.
inline constexpr int kIdPreviewSummary = 1101;
inline constexpr int kIdPreviewColumns = 1102;
inline constexpr int kIdPreviewCommand = 1103;
inline constexpr int kIdPreviewFindings = 1104;
inline constexpr int kIdPreviewLine = 1105;
inline constexpr int kIdPreviewFindingsLabel = 1106;
inline constexpr int kIdPreviewCheckAgain = 1107;
inline constexpr int kIdButtonFirst = 2000;

// The Menu Preview's Win32 face: a top-level window owned by the main window that draws what the window
// core's preview model decides (the columns of the menu as the game shows it, each submenu beside its
// button, the command of the button under the pointer, the game's findings) and forwards the pointer, the
// clicks and the chosen finding to it. Closing it hides it; it lives as long as the main window.
class CMenuPreview final {
public:
    CMenuPreview(HINSTANCE instance, HWND owner);
    ~CMenuPreview();
    CMenuPreview(const CMenuPreview&) = delete;
    CMenuPreview& operator=(const CMenuPreview&) = delete;

    // Shows and activates the window, making it first; true when it was made just now.
    bool Open();
    void SetGameView(const std::string& fileName, const core::GameView& view,
                     const core::ReportEncoding& encoding);
    void SetEncoding(const core::ReportEncoding& encoding);
    // Shows that there is no reading, and why; Check Again asks the owner to check the file (its IDOK).
    void SetNotice(const std::string& fileName, core::PreviewNotice notice);
    // The keyboard of the window's own controls (Tab between them), from the program's message loop.
    bool TranslateDialogKey(MSG& message);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ColumnsProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                       DWORD_PTR self);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnColumnsMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void Create();
    void Layout();
    void ShowAll();
    void ShowTexts();
    // Makes the buttons of the open columns anew; later, from the message loop, when the button under the
    // pointer asked for it.
    void ShowColumns();
    void PlaceButtons();
    void Scroll(int bar, int request, int amount = 0);
    void ScrollToTarget();
    void PointAt(int button);
    void OnFindingChosen(int row);

    HINSTANCE m_hInstance;
    HWND m_owner;
    HWND m_hWnd = nullptr;
    HWND m_columns = nullptr;
    HWND m_summary = nullptr;
    HWND m_checkAgain = nullptr;
    HWND m_command = nullptr;
    HWND m_findingsLabel = nullptr;
    HWND m_findings = nullptr;
    HWND m_line = nullptr;
    HFONT m_font = nullptr;
    core::MenuPreviewModel m_model;

    struct Placed {
        HWND window;
        RECT rect; // in the columns' content, before scrolling
    };
    std::vector<Placed> m_buttons;
    std::vector<std::u16string> m_findingTexts;
    POINT m_scroll{};
    SIZE m_content{};
    int m_pointed = -1;
};

} // namespace quorvel::app::win32
