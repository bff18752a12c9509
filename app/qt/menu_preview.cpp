/*
 * Builds and runs the Menu Preview dialog. It shows a summary with a Check Again button, a scroll
 * area of menu columns, the command of the button pointed at, a list of the game's findings and a
 * line in a fixed font. Every setter hands its input to the MenuPreviewModel and then redraws from
 * that model: ShowAll redraws everything, ShowColumns rebuilds the column buttons and the table
 * from index to widget, and ShowTexts refreshes the two labels. The pointer entering a button, a
 * click on a button and a click on a finding all go back to the model, which decides whether the
 * columns change and which button to scroll to.
 */
#include "app/qt/menu_preview.h"

#include "app/qt/report_text.h"

#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {

// Name of the dynamic property that holds each column button's index; eventFilter uses it to tell
// button widgets apart from anything else it watches.
constexpr char kButtonIndex[] = "quorvelButton";

} // namespace

CMenuPreview::CMenuPreview(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("MenuPreview"));
    setWindowTitle(tr("Menu Preview"));
    auto* layout = new QVBoxLayout(this);

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("summary"));
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setWordWrap(true);
    // Hidden here; ShowAll shows it only while the model offers a check, and a click on it is
    // passed on as the checkAgain signal.
    m_checkAgain = new QPushButton(FromCoreText(core::kPreviewCheckAgain), this);
    m_checkAgain->setObjectName(QStringLiteral("checkAgain"));
    m_checkAgain->hide();
    connect(m_checkAgain, &QPushButton::clicked, this, &CMenuPreview::checkAgain);
    auto* top = new QHBoxLayout;
    top->addWidget(m_summary, 1);
    top->addWidget(m_checkAgain, 0, Qt::AlignTop);
    layout->addLayout(top);

    m_columnsArea = new QWidget;
    m_columns = new QHBoxLayout(m_columnsArea);
    m_columns->setContentsMargins(0, 0, 0, 0);
    m_columns->setSpacing(0);
    m_columns->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("columns"));
    m_scroll->setWidget(m_columnsArea);
    m_scroll->setWidgetResizable(true);
    m_scroll->setMinimumSize(560, 300);
    layout->addWidget(m_scroll, 1);

    // Long texts wrap rather than widen the window past the screen.
    m_command = new QLabel(this);
    m_command->setObjectName(QStringLiteral("command"));
    m_command->setTextFormat(Qt::PlainText);
    m_command->setWordWrap(true);
    m_command->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_command);

    layout->addWidget(new QLabel(tr("What the game makes of the file:"), this));
    m_findingList = new QListWidget(this);
    m_findingList->setObjectName(QStringLiteral("findings"));
    m_findingList->setMinimumHeight(120);
    // A finding's line never runs off the window: it wraps, and the whole text shows on hover.
    m_findingList->setWordWrap(true);
    m_findingList->setTextElideMode(Qt::ElideRight);
    m_findingList->setResizeMode(QListView::Adjust);
    m_findingList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both signals lead to OnFindingClicked: a row change covers moves by keyboard, and
    // itemClicked covers a click on the row that is already current, which changes no row.
    connect(m_findingList, &QListWidget::currentRowChanged, this, [this](int row) { OnFindingClicked(row); });
    connect(m_findingList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { OnFindingClicked(m_findingList->row(item)); });
    layout->addWidget(m_findingList);

    m_line = new QLabel(this);
    m_line->setObjectName(QStringLiteral("line"));
    m_line->setTextFormat(Qt::PlainText);
    m_line->setWordWrap(true);
    m_line->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_line);
}

void CMenuPreview::SetMenuFile(const std::string& fileName, std::string bytes,
                               const engine::game::GameProfile& game) {
    SetGameView(fileName, core::ReadGameView(std::move(bytes), game), {});
}

void CMenuPreview::SetGameView(const std::string& fileName, core::GameView view,
                               const core::ReportEncoding& encoding) {
    m_model.SetView(fileName, std::move(view), encoding);
    ShowAll();
}

void CMenuPreview::SetNotice(const std::string& fileName, core::PreviewNotice notice) {
    m_model.SetNotice(fileName, notice);
    ShowAll();
}

void CMenuPreview::SetEncoding(const core::ReportEncoding& encoding) {
    m_model.SetEncoding(encoding);
    // The row is saved before ShowAll clears the list, then restored with signals blocked, so that
    // redrawing in the new encoding does not count as a click on a finding.
    const int row = m_findingList->currentRow();
    ShowAll();
    m_findingList->blockSignals(true);
    m_findingList->setCurrentRow(row);
    m_findingList->blockSignals(false);
}

void CMenuPreview::ShowAll() {
    m_summary->setText(FromCoreText(m_model.Summary()));
    m_checkAgain->setVisible(m_model.OffersCheck());
    // Blocked so that clearing and refilling the list never reaches OnFindingClicked through
    // currentRowChanged.
    m_findingList->blockSignals(true);
    m_findingList->clear();
    for (std::size_t row = 0; row < m_model.FindingCount(); ++row) {
        const QString text = FromCoreText(m_model.FindingText(row));
        auto* item = new QListWidgetItem(text, m_findingList);
        // The tooltip carries the whole text, which the elided line may cut.
        item->setToolTip(text);
    }
    m_findingList->blockSignals(false);
    ShowColumns();
    ShowTexts();
}

void CMenuPreview::ShowTexts() {
    m_command->setText(FromCoreText(m_model.CommandText()));
    m_line->setText(FromCoreText(m_model.LineText()));
}

void CMenuPreview::ShowColumns() {
    // Later, not now: the button under the pointer may be the one whose event asked for new columns.
    while (QLayoutItem* item = m_columns->takeAt(0)) {
        item->widget()->hide();
        item->widget()->deleteLater();
        // takeAt hands the layout item to the caller, so it is deleted here; its widget waits for
        // deleteLater.
        delete item;
    }
    // One slot per button in the reading's tree, all null at first; only buttons of the columns
    // drawn below get a widget.
    m_buttonWidgets.assign(m_model.Reading().tree.buttons.size(), nullptr);
    // Grows across columns, so a column's top spacing uses the tallest button of the columns
    // before it. The first column always gets 0 spacing; a later column with firstRow 2, after
    // buttons 30 px high, gets 60 px.
    int rowHeight = 0;
    for (const core::PreviewColumn& column : m_model.Columns()) {
        auto* widget = new QWidget(m_columnsArea);
        widget->setObjectName(QStringLiteral("menu-%1").arg(column.menu));
        auto* columnLayout = new QVBoxLayout(widget);
        columnLayout->setContentsMargins(0, 0, 0, 0);
        columnLayout->setSpacing(0);
        columnLayout->setAlignment(Qt::AlignTop);
        // Beside the button that opens it: every row is a button of the same height.
        columnLayout->addSpacing(column.firstRow * rowHeight);
        for (const core::PreviewButton& row : column.buttons) {
            auto* button = new QPushButton(FromCoreText(row.Caption()), widget);
            button->setObjectName(QStringLiteral("button-%1").arg(row.index));
            button->setProperty(kButtonIndex, row.index);
            button->setCheckable(true);
            button->setChecked(row.lit);
            button->setStyleSheet(QStringLiteral("text-align: left; padding: 3px 8px;"));
            // The column is as wide as its widest label: a label the game shows whole is never cut here.
            button->setMinimumWidth(std::max(200, button->sizeHint().width()));
            if (!row.shownWhen.empty()) {
                button->setToolTip(tr("Shown only: %1").arg(FromCoreText(row.shownWhen)));
            }
            button->installEventFilter(this);
            const int index = row.index;
            // PointAt may rebuild the columns and schedule this button's deletion, so the widget
            // is looked up again by index. Checking it undoes the toggle a checkable button makes
            // on a click.
            connect(button, &QPushButton::clicked, this, [this, index] {
                PointAt(index);
                if (QPushButton* shown = ButtonWidget(index)) {
                    shown->setChecked(true);
                }
            });
            columnLayout->addWidget(button);
            rowHeight = std::max(rowHeight, button->sizeHint().height());
            m_buttonWidgets[static_cast<std::size_t>(row.index)] = button;
        }
        m_columns->addWidget(widget);
    }
}

QPushButton* CMenuPreview::ButtonWidget(int button) const {
    // Any index is accepted: one that is negative or past the table gives null, as does a button
    // whose column is closed.
    if (button < 0 || static_cast<std::size_t>(button) >= m_buttonWidgets.size()) {
        return nullptr;
    }
    return m_buttonWidgets[static_cast<std::size_t>(button)];
}

void CMenuPreview::PointAt(int index) {
    // True from the model means the open columns changed. The texts are refreshed either way.
    if (m_model.PointAt(index)) {
        ShowColumns();
    }
    ShowTexts();
}

void CMenuPreview::SelectButton(int index) {
    // When the model refuses, nothing changes: no redraw, no focus and no scrolling.
    if (!m_model.SelectButton(index)) {
        return;
    }
    ShowColumns();
    ShowTexts();
    if (QPushButton* widget = ButtonWidget(index)) {
        widget->setFocus();
    }
    ScrollToTarget();
}

void CMenuPreview::ScrollToTarget() {
    const int target = m_model.TakeScrollTarget();
    QPushButton* widget = ButtonWidget(target);
    if (widget == nullptr) {
        return;
    }
    // The new columns are laid out first, so that the button has its place.
    m_columnsArea->layout()->activate();
    m_scroll->ensureWidgetVisible(widget);
    // Scrolls again after the event loop has run, once pending layout and geometry changes have
    // settled. The widget is looked up anew because the columns may have been rebuilt in between.
    QTimer::singleShot(0, this, [this, target] {
        if (QPushButton* shown = ButtonWidget(target)) {
            m_scroll->ensureWidgetVisible(shown);
        }
    });
}

void CMenuPreview::OnFindingClicked(int row) {
    // -1 means the list has no current row.
    if (row < 0) {
        return;
    }
    // A finding may point into other menus, so the columns and texts are redrawn and the view
    // scrolls to the model's target.
    m_model.ClickFinding(static_cast<std::size_t>(row));
    ShowColumns();
    ShowTexts();
    ScrollToTarget();
}

bool CMenuPreview::eventFilter(QObject* watched, QEvent* event) {
    // Only the pointer entering a widget matters, and only widgets that carry the button-index
    // property. The event is always passed on, never consumed.
    if (event->type() == QEvent::Enter) {
        const QVariant index = watched->property(kButtonIndex);
        if (index.isValid()) {
            PointAt(index.toInt());
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace quorvel::app
