/*
 * A modal warning that another user on another computer has the record under edit, offering to
 * edit it anyway or to try later. Init sets the message and clears EditAnyway. Only the
 * edit-anyway button sets EditAnyway to true before accepting, so a dialog closed in any other way
 * leaves it false for the caller that reads it after exec.
 */
#include "data/ui/frmUnderEditMsg.h"

#include "common/ui/Caption.h"
#include "common/ui/HelpContext.h"
#include "data/DbNotices.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

frmUnderEditMsg::frmUnderEditMsg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUnderEditMsg"));
    setWindowTitle(QStringLiteral("Record Currently Under Edit"));
    HelpContext::set(this, kHelpContext);
    imgWarn = new QLabel(this);
    imgWarn->setObjectName(QStringLiteral("imgWarn"));
    imgWarn->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32));
    lblMsg = new QLabel(this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setWordWrap(true);
    OKButton = new QPushButton(QStringLiteral("Edi&t the record anyway"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    CancelButton = new QPushButton(QStringLiteral("I will try &later "), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    // Cancel is both the default and the first focus, so Enter means "try later". Editing over
    // another user needs a deliberate choice of OKButton.
    CancelButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &frmUnderEditMsg::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmUnderEditMsg::CancelButton_Click);

    auto* top = new QHBoxLayout;
    top->addWidget(imgWarn, 0, Qt::AlignTop);
    top->addWidget(lblMsg, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // Cancel comes first in the row, matching the tab order set below.
    buttons->addWidget(CancelButton);
    buttons->addWidget(OKButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    setTabOrder(CancelButton, OKButton);
    CancelButton->setFocus();
}

void frmUnderEditMsg::Init(const QString& userName, const QString& computerName)
{
    showAsTyped(lblMsg, DbNotice::underEdit(userName, computerName));
    // Reset here so the answer starts as "no" whenever the dialog is set up.
    EditAnyway = false;
}

void frmUnderEditMsg::OKButton_Click()
{
    EditAnyway = true;
    accept();
}

void frmUnderEditMsg::CancelButton_Click()
{
    EditAnyway = false;
    reject();
}
