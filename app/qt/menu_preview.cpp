#include "app/qt/menu_preview.h"

#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel::app {

namespace {

using engine::game::GameFinding;
using engine::game::MenuButton;

// Menu texts are bytes; most files are UTF-8, older ones a Windows code page, shown byte for byte then.
QString FromBytes(std::string_view bytes) {
    const QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (!text.contains(QChar::ReplacementCharacter)) {
        return text;
    }
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The label as the game draws it: two spaces, the key, two spaces, the text it shows; five spaces for no
// key, and the text alone for a key byte of 255.
QString Label(const MenuButton& button) {
    const unsigned char key = button.keyByte();
    QString label = key == 0     ? QStringLiteral("     ")
                    : key == 255 ? QString()
                                 : QStringLiteral("  %1  ").arg(QChar(key));
    label += FromBytes(engine::game::ShownText(button));
    if (button.submenu >= 0) {
        label += QStringLiteral("  \u25B8");
    }
    return label;
}

QString FindingText(const GameFinding& finding) {
    return QStringLiteral("Line %1: %2 %3: %4")
        .arg(finding.place.line)
        .arg(QString::fromLatin1(engine::game::SeverityName(engine::game::GameFindingSeverity(finding.kind))))
        .arg(QString::fromLatin1(engine::game::GameFindingCode(finding.kind)))
        .arg(FromBytes(finding.message));
}

constexpr char kButtonIndex[] = "quorvelButton";

} // namespace

CMenuPreview::CMenuPreview(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("MenuPreview"));
    setWindowTitle(tr("Menu Preview"));
    auto* layout = new QVBoxLayout(this);

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("summary"));
    m_summary->setWordWrap(true);
    layout->addWidget(m_summary);

    m_columnsArea = new QWidget;
    m_columns = new QHBoxLayout(m_columnsArea);
    m_columns->setContentsMargins(0, 0, 0, 0);
    m_columns->setSpacing(0);
    m_columns->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(m_columnsArea);
    scroll->setWidgetResizable(true);
    scroll->setMinimumSize(560, 300);
    layout->addWidget(scroll, 1);

    m_command = new QLabel(this);
    m_command->setObjectName(QStringLiteral("command"));
    m_command->setTextFormat(Qt::PlainText);
    m_command->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_command);

    layout->addWidget(new QLabel(tr("What the game makes of the file:"), this));
    m_findingList = new QListWidget(this);
    m_findingList->setObjectName(QStringLiteral("findings"));
    m_findingList->setMinimumHeight(120);
    connect(m_findingList, &QListWidget::currentRowChanged, this, [this](int row) { OnFindingClicked(row); });
    connect(m_findingList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { OnFindingClicked(m_findingList->row(item)); });
    layout->addWidget(m_findingList);

    m_line = new QLabel(this);
    m_line->setObjectName(QStringLiteral("line"));
    m_line->setTextFormat(Qt::PlainText);
    m_line->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_line);
}

void CMenuPreview::SetMenuFile(const QString& fileName, std::string bytes) {
    core::GameView view;
    view.reading = engine::game::ReadAsGame(bytes, [&](const GameFinding& finding) {
        if (view.findings.size() < core::GameView::kShownFindings) {
            view.findings.push_back(finding);
        }
    });
    view.head = std::move(bytes);
    SetGameView(fileName, std::move(view));
}

void CMenuPreview::SetGameView(const QString& fileName, core::GameView view) {
    m_fileName = fileName;
    m_head = std::move(view.head);
    m_headIsWhole = view.headIsWhole;
    m_reading = std::move(view.reading);
    m_findings = std::move(view.findings);
    Rebuild();
}

void CMenuPreview::Rebuild() {
    m_selected = -1;
    int errors = 0;
    int findings = 0;
    for (int kind = 0; kind < engine::game::kGameFindingKindCount; ++kind) {
        findings += m_reading.findingCounts[kind];
        if (engine::game::GameFindingSeverity(static_cast<engine::game::GameFindingKind>(kind)) ==
            engine::game::Severity::Error) {
            errors += m_reading.findingCounts[kind];
        }
    }
    m_summary->setText(tr("%1 as the game shows it: %2 buttons in %3 menus, %4 findings (%5 errors).")
                           .arg(m_fileName)
                           .arg(m_reading.tree.buttons.size())
                           .arg(m_reading.tree.menus.size())
                           .arg(findings)
                           .arg(errors));
    m_findingList->blockSignals(true);
    m_findingList->clear();
    for (const GameFinding& finding : m_findings) {
        m_findingList->addItem(FindingText(finding));
    }
    m_findingList->blockSignals(false);
    m_command->clear();
    m_line->clear();
    ShowColumns({0});
}

void CMenuPreview::ShowColumns(const std::vector<int>& menus) {
    // Later, not now: the button under the pointer may be the one whose event asked for new columns.
    while (QLayoutItem* item = m_columns->takeAt(0)) {
        item->widget()->hide();
        item->widget()->deleteLater();
        delete item;
    }
    m_buttonWidgets.assign(m_reading.tree.buttons.size(), nullptr);
    m_openMenus = menus;
    for (int menu : menus) {
        auto* column = new QWidget(m_columnsArea);
        column->setObjectName(QStringLiteral("menu-%1").arg(menu));
        auto* columnLayout = new QVBoxLayout(column);
        columnLayout->setContentsMargins(0, 0, 0, 0);
        columnLayout->setSpacing(0);
        columnLayout->setAlignment(Qt::AlignTop);
        for (int index : m_reading.tree.menus[static_cast<std::size_t>(menu)].buttons) {
            const MenuButton& button = m_reading.tree.buttons[static_cast<std::size_t>(index)];
            auto* widget = new QPushButton(Label(button), column);
            widget->setObjectName(QStringLiteral("button-%1").arg(index));
            widget->setProperty(kButtonIndex, index);
            widget->setCheckable(true);
            widget->setChecked(index == m_selected ||
                               std::find(menus.begin(), menus.end(), button.submenu) != menus.end());
            widget->setStyleSheet(QStringLiteral("text-align: left; padding: 3px 8px;"));
            widget->setMinimumWidth(200);
            widget->installEventFilter(this);
            connect(widget, &QPushButton::clicked, this, [this, index] {
                PointAt(index);
                if (QPushButton* shown = ButtonWidget(index)) {
                    shown->setChecked(true);
                }
            });
            columnLayout->addWidget(widget);
            m_buttonWidgets[static_cast<std::size_t>(index)] = widget;
        }
        m_columns->addWidget(column);
    }
}

QPushButton* CMenuPreview::ButtonWidget(int button) const {
    if (button < 0 || static_cast<std::size_t>(button) >= m_buttonWidgets.size()) {
        return nullptr;
    }
    return m_buttonWidgets[static_cast<std::size_t>(button)];
}

void CMenuPreview::PointAt(int index) {
    const MenuButton& button = m_reading.tree.buttons[static_cast<std::size_t>(index)];
    ShowCommand(index);
    // As in the game, pointing at a button closes the submenus of its menu's other buttons and opens its own.
    std::vector<int> menus = m_openMenus;
    const auto own = std::find(menus.begin(), menus.end(), button.menu);
    if (own == menus.end()) {
        return;
    }
    menus.erase(own + 1, menus.end());
    if (button.submenu >= 0) {
        menus.push_back(button.submenu);
    }
    if (menus != m_openMenus) {
        ShowColumns(menus);
    }
}

void CMenuPreview::SelectButton(int index) {
    std::vector<int> menus = engine::game::MenusOpenedFor(m_reading.tree, index);
    if (menus.empty()) {
        return;
    }
    m_selected = index;
    ShowColumns(menus);
    if (QPushButton* widget = ButtonWidget(index)) {
        widget->setChecked(true);
        widget->setFocus();
    }
    ShowCommand(index);
}

void CMenuPreview::ShowCommand(int index) {
    const MenuButton& button = m_reading.tree.buttons[static_cast<std::size_t>(index)];
    QString text =
        button.submenu >= 0 ? tr("Opens a submenu") : tr("Command: %1").arg(FromBytes(button.command));
    text += tr("  (line %1)").arg(button.place.line);
    m_command->setText(text);
}

void CMenuPreview::ShowLine(std::int64_t line) {
    std::size_t start = 0;
    for (std::int64_t at = 1; at < line; ++at) {
        start = m_head.find('\n', start);
        if (start == std::string::npos) {
            // Beyond the beginning kept of a large file, the line is named without its text.
            m_headIsWhole ? m_line->clear() : m_line->setText(tr("Line %1").arg(line));
            return;
        }
        ++start;
    }
    const std::size_t end = m_head.find('\n', start);
    if (end == std::string::npos && !m_headIsWhole) {
        // Only the beginning of a large file is kept for this.
        m_line->setText(tr("Line %1").arg(line));
        return;
    }
    std::string text = m_head.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!text.empty() && text.back() == '\r') {
        text.pop_back();
    }
    constexpr std::size_t kShownBytes = 400;
    if (text.size() > kShownBytes) {
        text.resize(kShownBytes);
        text += "...";
    }
    m_line->setText(tr("Line %1: %2").arg(line).arg(FromBytes(text)));
}

void CMenuPreview::OnFindingClicked(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= m_findings.size()) {
        return;
    }
    const GameFinding& finding = m_findings[static_cast<std::size_t>(row)];
    if (finding.button >= 0) {
        SelectButton(finding.button);
    }
    ShowLine(finding.place.line);
}

bool CMenuPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter) {
        const QVariant index = watched->property(kButtonIndex);
        if (index.isValid()) {
            PointAt(index.toInt());
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace quorvel::app
