/*
 * A preview window that holds editable plain text above a button bar for printing, saving, copying
 * to the clipboard or closing. Init replaces the caption and text and applies a monospace font.
 * Print and Save hand the text widget to the system UI helpers, and Print titles its output with
 * the current window title. Cancel closes the window, and because it deletes itself on close, that
 * also deletes it.
 */
#include "common/ui/frmRichEdit.h"

#include "common/ui/ObjectTag.h"
#include "common/ui/TextOnlyPaste.h"
#include "common/ui/clsSystemUI.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

QPushButton* button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

QFont previewFont()
{
    QFont font(QStringLiteral("Courier New"), 10);
    // QFontInfo reports the family actually matched; if it differs, the requested font is missing
    // and the system fixed-pitch font at 10 points is used instead.
    if (QFontInfo(font).family() != font.family()) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSize(10);
    }
    return font;
}

} // namespace

// The Qt::Window flag makes this a top-level window even when a parent is given.
frmRichEdit::frmRichEdit(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmRichEdit"));
    // Known to the window registry, which closes it with the other windows.
    setObjectTag(this, QStringLiteral("PREVIEW"));
    // Closing, including through Cancel, deletes the window, so pointers kept to it turn invalid.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Preview"));
    // The text may be edited before it is printed or saved; what is pasted
    // or dropped into it is taken as plain text only.
    RTB = new TextOnlyPaste<QTextEdit>(this);
    RTB->setObjectName(QStringLiteral("RTB"));
    // Plain-text mode also applies to inserted content, on top of the paste and drop handling of
    // TextOnlyPaste.
    RTB->setAcceptRichText(false);
    BtnBar = new QWidget(this);
    BtnBar->setObjectName(QStringLiteral("BtnBar"));
    auto* label = new QLabel(QStringLiteral("What would you like to do?"), BtnBar);
    cmdPrint = button(BtnBar, QStringLiteral("cmdPrint"), QStringLiteral("&Print"));
    cmdSaveAs = button(BtnBar, QStringLiteral("cmdSaveAs"), QStringLiteral("Save As..."));
    cmdCopyToClipboard = button(BtnBar, QStringLiteral("cmdCopyToClipboard"), QStringLiteral("Copy to Clipboard"));
    CancelButton = button(BtnBar, QStringLiteral("CancelButton"), QStringLiteral("Cancel"));
    auto* bar = new QHBoxLayout(BtnBar);
    bar->addWidget(label);
    bar->addStretch();
    for (QPushButton* b : {cmdPrint, cmdSaveAs, cmdCopyToClipboard, CancelButton})
        bar->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    // Zero margins let the text area reach the window edges.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(RTB, 1);
    layout->addWidget(BtnBar);

    // The title is read when the button is clicked, so the caption set by Init is used.
    connect(cmdPrint, &QPushButton::clicked, this, [this] { SysUI().RTBPrint_GetPrinter(RTB, windowTitle()); });
    connect(cmdSaveAs, &QPushButton::clicked, this, [this] { SysUI().SaveRTB_GetFileName(RTB); });
    connect(cmdCopyToClipboard, &QPushButton::clicked, this, &frmRichEdit::cmdCopyToClipboard_Click);
    connect(CancelButton, &QPushButton::clicked, this, &QWidget::close);
    resize(640, 480);
}

void frmRichEdit::Init(const QString& caption, const QString& text)
{
    RTB->clear();
    setWindowTitle(caption);
    RTB->setPlainText(text);
    // The font is set after the text is loaded, on both the document and the widget, so the loaded
    // text and later edits share it.
    RTB->document()->setDefaultFont(previewFont());
    RTB->setFont(previewFont());
}

void frmRichEdit::cmdCopyToClipboard_Click()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The clipboard is cleared before the plain text is placed on it.
    clipboard->clear();
    clipboard->setText(RTB->toPlainText());
}
