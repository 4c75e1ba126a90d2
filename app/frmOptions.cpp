/*
 * Options dialog with one Email tab, where two exclusive radio buttons choose how mail is sent,
 * stored through frmMain's email-handler setting as 1 or 2. The constructor builds the page and
 * the shared OK/Cancel/Apply row, whose save action is SaveData. It then clears both buttons with
 * InitControls and marks the stored choice with LoadData.
 */
#include "app/frmOptions.h"

#include "app/frmMain.h"
#include "common/WaitCursor.h"
#include "common/clsSystem.h"
#include "common/ui/FirstField.h"
#include "forms/SaveButtons.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

frmOptions::frmOptions(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabs"));
    auto* page = new QWidget;
    auto* frame = new QGroupBox(page);
    auto* group = new QButtonGroup(this);
    // Two lines each, so that the window stays narrow enough for a small
    // screen at twice the scale (an option button does not wrap its text).
    const QString captions[] = {
        QStringLiteral("Use the desktop's mail program to send email messages.\nThe message opens there for you to "
                       "check and send."),
        QStringLiteral("Use a mailto: link to send email messages.\nThe desktop opens the link in its default mail "
                       "program."),
    };
    auto* frameLayout = new QVBoxLayout(frame);
    for (int i = 0; i < 2; ++i) {
        optEmail[i] = new QRadioButton(captions[i], frame);
        optEmail[i]->setObjectName(QStringLiteral("optEmail_%1").arg(i));
        // Button ids 0 and 1 equal the index into optEmail, one less than the handler code that is
        // stored.
        group->addButton(optEmail[i], i);
        frameLayout->addWidget(optEmail[i]);
    }
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(frame);
    pageLayout->addStretch();
    tabs->addTab(page, QStringLiteral("Email"));

    const SaveButtons saveButtons = makeSaveButtons(this, [this] { SaveData(); });
    OKButton = saveButtons.ok;
    CancelButton = saveButtons.cancel;
    cmdApply = saveButtons.apply;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(saveButtons.row);
    setTabOrder(optEmail[0], optEmail[1]);
    setTabOrder(optEmail[1], OKButton);
    setTabOrder(OKButton, CancelButton);
    setTabOrder(CancelButton, cmdApply);

    InitControls();
    LoadData();
    // The choice takes the focus: the one marked, the first when none is.
    focusShown(optEmail[1]->isChecked() ? optEmail[1] : optEmail[0]);
}

void frmOptions::InitControls()
{
    // A radio button of an exclusive group cannot be switched off alone.
    QButtonGroup* group = optEmail[0]->group();
    // Both buttons are cleared with exclusivity off, so the dialog can show no choice at all when
    // no valid handler is stored.
    group->setExclusive(false);
    for (QRadioButton* option : optEmail)
        option->setChecked(false);
    group->setExclusive(true);
}

void frmOptions::LoadData()
{
    const WaitCursor busy;
    const qint32 handler = frmMain::GetEmailHandler();
    // Only codes 1 and 2 mark a button; any other stored value leaves both clear, and the focus
    // then goes to the first button.
    if (handler == 1 || handler == 2)
        optEmail[handler - 1]->setChecked(true);
}

void frmOptions::SaveData()
{
    const WaitCursor busy;
    // With neither button marked nothing is saved, and the stored handler stays as it was.
    if (optEmail[0]->isChecked())
        (void)frmMain::SetEmailHandler(1);
    else if (optEmail[1]->isChecked())
        (void)frmMain::SetEmailHandler(2);
}
