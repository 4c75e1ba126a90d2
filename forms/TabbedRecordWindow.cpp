#include "forms/TabbedRecordWindow.h"

#include "common/PromptService.h"
#include "common/clsSystem.h"
#include "data/clsDB.h"
#include "forms/EditModeCtl.h"
#include "forms/RecordFrame.h"

#include <QPointer>
#include <QTabWidget>

void TabbedRecordWindow::DoEditModeBtn()
{
    if (table().permission && !(DB().*table().permission)())
        return;
    if (!EM->InEditMode() && !mayEnterEditMode())
        return;
    RecordForm::DoEditModeBtn();
}

void TabbedRecordWindow::OKButton_Click() { SaveAndClose(); }

void TabbedRecordWindow::cmdApply_Click()
{
    if (!SaveData())
        return;
    EM->ViewMode();
    // The parts' lists fill while the user goes on, who may close the window.
    const QPointer<TabbedRecordWindow> alive(this);
    showKeptChanges();
    if (!alive)
        return;
    initSavedParts();
    if (!alive)
        return;
    // The stamp's read may fail in a box, behind which the window may go.
    UpdateLastEditCtl();
    if (alive)
        SetUI();
}

void TabbedRecordWindow::CancelButton_Click() { CancelAndClose(); }

QString TabbedRecordWindow::deleteQuestion() const
{
    return QStringLiteral("Are you sure you want to *DELETE*  '") + windowTitle() + QStringLiteral("'?");
}

void TabbedRecordWindow::cmdDelete_Click()
{
    // A Yes that comes after the window was closed (its Cancel pressed
    // behind the question, the discard answered) deletes nothing: the user
    // left the record as it was.
    const QPointer<TabbedRecordWindow> alive(this);
    if (MsgBox(deleteQuestion(), MsgStyle::YesNoCancel + MsgStyle::Question + MsgStyle::DefaultButton3,
               QStringLiteral("DELETE Confirmation"))
            != MsgAnswer::Yes
        || !alive)
        return;
    // The row goes first: a row that stays keeps what hangs on it.
    if (!deleteRow() || !alive)
        return;
    // The lists that show the row are told, and fill while the user goes on.
    deleteOwnedParts();
    if (!alive)
        return;
    EM->ViewMode();
    CloseWindow();
}

bool TabbedRecordWindow::deleteRow() { return DB().DeleteRecord(RowID, table().path); }

QSize TabbedRecordWindow::sizeHint() const { return RecordFrame::tabsOverBar(TabCtl->sizeHint(), BtnBar->sizeHint()); }

QSize TabbedRecordWindow::minimumSizeHint() const
{
    return RecordFrame::tabsOverBar(TabCtl->minimumSizeHint(), BtnBar->minimumSizeHint());
}

void TabbedRecordWindow::resizeEvent(QResizeEvent* event)
{
    RecordWindow<QWidget>::resizeEvent(event);
    const int barHeight = BtnBar->sizeHint().height();
    BtnBar->setGeometry(0, Sys().NotBelowZeroInt(height() - barHeight), width(), barHeight);
    TabCtl->setGeometry(0, 0, width(), Sys().NotBelowZeroInt(height() - barHeight));
}
