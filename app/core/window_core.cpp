#include "app/core/window_core.h"

#include "app/core/check_progress.h"
#include "app/core/display_line.h"
#include "app/core/finding_line.h"
#include "app/core/menu_bar.h"
#include "app/core/menu_fix.h"
#include "app/core/menu_selection.h"
#include "app/core/report_display.h"
#include "app/core/window_texts.h"
#include "platform/file_path.h"
#include "platform/memory.h"
#include "platform/text/text_detection.h"
#include "quorvel/fixes/file_rewrite.h"
#include "quorvel/verdict/settings_file.h"
#include "res/resource.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace quorvel::app::core {

namespace {

// The window's commands and their handlers. A button and a menu item with the same identifier reach the
// same handler.
struct CommandEntry {
    int id;
    void (WindowCore::*handler)();
};

constexpr CommandEntry kCommandMap[] = {
    {res::IDOK, &WindowCore::OnStartCheck},
    {res::ID_FILE_STARTCHECK, &WindowCore::OnStartCheck},
    {res::ID_FILE_SELECTMENUTOCHECK, &WindowCore::OnSelectMenuToCheck},
    {res::ID_FILE_OPENINNOTEPAD, &WindowCore::OnFileOpenInNotepad},
    {res::ID_FILE_FIXMENU, &WindowCore::OnFileFixMenu},
    {res::IDC_OPEN_IN_NOTEPAD, &WindowCore::OnOpenMenuInNotepad},
    {res::IDCANCEL, &WindowCore::OnExit},
    {res::ID_FILE_EXIT, &WindowCore::OnExit},
    {res::ID_HELP_ABOUT, &WindowCore::OnHelpAbout},
    {res::ID_HELP_HELP, &WindowCore::OnHelpReadme},
    {res::IDC_SHOW_HELP, &WindowCore::OnHelpReadme},
    {res::ID_HELP, &WindowCore::OnHelpReadme},
    {res::ID_VIEW_MENUPREVIEW, &WindowCore::OnViewMenuPreview},
    {res::IDC_MENU_PREVIEW, &WindowCore::OnViewMenuPreview},
};

// Often enough that a short check's report appears at once.
constexpr int kCheckTickMs = 20;
constexpr int kLaunchTickMs = 50;

std::u16string Utf16(std::string_view bytes) {
    return ReportDisplayText(bytes);
}

} // namespace

WindowCore::WindowCore(WindowFace& face, platform::Desktop& desktop)
    : m_face(face), m_desktop(desktop), m_clock([] { return std::chrono::steady_clock::now(); }) {}

WindowCore::~WindowCore() = default;

void WindowCore::OnInitDialog() {
    UpdateData();
    ShowAutomaticGame();
    m_face.StartTimer(WindowTimer::GameWatch, kWatchIntervalMs);
    for (std::string_view text : kIntroduction) {
        append(text);
    }
    refresh();
}

bool WindowCore::HandlesCommand(int id) {
    return std::any_of(std::begin(kCommandMap), std::end(kCommandMap),
                       [id](const CommandEntry& entry) { return entry.id == id; });
}

bool WindowCore::OnCmdMsg(int id) {
    // A command of the mouse or the menus ends whatever the keyboard was about.
    m_bMenuKeyFailed = false;
    for (const CommandEntry& entry : kCommandMap) {
        if (entry.id == id) {
            (this->*entry.handler)();
            return true;
        }
    }
    return false;
}

bool WindowCore::OnSysCommand(unsigned id) {
    if ((id & 0xFFF0u) != static_cast<unsigned>(res::IDM_ABOUTBOX)) {
        return false;
    }
    OnHelpAbout();
    return true;
}

void WindowCore::OnKeyDown(DialogKey key) {
    const bool menuKeyFailed = std::exchange(m_bMenuKeyFailed, false);
    switch (key) {
    case DialogKey::Enter:
        OnCmdMsg(res::IDOK);
        break;
    case DialogKey::Escape:
        // While a check runs, Escape stops the check, not the program.
        if (m_job) {
            CancelCheck();
        } else if (!menuKeyFailed) {
            OnCmdMsg(res::IDCANCEL);
        }
        break;
    case DialogKey::F1:
        OnCmdMsg(res::ID_HELP);
        break;
    case DialogKey::Other:
        break;
    case DialogKey::AltF4:
        // Where no window manager binds Alt+F4 (twm, a bare X server) the key reaches the window, which
        // closes as the system would have closed it, a running check cancelled.
        OnCancel();
        break;
    }
}

std::optional<std::size_t> WindowCore::OnMenuKey(char32_t letter) {
    const std::optional<std::size_t> menu = MenuForAccessKey(letter);
    m_bMenuKeyFailed = !menu;
    return menu;
}

void WindowCore::OnTimer(WindowTimer timer) {
    switch (timer) {
    case WindowTimer::GameWatch:
        OnGameWatch();
        break;
    case WindowTimer::CheckProgress:
        OnCheckTick();
        break;
    case WindowTimer::LaunchFollow:
        OnLaunchTick();
        break;
    }
}

void WindowCore::OnStartCheck() {
    if (m_job) {
        return;
    }
    // A settings file written since the selection may name another game.
    ShowAutomaticGame();
    m_job = std::make_unique<CheckJob>(m_menuFiles, MenuGame());
    if (!m_gameView) {
        m_face.SetPreviewNotice(m_menuFiles.g_menuFileName, PreviewNotice::Checking);
    }
    m_checkStart = m_clock();
    m_face.StartTimer(WindowTimer::CheckProgress, kCheckTickMs);
}

void WindowCore::OnCheckTick() {
    if (!m_job) {
        m_face.StopTimer(WindowTimer::CheckProgress);
        return;
    }
    if (m_job->Finished()) {
        FinishCheck();
        return;
    }
    if (m_job->Cancelled()) {
        // A named pipe may need another writer's knock before the check notices.
        m_job->Cancel();
    }
    if (m_clock() - m_checkStart < std::chrono::milliseconds(kShowProgressAfterMs)) {
        return;
    }
    const std::uint64_t read = m_job->BytesRead();
    const auto& size = m_job->FileSize();
    CheckProgressView progress;
    if (m_job->Cancelled()) {
        progress.text = u"Cancelling the check...";
    } else {
        // Two lines, so that the count fits the panel beside a name of any length.
        progress.text =
            Utf16("Checking " + m_menuFiles.g_menuFileName + ":\n" + CheckProgressText(read, size));
    }
    if (size && *size > 0) {
        progress.permille = static_cast<int>(std::min<double>(1.0, double(read) / double(*size)) * 1000);
    }
    m_face.ShowCheckProgress(progress);
}

void WindowCore::FinishCheck() {
    m_face.StopTimer(WindowTimer::CheckProgress);
    m_strReport = m_job->TakeReport();
    m_gameView = m_job->TakeGameView();
    m_lastCheckCancelled = !m_gameView && m_job->Cancelled();
    m_gameViewLegacyLines = m_gameView ? NonUtf8Lines(m_gameView->head) : std::string();
    m_job.reset();
    m_face.HideCheckProgress();
    UpdateData();
    // The preview shows the reading of the last check that read the file to its end.
    if (m_gameView) {
        m_face.SetGameView(m_menuFiles.g_menuFileName, *m_gameView, m_textEncoding);
    } else if (m_lastCheckCancelled) {
        m_face.SetPreviewNotice(m_menuFiles.g_menuFileName, PreviewNotice::Cancelled);
    }
}

void WindowCore::CancelCheck() {
    if (m_job) {
        m_job->Cancel();
    }
}

void WindowCore::OnViewMenuPreview() {
    const bool made = m_face.OpenMenuPreview();
    if (m_gameView) {
        if (made) {
            m_face.SetGameView(m_menuFiles.g_menuFileName, *m_gameView, m_textEncoding);
        }
        return;
    }
    // A check the user cancelled is not run again behind the user's back: the preview says so and offers
    // to run it.
    if (m_lastCheckCancelled && !m_job) {
        m_face.SetPreviewNotice(m_menuFiles.g_menuFileName, PreviewNotice::Cancelled);
        return;
    }
    // The preview is filled by a check, which reads the file once for both readings.
    if (m_job) {
        m_face.SetPreviewNotice(m_menuFiles.g_menuFileName, PreviewNotice::Checking);
    }
    OnStartCheck();
}

void WindowCore::OnSelectMenuToCheck() {
    std::optional<std::string> chosen;
    RunNestedModal([&] { chosen = m_face.RunFileDialog(); });
    if (!chosen || chosen->empty()) {
        return;
    }
    SelectMenu(*chosen);
}

void WindowCore::SelectMenu(const std::string& path) {
    // The report is about to name another file; a check of the one before has nothing left to say.
    if (m_job) {
        m_face.StopTimer(WindowTimer::CheckProgress);
        m_job.reset();
    }
    m_gameView.reset();
    m_lastCheckCancelled = false;
    m_gameViewLegacyLines.clear();
    m_face.HideCheckProgress();
    const MenuSelection selection = SelectMenuFile(path);
    m_menuFiles.g_menuPath = selection.path;
    m_menuFiles.g_menuFileName = selection.fileName;
    // The folder of the chosen file becomes the current one: File/Open in Notepad passes the bare name, and
    // Help looks for the pack's readme.html there.
    platform::setCurrentFolder(selection.folder);

    ShowAutomaticGame();
    replace(kNewMenuSelected);
    append(m_menuFiles.g_menuPath);
    append(kNewMenuSelectedHint);
    refresh();
}

void WindowCore::OnOpenMenuInNotepad() {
    Follow(m_desktop.startTextEditor(m_menuFiles.g_menuPath), LaunchPurpose::TextEditor,
           m_menuFiles.g_menuPath);
}

void WindowCore::OnFileOpenInNotepad() {
    Follow(m_desktop.startTextEditor(m_menuFiles.g_menuFileName), LaunchPurpose::TextEditor,
           m_menuFiles.g_menuFileName);
}

bool WindowCore::OnReportDoubleClick(std::size_t reportLine) {
    // Only the lines the box shows count: below a cut report the box's own lines follow.
    const std::string_view shown(m_strReport.data(), DisplayedReportBytes(m_strReport));
    const std::optional<std::int64_t> menuLine = MenuLineOfReportLine(shown, reportLine);
    if (!menuLine) {
        return false;
    }
    Follow(m_desktop.startTextEditorAt(m_menuFiles.g_menuPath, *menuLine), LaunchPurpose::TextEditor,
           m_menuFiles.g_menuPath);
    return true;
}

void WindowCore::OnFileFixMenu() {
    // A running check may report the text about to change; the user waits for it or cancels it first.
    if (m_job) {
        return;
    }
    int error = 0;
    const std::optional<FixProposal> proposal = ProposeFixes(m_menuFiles.g_menuPath, MenuGame(), error);
    if (!proposal) {
        const std::u16string text =
            Utf16("Cannot read " + m_menuFiles.g_menuPath + ": " + std::generic_category().message(error));
        RunNestedModal([&] { m_face.RunErrorBox(text); });
        return;
    }
    const std::string listing = FixProposalText(*proposal, m_menuFiles.g_menuFileName);
    TextEncoding detected = TextEncoding::Automatic;
    if (const std::string legacyLines = NonUtf8Lines(listing); !legacyLines.empty()) {
        detected = EncodingFromDetectorName(platform::detectLegacyEncoding(legacyLines).value_or(""));
    }
    const std::u16string text =
        ReportDisplayText(listing, ResolveEncoding(m_encodingChoice, detected), m_face.ReportLineBreak());
    const bool canWrite = !proposal->changes.empty();
    bool agreed = false;
    RunNestedModal([&] { agreed = m_face.RunFixDialog(text, canWrite); });
    if (!agreed || !canWrite || m_bEndPending) {
        return;
    }
    const engine::fixes::RewriteResult written =
        engine::fixes::RewriteFile(m_menuFiles.g_menuPath, proposal->bytes, proposal->fixedBytes);
    if (written.status != engine::fixes::RewriteStatus::Written) {
        const std::string why =
            written.status == engine::fixes::RewriteStatus::ChangedSinceRead
                ? m_menuFiles.g_menuFileName + " changed since Fix Menu read it; nothing was written."
                : "The fixes were not written to " + m_menuFiles.g_menuPath + ": " + written.step + ": " +
                      std::generic_category().message(written.error) + ".\nThe file is as it was.";
        const std::u16string message = Utf16(why);
        RunNestedModal([&] { m_face.RunErrorBox(message); });
        return;
    }
    // The report says what remains.
    OnStartCheck();
}

void WindowCore::OnExit() {
    OnCancel();
}

void WindowCore::OnHelpAbout() {
    RunNestedModal([this] { m_face.RunAboutBox(); });
}

void WindowCore::OnGameChoice(const engine::game::GameProfile* game) {
    m_gameChoice = game;
    if (m_gameView && !m_job) {
        OnStartCheck();
    }
}

void WindowCore::ShowAutomaticGame() {
    const engine::game::GameProfile& automatic =
        engine::GameOfMenu(platform::pathFromBytes(m_menuFiles.g_menuPath), std::nullopt);
    m_face.SetAutomaticGameText(Utf16(GameMenuText(nullptr, automatic)));
}

const engine::game::GameProfile& WindowCore::MenuGame() const {
    if (m_gameChoice != nullptr) {
        return *m_gameChoice;
    }
    return engine::GameOfMenu(platform::pathFromBytes(m_menuFiles.g_menuPath), std::nullopt);
}

std::string WindowCore::HelpPage() const {
    return HelpPageFor(platform::currentFolder(), m_face.InstalledHelpPage());
}

void WindowCore::OnHelpReadme() {
    std::string page = HelpPage();
    std::error_code error;
    if (!std::filesystem::is_regular_file(platform::pathFromBytes(page), error)) {
        // Neither a pack's page nor the program's own: a browser would only fail on a file that never
        // existed. The user learns what is missing and where it was looked for.
        std::vector<std::string> places{HelpPageFor(platform::currentFolder(), {})};
        const std::vector<std::string> installed = m_face.HelpPagePlaces();
        places.insert(places.end(), installed.begin(), installed.end());
        const std::u16string text = Utf16(MissingHelpPageMessage(places));
        RunNestedModal([&] { m_face.RunErrorBox(text); });
        return;
    }
    Follow(m_desktop.startHelpPage(page), LaunchPurpose::HelpPage, page);
}

void WindowCore::Follow(std::unique_ptr<platform::Launch> launch, LaunchPurpose purpose, std::string target) {
    if (launch->decided()) {
        if (const auto failure = launch->failure()) {
            ShowLaunchFailure(purpose, target, *failure);
        }
        return;
    }
    const bool wasIdle = m_launches.empty();
    m_launches.push_back({std::move(launch), purpose, std::move(target)});
    if (wasIdle) {
        m_face.StartTimer(WindowTimer::LaunchFollow, kLaunchTickMs);
    }
}

void WindowCore::OnLaunchTick() {
    std::vector<FollowedLaunch> ended;
    for (auto it = m_launches.begin(); it != m_launches.end();) {
        if (it->launch->decided()) {
            ended.push_back(std::move(*it));
            it = m_launches.erase(it);
        } else {
            ++it;
        }
    }
    if (m_launches.empty()) {
        m_face.StopTimer(WindowTimer::LaunchFollow);
    }
    for (const FollowedLaunch& launch : ended) {
        if (const auto failure = launch.launch->failure()) {
            ShowLaunchFailure(launch.purpose, launch.target, *failure);
        }
    }
}

void WindowCore::ShowLaunchFailure(LaunchPurpose purpose, const std::string& target,
                                   const platform::LaunchFailure& failure) {
    const std::u16string text = Utf16(LaunchFailureMessage(purpose, target, failure));
    RunNestedModal([&] { m_face.RunErrorBox(text); });
}

void WindowCore::OnGameWatch() {
    if (m_desktop.findTopLevelWindow(kGameWindowTitle)) {
        OnCancel();
    }
}

void WindowCore::OnCancel() {
    CancelCheck();
    if (m_nNestedModal > 0) {
        m_bEndPending = true;
        return;
    }
    m_face.EndDialog(res::IDCANCEL);
}

void WindowCore::RunNestedModal(const std::function<void()>& run) {
    ++m_nNestedModal;
    run();
    --m_nNestedModal;
    if (m_nNestedModal == 0 && m_bEndPending) {
        m_bEndPending = false;
        m_face.EndDialog(res::IDCANCEL);
    }
}

void WindowCore::OnEncoding(TextEncoding encoding) {
    m_encodingChoice = encoding;
    UpdateData();
}

void WindowCore::replace(std::string_view text) {
    m_strReport.assign(text);
}

void WindowCore::append(std::string_view text) {
    m_strReport.append(text);
}

void WindowCore::refresh() {
    UpdateData();
}

void WindowCore::UpdateData() {
    ReportView view;
    view.report = m_strReport;
    // A report too long for a text box shows its beginning; the report itself stays whole for a copy.
    view.shown = std::string_view(m_strReport.data(), DisplayedReportBytes(m_strReport));

    // One reading for every view of menu text: the code page is detected in the report's lines and the
    // menu's own that are not UTF-8, so that a menu whose report quotes none of its lines still shows in it.
    TextEncoding detected = TextEncoding::Automatic;
    const std::string legacyLines = NonUtf8Lines(view.shown) + m_gameViewLegacyLines;
    if (!legacyLines.empty()) {
        detected = DetectedEncoding(legacyLines, platform::detectLegacyEncoding(legacyLines).value_or(""),
                                    platform::systemLegacyEncoding().value_or(""));
    }
    // Automatic names the code page it found, for a report that has lines in one.
    std::string automatic = "Automatic";
    for (const core::EncodingChoice& choice : kEncodingChoices) {
        if (choice.encoding == detected && detected != TextEncoding::Automatic) {
            automatic += " (" + std::string(choice.menuText.substr(0, choice.menuText.find(" ("))) + ")";
        }
    }
    view.automatic = Utf16(automatic);

    view.encoding = ResolveEncoding(m_encodingChoice, detected);
    if (view.encoding != m_textEncoding) {
        m_textEncoding = view.encoding;
        m_face.SetMenuTextEncoding(m_textEncoding);
    }
    const std::u16string_view lineBreak = m_face.ReportLineBreak();
    view.text = ReportDisplayText(view.shown, view.encoding, lineBreak);
    if (view.shown.size() < m_strReport.size()) {
        view.text += ReportDisplayText(CutReportMark(view.shown.size(), m_strReport.size()), {}, lineBreak);
    }
    m_face.ShowReport(view);
    // The memory of a large report that was replaced goes back to the system.
    view.text = {};
    platform::releaseFreedMemory();
}

IconOrigin MinimisedIconOrigin(int clientWidth, int clientHeight, int iconWidth, int iconHeight) {
    return {(clientWidth - iconWidth + 1) / 2, (clientHeight - iconHeight + 1) / 2};
}

} // namespace quorvel::app::core
