/*
 * Builds the About box from its dialog template: every rectangle is converted from dialog units to
 * pixels for the dialog's own font, labels show the template's UTF-8 texts, and the wrapped note
 * is fitted to its rectangle. OK is the default button and accepts.
 */
#include "app/qt/about_dlg.h"

#include "app/qt/app_icon.h"
#include "app/qt/dialog_units.h"
#include "res/resource.h"
#include "res/templates.h"

#include <QLabel>
#include <QPushButton>

namespace quorvel::app {

namespace {

// Plain text keeps a '<' in a template text from being read as rich text.
QLabel* MakeLabel(QWidget* parent, std::string_view text, const QRect& geometry) {
    auto* label = new QLabel(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(geometry);
    return label;
}

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    namespace t = res::about_dialog;
    setObjectName(QStringLiteral("IDD_ABOUTBOX"));
    setWindowTitle(QString::fromUtf8(t::kCaption.data(), static_cast<qsizetype>(t::kCaption.size())));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    const DialogUnits units(font());

    auto* icon = new QLabel(this);
    const QRect iconRect = units.toPixels(t::kIcon);
    icon->setPixmap(AppIcon().pixmap(QSize(32, 32)));
    icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The pixmap is 32 by 32, so the label never gets smaller than that, even when the template
    // rectangle converts to fewer pixels.
    icon->setGeometry(QRect(iconRect.topLeft(), iconRect.size().expandedTo(QSize(32, 32))));

    MakeLabel(this, t::kVersionText, units.toPixels(t::kVersion))
        ->setObjectName(QStringLiteral("IDC_VERSION"));
    MakeLabel(this, t::kNoticeText, units.toPixels(t::kNotice));
    QLabel* note = MakeLabel(this, t::kNoteText, units.toPixels(t::kNote));
    note->setWordWrap(true);
    // Word wrap must be on before fitting, since the fit measures the wrapped text against the
    // label's current size.
    FitWrappedTextToRect(note);

    auto* ok = new QPushButton(
        QString::fromUtf8(t::kOkText.data(), static_cast<qsizetype>(t::kOkText.size())), this);
    ok->setObjectName(QStringLiteral("IDOK"));
    ok->setGeometry(units.toPixels(t::kOk));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    setFixedSize(units.toPixels(t::kClientWidth, t::kClientHeight));
    ok->setFocus();
}

} // namespace quorvel::app
