/*
 * Runs the Menu Preview, a separate window owned by the main one, showing the model's columns of
 * menu buttons, a list of findings and two lines of text. SetGameView, SetNotice and SetEncoding
 * feed the model and, once the window exists, ShowAll refills every control. ShowColumns rebuilds
 * the buttons, and PlaceButtons moves them by the scroll offset. Each window finds its
 * CMenuPreview through GWLP_USERDATA, set at WM_NCCREATE from the create parameter. Pointing at or
 * clicking a button, or choosing a finding, goes to the model, which decides whether the columns
 * must be rebuilt and where to scroll.
 */
#include "app/win32/menu_preview_win32.h"

#include "app/win32/place_win32.h"
#include "res/resource.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>

namespace quorvel::app::win32 {

namespace {

constexpr wchar_t kWindowClass[] = L"QuorvelMenuPreview";
constexpr wchar_t kColumnsClass[] = L"QuorvelMenuPreviewColumns";
// Asks the window to make its columns anew, once the pointer's message is done with the old buttons.
constexpr UINT kShowColumnsMessage = WM_APP + 1;

// Hands a UTF-16 string's buffer to the wide Win32 calls, which works because wchar_t is 16 bits
// on Windows.
const wchar_t* WideText(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

template <typename T> T* Self(HWND window) {
    return reinterpret_cast<T*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// The preview may be opened many times: each class is registered by the first opening only.
void RegisterClassOnce(HINSTANCE instance, const wchar_t* name, WNDPROC proc, int background) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // Success here means an earlier opening already registered the class.
    if (GetClassInfoExW(instance, name, &windowClass)) {
        return;
    }
    windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = proc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    // A system colour brush is given as its colour index plus one, so the preview is painted in
    // the button-face colour and the button area in the app-workspace colour.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(background + 1));
    windowClass.lpszClassName = name;
    RegisterClassExW(&windowClass);
}

void RegisterClasses(HINSTANCE instance, WNDPROC windowProc, WNDPROC columnsProc) {
    RegisterClassOnce(instance, kWindowClass, windowProc, COLOR_BTNFACE);
    RegisterClassOnce(instance, kColumnsClass, columnsProc, COLOR_APPWORKSPACE);
}

// Attaches `self` to a window as it is made.
void AttachOnCreate(HWND window, UINT message, LPARAM lParam) {
    // WM_NCCREATE is the first message that carries the create parameters; a window made with a
    // null parameter stores null, and Self then finds no object.
    if (message == WM_NCCREATE) {
        SetWindowLongPtrW(
            window, GWLP_USERDATA,
            reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    }
}

// The font's height in pixels. The font is selected into a screen device context only for this
// measurement, then put back.
int LineHeight(HWND window, HFONT font) {
    HDC dc = GetDC(window);
    const HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return static_cast<int>(metrics.tmHeight);
}

int TextWidth(HDC dc, const std::u16string& text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, WideText(text), static_cast<int>(text.size()), &size);
    return static_cast<int>(size.cx);
}

// A control's own visibility, whether or not its window is shown.
bool Shown(HWND control) {
    // Layout and ShowAll read Check Again's state through this, so it stays right while the
    // preview window itself is hidden.
    return (GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0;
}

} // namespace

CMenuPreview::CMenuPreview(HINSTANCE instance, HWND owner) : m_hInstance(instance), m_owner(owner) {}

CMenuPreview::~CMenuPreview() {
    if (m_hWnd != nullptr) {
        DestroyWindow(m_hWnd);
    }
}

bool CMenuPreview::Open() {
    // Returns true only when this call made the window; later calls just show and raise the
    // existing one.
    const bool made = m_hWnd == nullptr;
    if (made) {
        Create();
    }
    ShowWindow(m_hWnd, SW_SHOWNORMAL);
    SetForegroundWindow(m_hWnd);
    return made;
}

void CMenuPreview::Create() {
    RegisterClasses(m_hInstance, WindowProc, ColumnsProc);
    m_font = reinterpret_cast<HFONT>(SendMessageW(m_owner, WM_GETFONT, 0, 0));
    RECT owner{};
    GetWindowRect(m_owner, &owner);
    // The window is as wide as its owner and a quarter taller. This object is the create
    // parameter, so WindowProc sets m_hWnd during this call.
    m_hWnd = CreateWindowExW(0, kWindowClass, L"Menu Preview", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                             CW_USEDEFAULT, CW_USEDEFAULT, owner.right - owner.left,
                             (owner.bottom - owner.top) * 5 / 4, m_owner, nullptr, m_hInstance, this);
    const auto make = [&](const wchar_t* windowClass, const wchar_t* text, DWORD style, int id,
                          DWORD exStyle = 0) {
        // Only the columns area gets this object as its create parameter; the other windows are
        // standard controls.
        HWND control = CreateWindowExW(exStyle, windowClass, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                                       m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), m_hInstance,
                                       id == kIdPreviewColumns ? this : nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
        return control;
    };
    m_summary = make(L"Static", L"", SS_LEFT | SS_NOPREFIX, kIdPreviewSummary);
    m_checkAgain = make(L"Button", WideText(std::u16string(core::kPreviewCheckAgain)),
                        WS_TABSTOP | BS_PUSHBUTTON, kIdPreviewCheckAgain);
    // Starts hidden. ShowAll shows it when the model offers a check, then lays the window out
    // again.
    ShowWindow(m_checkAgain, SW_HIDE);
    m_columns = make(kColumnsClass, L"", WS_HSCROLL | WS_VSCROLL | WS_CLIPCHILDREN, kIdPreviewColumns,
                     WS_EX_CLIENTEDGE);
    m_command = make(L"Static", L"", SS_LEFT | SS_NOPREFIX, kIdPreviewCommand);
    m_findingsLabel =
        make(L"Static", L"What the game makes of the file:", SS_LEFT | SS_NOPREFIX, kIdPreviewFindingsLabel);
    // A finding's line never runs off the window: the list cuts it with an ellipsis and shows the whole
    // text on hover.
    m_findings = make(WC_LISTVIEWW, L"",
                      WS_TABSTOP | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                      kIdPreviewFindings, WS_EX_CLIENTEDGE);
    SendMessageW(m_findings, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP | LVS_EX_LABELTIP);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    column.cx = 100;
    SendMessageW(m_findings, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    m_line = make(L"Static", L"", SS_LEFT | SS_NOPREFIX, kIdPreviewLine);
    Layout();
    PlaceOverOwner(m_hWnd);
}

bool CMenuPreview::TranslateDialogKey(MSG& message) {
    // Hands Tab and Escape to dialog handling only for messages aimed at the visible preview or
    // its controls. Escape then arrives in OnMessage as IDCANCEL.
    return m_hWnd != nullptr && IsWindowVisible(m_hWnd) &&
           (message.hwnd == m_hWnd || IsChild(m_hWnd, message.hwnd)) && ::IsDialogMessageW(m_hWnd, &message);
}

void CMenuPreview::SetGameView(const std::string& fileName, const core::GameView& view,
                               const core::ReportEncoding& encoding) {
    m_model.SetView(fileName, view, encoding);
    // A new view starts unscrolled, with nothing pointed at. The controls are refilled only when
    // the window exists.
    m_scroll = {};
    m_pointed = -1;
    if (m_hWnd != nullptr) {
        ShowAll();
    }
}

void CMenuPreview::SetNotice(const std::string& fileName, core::PreviewNotice notice) {
    m_model.SetNotice(fileName, notice);
    m_scroll = {};
    m_pointed = -1;
    if (m_hWnd != nullptr) {
        ShowAll();
    }
}

void CMenuPreview::SetEncoding(const core::ReportEncoding& encoding) {
    m_model.SetEncoding(encoding);
    if (m_hWnd != nullptr) {
        ShowAll();
    }
}

void CMenuPreview::Layout() {
    RECT client{};
    GetClientRect(m_hWnd, &client);
    const int line = LineHeight(m_hWnd, m_font);
    // Example: a 16-pixel font gives a margin of 10, and each control then sits 5 pixels below the
    // one above it.
    const int margin = line / 2 + 2;
    const int width = std::max(0, static_cast<int>(client.right) - 2 * margin);
    int top = margin;
    const auto place = [&](HWND control, int height) {
        MoveWindow(control, margin, top, width, height, TRUE);
        top += height + margin / 2;
    };
    // These are the heights of every part but the columns area, plus margins; the columns area
    // takes the rest, but never less than four lines. With a line of 16 and a margin of 10 this is
    // 290, so a 500-pixel client leaves 210.
    const int fixed = line * 2 + line * 2 + line + line * 8 + line * 2 + margin * 5;
    place(m_summary, line * 2);
    // Check Again, when offered, at the right of the summary, which gives it room.
    if (Shown(m_checkAgain)) {
        HDC dc = GetDC(m_checkAgain);
        const HGDIOBJ old = SelectObject(dc, m_font);
        // The button gets a line height of padding on each side of its caption, and the summary
        // gives up the button's width plus a margin.
        const int buttonWidth = TextWidth(dc, std::u16string(core::kPreviewCheckAgain)) + line * 2;
        SelectObject(dc, old);
        ReleaseDC(m_checkAgain, dc);
        const int summaryTop = margin;
        MoveWindow(m_summary, margin, summaryTop, std::max(0, width - buttonWidth - margin), line * 2, TRUE);
        MoveWindow(m_checkAgain, margin + width - buttonWidth, summaryTop, buttonWidth, line * 2, TRUE);
    }
    place(m_columns, std::max(line * 4, static_cast<int>(client.bottom) - fixed));
    place(m_command, line * 2);
    place(m_findingsLabel, line);
    place(m_findings, line * 8);
    place(m_line, line * 2);
    // The one column as wide as the list with its scroll bar, so that a long line is cut, not scrolled.
    RECT list{};
    GetWindowRect(m_findings, &list);
    // The list's outer width, less its two client edges and the vertical scroll bar, is its text
    // width; never below zero.
    SendMessageW(m_findings, LVM_SETCOLUMNWIDTH, 0,
                 std::max(0L, list.right - list.left - 2 * GetSystemMetrics(SM_CXEDGE) -
                                  GetSystemMetrics(SM_CXVSCROLL)));
    PlaceButtons();
}

void CMenuPreview::ShowAll() {
    SetWindowTextW(m_summary, WideText(m_model.Summary()));
    // Layout runs only when Check Again appears or goes, since only then does the summary's width
    // change.
    if (Shown(m_checkAgain) != m_model.OffersCheck()) {
        ShowWindow(m_checkAgain, m_model.OffersCheck() ? SW_SHOW : SW_HIDE);
        Layout();
    }
    // The texts are kept per row so that the hover tip in OnMessage can read them by item index.
    m_findingTexts.clear();
    // Redraw is off while the list is emptied and refilled, and LVM_SETITEMCOUNT sizes the list
    // for all its rows at once.
    SendMessageW(m_findings, WM_SETREDRAW, FALSE, 0);
    SendMessageW(m_findings, LVM_DELETEALLITEMS, 0, 0);
    SendMessageW(m_findings, LVM_SETITEMCOUNT, m_model.FindingCount(), 0);
    for (std::size_t row = 0; row < m_model.FindingCount(); ++row) {
        m_findingTexts.push_back(m_model.FindingText(row));
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(row);
        item.pszText = const_cast<wchar_t*>(WideText(m_findingTexts.back()));
        SendMessageW(m_findings, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    SendMessageW(m_findings, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(m_findings, nullptr, TRUE);
    ShowColumns();
    ShowTexts();
}

void CMenuPreview::ShowTexts() {
    // PointAt calls only this when the buttons themselves need not change.
    SetWindowTextW(m_command, WideText(m_model.CommandText()));
    SetWindowTextW(m_line, WideText(m_model.LineText()));
}

void CMenuPreview::ShowColumns() {
    // Every button is destroyed and made again from the model, since captions, lit states and
    // column shapes may all have changed.
    for (const Placed& button : m_buttons) {
        DestroyWindow(button.window);
    }
    m_buttons.clear();
    const int line = LineHeight(m_hWnd, m_font);
    // Example: a 16-pixel line gives rows 28 pixels high and 16 pixels of padding on each side of
    // a caption.
    const int rowHeight = line + line / 2 + 4;
    const int padding = line;
    HDC dc = GetDC(m_columns);
    const HGDIOBJ old = SelectObject(dc, m_font);
    int left = 0;
    int bottom = 0;
    for (const core::PreviewColumn& column : m_model.Columns()) {
        // The column is as wide as its widest label: a label the game shows whole is never cut here.
        int width = TextWidth(dc, u"MMMMMMMMMMMMMMMMMMMM");
        for (const core::PreviewButton& row : column.buttons) {
            width = std::max(width, TextWidth(dc, row.Caption()) + 2 * padding);
        }
        // Each column begins firstRow row heights down the area.
        int top = column.firstRow * rowHeight;
        for (const core::PreviewButton& row : column.buttons) {
            // Plain BS_CHECKBOX, not the automatic kind, keeps a click from changing the lit look,
            // which only BM_SETCHECK sets from the model. The ID carries the button's index for
            // PointAt and ScrollToTarget.
            HWND button = CreateWindowExW(
                0, L"Button", WideText(row.Caption()),
                WS_CHILD | WS_VISIBLE | BS_CHECKBOX | BS_PUSHLIKE | BS_LEFT | BS_VCENTER, 0, 0, 0, 0,
                m_columns, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kIdButtonFirst + row.index)),
                m_hInstance, nullptr);
            SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
            SendMessageW(button, BM_SETCHECK, row.lit ? BST_CHECKED : BST_UNCHECKED, 0);
            // The subclass reports mouse moves over the button to PointAt.
            SetWindowSubclass(button, ButtonProc, 0, reinterpret_cast<DWORD_PTR>(this));
            m_buttons.push_back({button, {left, top, left + width, top + rowHeight}});
            top += rowHeight;
        }
        bottom = std::max(bottom, top);
        left += width;
    }
    SelectObject(dc, old);
    ReleaseDC(m_columns, dc);
    // Total content size: the sum of the column widths by the lowest column bottom.
    m_content = {left, bottom};
    PlaceButtons();
}

void CMenuPreview::PlaceButtons() {
    if (m_columns == nullptr) {
        return;
    }
    RECT view{};
    GetClientRect(m_columns, &view);
    // Keeps the offset inside the content. With content 300 high in a 200-pixel view, a y of 150
    // becomes 100; content smaller than the view gives 0.
    m_scroll.x = std::max(0L, std::min(m_scroll.x, m_content.cx - view.right));
    m_scroll.y = std::max(0L, std::min(m_scroll.y, m_content.cy - view.bottom));
    for (int bar : {SB_HORZ, SB_VERT}) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        // A range from 0 to size minus one with a page the size of the view, so a bar is hidden
        // when its content fits.
        info.nMax = static_cast<int>(bar == SB_HORZ ? m_content.cx : m_content.cy) - 1;
        info.nPage = static_cast<UINT>(bar == SB_HORZ ? view.right : view.bottom);
        info.nPos = static_cast<int>(bar == SB_HORZ ? m_scroll.x : m_scroll.y);
        SetScrollInfo(m_columns, bar, &info, TRUE);
    }
    for (const Placed& button : m_buttons) {
        MoveWindow(button.window, button.rect.left - m_scroll.x, button.rect.top - m_scroll.y,
                   button.rect.right - button.rect.left, button.rect.bottom - button.rect.top, TRUE);
    }
}

void CMenuPreview::Scroll(int bar, int request, int amount) {
    RECT view{};
    GetClientRect(m_columns, &view);
    // One line step is two text lines; a page is the view's width or height. The position may
    // leave the content here, and PlaceButtons clamps it.
    const int line = LineHeight(m_hWnd, m_font) * 2;
    const int page = bar == SB_HORZ ? view.right : view.bottom;
    LONG& position = bar == SB_HORZ ? m_scroll.x : m_scroll.y;
    switch (request) {
    case SB_LINEUP:
        position -= line;
        break;
    case SB_LINEDOWN:
        position += line;
        break;
    case SB_PAGEUP:
        position -= page;
        break;
    case SB_PAGEDOWN:
        position += page;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        // Takes the 32-bit track position from GetScrollInfo rather than the 16-bit one in the
        // message, so a tall content is not cut off.
        GetScrollInfo(m_columns, bar, &info);
        position = info.nTrackPos;
        break;
    }
    // Any other request, such as the wheel's -1, moves by amount pixels.
    default:
        position += amount;
        break;
    }
    PlaceButtons();
}

void CMenuPreview::ScrollToTarget() {
    // The target button is found by control ID; when none matches, nothing scrolls.
    const int target = m_model.TakeScrollTarget();
    for (const Placed& button : m_buttons) {
        if (GetDlgCtrlID(button.window) != kIdButtonFirst + target) {
            continue;
        }
        RECT view{};
        GetClientRect(m_columns, &view);
        // Horizontally, the button is brought to the left edge only when it is not wholly in view.
        if (button.rect.left < m_scroll.x || button.rect.right > m_scroll.x + view.right) {
            m_scroll.x = button.rect.left;
        }
        if (button.rect.top < m_scroll.y || button.rect.bottom > m_scroll.y + view.bottom) {
            // Vertically, the button's bottom goes to the middle of the view: a button ending at
            // 400 in a 200-pixel view gives a y of 300, which PlaceButtons then clamps.
            m_scroll.y = button.rect.bottom - view.bottom / 2;
        }
        PlaceButtons();
        return;
    }
}

void CMenuPreview::PointAt(int button) {
    // Mouse moves arrive many times over the same button, and only a change of button reaches the
    // model.
    if (button == m_pointed) {
        return;
    }
    m_pointed = button;
    if (m_model.PointAt(button)) {
        // Rebuilding waits for the posted message because this call may come from the WM_MOUSEMOVE
        // of a button that ShowColumns would destroy.
        PostMessageW(m_hWnd, kShowColumnsMessage, 0, 0);
    }
    ShowTexts();
}

void CMenuPreview::OnFindingChosen(int row) {
    if (row < 0) {
        return;
    }
    m_model.ClickFinding(static_cast<std::size_t>(row));
    // The pointer is taken to be on the model's selection, so a later move over that button is not
    // sent to the model again.
    m_pointed = m_model.Selected();
    ShowColumns();
    ShowTexts();
    // Runs after ShowColumns, which rebuilds the m_buttons list and rectangles that ScrollToTarget
    // searches.
    ScrollToTarget();
}

LRESULT CALLBACK CMenuPreview::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The object is attached first so that WM_NCCREATE itself can set m_hWnd. Any message that
    // comes before it goes to DefWindowProcW.
    AttachOnCreate(window, message, lParam);
    CMenuPreview* self = Self<CMenuPreview>(window);
    if (self == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (message == WM_NCCREATE) {
        self->m_hWnd = window;
    }
    // After WM_NCDESTROY the handles are dead. Clearing m_hWnd makes Open create the window anew,
    // and the buttons were destroyed with their parent.
    if (message == WM_NCDESTROY) {
        self->m_hWnd = nullptr;
        self->m_buttons.clear();
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->OnMessage(message, wParam, lParam);
}

LRESULT CMenuPreview::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        if (m_columns != nullptr) {
            Layout();
        }
        return 0;
    case WM_CLOSE:
        // Hidden, not destroyed: opened again, it shows what it showed.
        ShowWindow(m_hWnd, SW_HIDE);
        return 0;
    case WM_COMMAND:
        // Escape, through the keyboard's dialog handling.
        if (LOWORD(wParam) == res::IDCANCEL) {
            ShowWindow(m_hWnd, SW_HIDE);
        } else if (LOWORD(wParam) == kIdPreviewCheckAgain && HIWORD(wParam) == BN_CLICKED) {
            // The main window's Start Check, so that the check runs as any other does.
            PostMessageW(m_owner, WM_COMMAND, MAKEWPARAM(res::IDOK, 0), 0);
        }
        return 0;
    case kShowColumnsMessage:
        ShowColumns();
        return 0;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // Only the findings list's notifications are handled here; any other goes to
        // DefWindowProcW.
        if (header->idFrom != static_cast<UINT_PTR>(kIdPreviewFindings)) {
            break;
        }
        if (header->code == LVN_ITEMCHANGED) {
            const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
            // Only a row becoming selected counts, not a row losing the selection or any other
            // state change.
            if ((change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED)) {
                OnFindingChosen(change->iItem);
            }
        } else if (header->code == NM_CLICK) {
            // A click also arrives for a row that is already selected, which brings no selection
            // change.
            OnFindingChosen(reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem);
        } else if (header->code == LVN_GETINFOTIPW) {
            auto* tip = reinterpret_cast<NMLVGETINFOTIPW*>(lParam);
            // The tip is the row's whole text, cut to the buffer the list gives, with one place
            // kept for the terminating null.
            if (tip->iItem >= 0 && static_cast<std::size_t>(tip->iItem) < m_findingTexts.size() &&
                tip->cchTextMax > 0) {
                const std::u16string& text = m_findingTexts[static_cast<std::size_t>(tip->iItem)];
                const std::size_t length =
                    std::min(text.size(), static_cast<std::size_t>(tip->cchTextMax - 1));
                // char16_t and wchar_t are both two bytes on Windows, so the copy goes character
                // for character.
                std::memcpy(tip->pszText, text.data(), length * sizeof(wchar_t));
                tip->pszText[length] = L'\0';
            }
        }
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(m_hWnd, message, wParam, lParam);
}

LRESULT CALLBACK CMenuPreview::ColumnsProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    AttachOnCreate(window, message, lParam);
    CMenuPreview* self = Self<CMenuPreview>(window);
    // m_columns is still null while CreateWindowExW makes the area, so its creation messages go to
    // DefWindowProcW.
    return self != nullptr && self->m_columns == window ? self->OnColumnsMessage(message, wParam, lParam)
                                                        : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CMenuPreview::OnColumnsMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // A click on a button: what pointing at it does, whatever the pointer did before.
        if (HIWORD(wParam) == BN_CLICKED) {
            // Clearing m_pointed lets PointAt act even on a click on the button already pointed
            // at.
            m_pointed = -1;
            PointAt(LOWORD(wParam) - kIdButtonFirst);
        }
        return 0;
    case WM_VSCROLL:
        Scroll(SB_VERT, LOWORD(wParam));
        return 0;
    case WM_HSCROLL:
        Scroll(SB_HORZ, LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        // Turns the wheel delta into pixels at three lines per notch, negated so that turning the
        // wheel away scrolls up. Example: one notch of 120 with a 16-pixel font moves by -48.
        Scroll(SB_VERT, -1, -GET_WHEEL_DELTA_WPARAM(wParam) * LineHeight(m_hWnd, m_font) * 3 / WHEEL_DELTA);
        return 0;
    case WM_SIZE:
        PlaceButtons();
        return 0;
    default:
        return DefWindowProcW(m_columns, message, wParam, lParam);
    }
}

LRESULT CALLBACK CMenuPreview::ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                          DWORD_PTR self) {
    if (message == WM_MOUSEMOVE) {
        // The control ID less kIdButtonFirst gives back the index that ShowColumns gave the
        // button.
        reinterpret_cast<CMenuPreview*>(self)->PointAt(GetDlgCtrlID(window) - kIdButtonFirst);
    }
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, ButtonProc, 0);
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

} // namespace quorvel::app::win32
