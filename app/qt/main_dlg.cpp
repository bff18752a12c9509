#include "app/qt/main_dlg.h"

#include "app/core/link_address.h"
#include "app/core/menu_bar.h"
#include "app/core/progress_panel.h"
#include "app/core/text_encoding.h"
#include "app/qt/about_dlg.h"
#include "app/qt/app_icon.h"
#include "app/qt/dialog_units.h"
#include "app/qt/fix_dlg.h"
#include "app/qt/help_page.h"
#include "app/qt/menu_preview.h"
#include "app/qt/report_box.h"
#include "app/qt/report_text.h"
#include "app/qt/window_placement.h"
#include "controls/qt/link_label.h"
#include "res/resource.h"
#include "res/templates.h"

#include <QActionGroup>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QUrl>
#include <QVBoxLayout>

#include <filesystem>
#include <system_error>

namespace quorvel::app {

namespace {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

namespace fs = std::filesystem;

bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// The bytes of a path Qt's file dialog gave. Qt shows a name that is not valid in the system's encoding
// with replacement characters and cannot encode it back; such a folder or file is found again among its
// folder's entries by the name Qt showed for it.
std::string SystemPathOf(const QString& path) {
    const QByteArray direct = QFile::encodeName(path);
    if (Exists(fs::path(direct.toStdString()))) {
        return direct.toStdString();
    }
    fs::path found = path.startsWith(u'/') ? fs::path("/") : fs::path();
    for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
        fs::path next = found / QFile::encodeName(part).toStdString();
        if (!Exists(next)) {
            std::error_code error;
            for (const fs::directory_entry& entry :
                 fs::directory_iterator(found.empty() ? fs::path(".") : found, error)) {
                if (QFile::decodeName(QByteArray::fromStdString(entry.path().filename().string())) == part) {
                    next = found / entry.path().filename();
                    break;
                }
            }
        }
        found = std::move(next);
    }
    return found.string();
}

// The bytes of a local file's address: the percent-encoded path, decoded to bytes, not to text.
std::string SystemPathOf(const QUrl& url) {
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

// The link label's address: the one the build names, else the program's own help page, wherever this
// copy of the program finds it, so that the link always opens something real.
QString LinkAddress() {
    return QString::fromStdString(core::LinkAddress(core::ConfiguredLinkAddress(),
                                                    QFile::encodeName(InstalledHelpPage()).toStdString()));
}

} // namespace

CMainDlg::CMainDlg(platform::Desktop& desktop, QWidget* parent)
    : QDialog(parent), m_desktop(desktop), m_core(*this, desktop), m_hIcon(AppIcon()) {
    setObjectName(QStringLiteral("IDD_MAIN_DIALOG"));
    setWindowTitle(FromUtf8(res::main_dialog::kCaption));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    CreateMenuBar();
    CreateControls();
    setAcceptDrops(true);
    PlaceWhenShown(this);
    setWindowIcon(m_hIcon);
    m_linkLabel->SetLinkURL(LinkAddress());
    m_core.OnInitDialog();
    m_btnStartCheck->setFocus();
}

CMainDlg::~CMainDlg() = default;

void CMainDlg::CreateMenuBar() {
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("IDR_MAIN_MENU"));
    QMenu* current = nullptr;
    std::string_view currentTitle;
    for (const res::MenuItem& item : res::kMainMenu) {
        if (current == nullptr || item.menu != currentTitle) {
            current = m_menuBar->addMenu(FromUtf8(item.menu));
            currentTitle = item.menu;
        }
        QAction* action = current->addAction(FromUtf8(item.item));
        action->setObjectName(FromUtf8(item.commandName));
        const int id = item.command;
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    }
    CreateEncodingMenu(m_menuBar->actions().back());

    // The titles carry no mnemonic mark; as on the system the window was made for, Alt and the first letter
    // of a title open that menu, whatever has the focus. Which menu a letter opens is the core's decision.
    QList<QChar> letters;
    for (QAction* title : m_menuBar->actions()) {
        const QString text = title->text();
        if (text.isEmpty() || letters.contains(text.front().toUpper())) {
            continue;
        }
        const QChar letter = text.front().toUpper();
        letters.append(letter);
        auto* open = new QShortcut(QKeySequence(Qt::ALT | Qt::Key(letter.unicode())), this);
        connect(open, &QShortcut::activated, this, [this, letter] {
            if (const auto menu = m_core.OnMenuKey(letter.unicode())) {
                OpenMenu(*menu);
            }
        });
    }
    // F10 takes the keyboard to the menu bar, its first title highlighted, as a tap of Alt does.
    auto* menuBarKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuBarKey, &QShortcut::activated, this, [this] {
        QWidget* target = m_menuBar->window();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    });
}

// Encoding: how bytes that are not UTF-8 are shown, for menus saved in a legacy code page. Automatic asks a
// detector about the report's lines that are not UTF-8.
void CMainDlg::CreateEncodingMenu(QAction* before) {
    auto* menu = new QMenu(FromUtf8(core::kEncodingMenuTitle), m_menuBar);
    menu->setObjectName(QStringLiteral("EncodingMenu"));
    auto* group = new QActionGroup(menu);
    for (const core::EncodingChoice& choice : core::kEncodingChoices) {
        QAction* action = menu->addAction(FromUtf8(choice.menuText));
        action->setCheckable(true);
        action->setChecked(choice.encoding == m_core.EncodingChoice());
        group->addAction(action);
        const core::TextEncoding encoding = choice.encoding;
        connect(action, &QAction::triggered, this, [this, encoding] { m_core.OnEncoding(encoding); });
        if (encoding == core::TextEncoding::Automatic) {
            m_automaticEncoding = action;
            menu->addSeparator();
        }
    }
    m_menuBar->insertMenu(before, menu);
}

void CMainDlg::CreateControls() {
    namespace t = res::main_dialog;
    const DialogUnits units(font());

    m_client = new QWidget(this);
    m_client->setFixedSize(units.toPixels(t::kClientWidth, t::kClientHeight));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(m_menuBar);
    layout->addWidget(m_client);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // In template order, which is also the tab order.
    m_btnStartCheck = new QPushButton(FromUtf8(t::kStartCheckText), m_client);
    m_btnStartCheck->setObjectName(QStringLiteral("IDOK"));
    m_btnStartCheck->setGeometry(units.toPixels(t::kStartCheck));
    m_btnStartCheck->setDefault(true);
    connect(m_btnStartCheck, &QPushButton::clicked, this, [this] { OnCommand(res::IDOK); });

    m_report = new CReportBox(m_core.ReportText(), m_client);
    m_report->setObjectName(QStringLiteral("IDC_REPORT"));
    m_report->setGeometry(units.toPixels(t::kReport));
    m_report->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_report->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_report->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_report->setTabChangesFocus(true);
    m_report->setTabStopDistance(units.toPixelsX(t::kReportTabStop));
    m_report->installEventFilter(this);
    m_report->SetLineDoubleClicked([this](std::size_t line) { m_core.OnReportDoubleClick(line); });
    // Files dropped on the report box go to the window, which selects them.
    m_report->setAcceptDrops(false);

    m_btnOpenInNotepad = new QPushButton(FromUtf8(t::kOpenInNotepadText), m_client);
    m_btnOpenInNotepad->setObjectName(QStringLiteral("IDC_OPEN_IN_NOTEPAD"));
    m_btnOpenInNotepad->setGeometry(units.toPixels(t::kOpenInNotepad));
    connect(m_btnOpenInNotepad, &QPushButton::clicked, this, [this] { OnCommand(res::IDC_OPEN_IN_NOTEPAD); });

    m_btnMenuPreview = new QPushButton(FromUtf8(t::kMenuPreviewText), m_client);
    m_btnMenuPreview->setObjectName(QStringLiteral("IDC_MENU_PREVIEW"));
    m_btnMenuPreview->setGeometry(units.toPixels(t::kMenuPreview));
    connect(m_btnMenuPreview, &QPushButton::clicked, this, [this] { OnCommand(res::IDC_MENU_PREVIEW); });

    CreateLinkLabel(units.toPixels(t::kLink));
    CreateProgressPanel(units);

    auto* tip = new QLabel(FromUtf8(t::kTipText), m_client);
    tip->setTextFormat(Qt::PlainText);
    tip->setWordWrap(true);
    tip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    tip->setGeometry(units.toPixels(t::kTip));
    FitWrappedTextToRect(tip);

    auto* tipFrame = new QGroupBox(m_client);
    tipFrame->setGeometry(units.toPixels(t::kTipFrame));
    tipFrame->lower();

    QWidget::setTabOrder(m_btnStartCheck, m_report);
    QWidget::setTabOrder(m_report, m_btnOpenInNotepad);

    auto* altF4 = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), this);
    connect(altF4, &QShortcut::activated, this, [this] { m_core.OnKeyDown(core::DialogKey::AltF4); });
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] { m_core.OnKeyDown(core::DialogKey::F1); });
    connect(&m_timer, &QTimer::timeout, this, [this] { m_core.OnTimer(core::WindowTimer::GameWatch); });
    connect(&m_checkTimer, &QTimer::timeout, this,
            [this] { m_core.OnTimer(core::WindowTimer::CheckProgress); });
    connect(&m_launchTimer, &QTimer::timeout, this,
            [this] { m_core.OnTimer(core::WindowTimer::LaunchFollow); });
}

// A panel over the middle of the report box, shown while a long check runs, where the core places it.
void CMainDlg::CreateProgressPanel(const DialogUnits& units) {
    const core::ProgressPanelPlace place = core::ProgressPanelIn(res::main_dialog::kReport);
    m_progressPanel = new QFrame(m_client);
    m_progressPanel->setObjectName(QStringLiteral("CheckProgress"));
    m_progressPanel->setFrameShape(QFrame::StyledPanel);
    m_progressPanel->setAutoFillBackground(true);
    m_progressPanel->setGeometry(units.toPixels(place.panel));
    const QPoint origin = m_progressPanel->pos();
    m_progressText = new QLabel(m_progressPanel);
    m_progressText->setTextFormat(Qt::PlainText);
    m_progressText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_progressText->setGeometry(units.toPixels(place.text).translated(-origin));
    m_progressBar = new QProgressBar(m_progressPanel);
    m_progressBar->setRange(0, 1000);
    m_progressBar->setTextVisible(false);
    m_progressBar->setGeometry(units.toPixels(place.bar).translated(-origin));
    m_btnCancelCheck = new QPushButton(tr("Cancel"), m_progressPanel);
    m_btnCancelCheck->setObjectName(QStringLiteral("CancelCheck"));
    m_btnCancelCheck->setGeometry(units.toPixels(place.cancel).translated(-origin));
    connect(m_btnCancelCheck, &QPushButton::clicked, this, [this] { m_core.CancelCheck(); });
    m_progressPanel->hide();
}

// ---- Link label, control 1006 ------------------------------------------------------------------------
// Made with its caption, alignment and place as the template gives them, then attached, which fits it to
// its caption; its address follows in OnInitDialog.
void CMainDlg::CreateLinkLabel(const QRect& geometry) {
    m_linkLabel = new controls::CLinkLabel(m_desktop, m_client);
    m_linkLabel->setObjectName(QStringLiteral("IDC_LINK"));
    m_linkLabel->setText(FromUtf8(core::LinkCaption()));
    m_linkLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_linkLabel->setGeometry(geometry);
    m_linkLabel->PreSubclassWindow();
}

void CMainDlg::OnCommand(int id) {
    m_core.OnCmdMsg(id);
}

void CMainDlg::accept() {
    OnCommand(res::IDOK);
}

// Every close request of the frame arrives here; Escape goes to the core first (keyPressEvent).
void CMainDlg::reject() {
    OnCommand(res::IDCANCEL);
}

// ---- The face's part ------------------------------------------------------------------------------------

void CMainDlg::ShowReport(const core::ReportView& view) {
    m_automaticEncoding->setText(FromCoreText(view.automatic));
    m_report->SetEncoding(view.encoding);
    SetReportBoxText(m_report, FromCoreText(view.text));
    m_report->moveCursor(QTextCursor::Start);
    m_report->horizontalScrollBar()->setValue(0);
    m_report->verticalScrollBar()->setValue(0);
}

void CMainDlg::ShowCheckProgress(const core::CheckProgressView& progress) {
    m_progressText->setText(FromCoreText(progress.text));
    if (progress.permille) {
        m_progressBar->setRange(0, 1000);
        m_progressBar->setValue(*progress.permille);
    } else {
        m_progressBar->setRange(0, 0); // busy: the end is unknown
    }
    if (!m_progressPanel->isVisible()) {
        m_progressPanel->show();
        m_progressPanel->raise();
        m_btnCancelCheck->setFocus();
    }
}

void CMainDlg::HideCheckProgress() {
    const bool hadFocus = m_progressPanel->isAncestorOf(QApplication::focusWidget());
    m_progressPanel->hide();
    if (hadFocus) {
        m_btnStartCheck->setFocus();
    }
}

QTimer& CMainDlg::TimerOf(core::WindowTimer timer) {
    switch (timer) {
    case core::WindowTimer::CheckProgress:
        return m_checkTimer;
    case core::WindowTimer::LaunchFollow:
        return m_launchTimer;
    case core::WindowTimer::GameWatch:
        break;
    }
    return m_timer;
}

void CMainDlg::StartTimer(core::WindowTimer timer, int periodMs) {
    TimerOf(timer).start(periodMs);
}

void CMainDlg::StopTimer(core::WindowTimer timer) {
    TimerOf(timer).stop();
}

std::optional<std::string> CMainDlg::RunFileDialog() {
    const std::optional<QString> chosen = m_fileDialogAnswer ? m_fileDialogAnswer(this) : RunOpenDialog();
    if (!chosen || chosen->isEmpty()) {
        return std::nullopt;
    }
    return SystemPathOf(*chosen);
}

std::optional<QString> CMainDlg::RunOpenDialog() {
    QFileDialog dialog(this);
    // Qt's own dialog on every system, so that the name box starts with "(all files)".
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // The chosen name need not exist; a check of a missing file says so.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setWindowTitle(tr("Open"));
    dialog.setNameFilter(QStringLiteral("All Files (*.*)"));
    // "*.*" stands for every file, as on Windows; a literal match would hide names without a dot.
    if (auto* model = dialog.findChild<QFileSystemModel*>()) {
        model->setNameFilters({QStringLiteral("*")});
    }
    dialog.setDirectory(QDir::current());
    PlaceWhenShown(&dialog, this);
    dialog.selectFile(QStringLiteral("(all files)"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

void CMainDlg::RunAboutBox() {
    CAboutDlg about(this);
    PlaceWhenShown(&about, this);
    about.DoModal();
}

void CMainDlg::RunErrorBox(std::u16string_view text) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Quorvel"), FromCoreText(text), QMessageBox::Ok,
                    this);
    box.setObjectName(QStringLiteral("LaunchFailure"));
    box.exec();
}

bool CMainDlg::RunFixDialog(std::u16string_view text, bool canWrite) {
    CFixDlg dialog(FromCoreText(text), canWrite, this);
    PlaceWhenShown(&dialog, this);
    return dialog.DoModal();
}

void CMainDlg::EndDialog(int result) {
    done(result);
}

std::vector<std::string> CMainDlg::HelpPagePlaces() const {
    std::vector<std::string> places;
    for (const QString& place : app::HelpPagePlaces()) {
        places.push_back(QFile::encodeName(QDir::cleanPath(place)).toStdString());
    }
    return places;
}

std::string CMainDlg::InstalledHelpPage() const {
    return QFile::encodeName(app::InstalledHelpPage()).toStdString();
}

bool CMainDlg::OpenMenuPreview() {
    const bool made = m_menuPreview == nullptr;
    if (made) {
        m_menuPreview = new CMenuPreview(this);
        connect(m_menuPreview, &CMenuPreview::checkAgain, this, [this] { OnCommand(res::IDOK); });
    }
    m_menuPreview->show();
    m_menuPreview->raise();
    m_menuPreview->activateWindow();
    return made;
}

void CMainDlg::SetGameView(const std::string& fileName, const core::GameView& view,
                           const core::ReportEncoding& encoding) {
    // A copy: a later opening of the preview shows the reading again.
    if (m_menuPreview != nullptr) {
        m_menuPreview->SetGameView(fileName, view, encoding);
    }
}

void CMainDlg::SetPreviewNotice(const std::string& fileName, core::PreviewNotice notice) {
    if (m_menuPreview != nullptr) {
        m_menuPreview->SetNotice(fileName, notice);
    }
}

void CMainDlg::SetMenuTextEncoding(const core::ReportEncoding& encoding) {
    if (m_menuPreview != nullptr) {
        m_menuPreview->SetEncoding(encoding);
    }
}

void CMainDlg::OpenMenu(std::size_t index) {
    const QList<QAction*> titles = m_menuBar->actions();
    if (index < static_cast<std::size_t>(titles.size())) {
        m_menuBar->setFocus(Qt::MenuBarFocusReason);
        m_menuBar->setActiveAction(titles[static_cast<qsizetype>(index)]);
    }
}

bool CMainDlg::OnAltKey(const QKeyEvent& event) {
    // Alt with a letter; AltGr, which types characters, is not Alt here.
    if (!(event.modifiers() & Qt::AltModifier) || (event.modifiers() & Qt::ControlModifier) ||
        event.key() < Qt::Key_A || event.key() > Qt::Key_Z) {
        return false;
    }
    if (const auto menu = m_core.OnMenuKey(static_cast<char32_t>(event.key()))) {
        OpenMenu(*menu);
    }
    return true;
}

// ---- Events ---------------------------------------------------------------------------------------------

// A file dropped on the window is selected as if File/Select Menu to Check had chosen it. Only local files
// are taken, and only one at a time: the window checks one menu.
std::optional<std::string> CMainDlg::DroppedMenu(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1 ||
        !data->urls().front().isLocalFile()) {
        return std::nullopt;
    }
    return SystemPathOf(data->urls().front());
}

void CMainDlg::dragEnterEvent(QDragEnterEvent* event) {
    if (DroppedMenu(event->mimeData())) {
        event->acceptProposedAction();
    }
}

void CMainDlg::dropEvent(QDropEvent* event) {
    if (const auto path = DroppedMenu(event->mimeData())) {
        event->acceptProposedAction();
        SelectMenu(*path);
    }
}

void CMainDlg::keyPressEvent(QKeyEvent* event) {
    // What Escape does is the core's: cancel a check, end the window, or nothing right after an Alt key
    // that opened no menu.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        m_core.OnKeyDown(core::DialogKey::Escape);
        event->accept();
        return;
    }
    if (!OnAltKey(*event) && event->key() != Qt::Key_Alt) {
        m_core.OnKeyDown(core::DialogKey::Other);
    }
    QDialog::keyPressEvent(event);
}

bool CMainDlg::eventFilter(QObject* watched, QEvent* event) {
    // The report box has no use for Enter: as in any dialog, it presses the default button.
    if (watched == m_report && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            m_btnStartCheck->click();
            return true;
        }
        // Alt with a key is a command, never text; AltGr, which types characters, is not Alt here.
        if ((key->modifiers() & Qt::AltModifier) && !(key->modifiers() & Qt::ControlModifier) &&
            key->key() != Qt::Key_Alt) {
            OnAltKey(*key);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace quorvel::app
