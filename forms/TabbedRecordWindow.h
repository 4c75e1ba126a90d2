#pragma once

#include "forms/RecordWindow.h"

#include <QWidget>

class QPushButton;
class QTabWidget;

// A record window whose fields stand on the pages of a tab control above a
// bar of buttons (product/service, issue, issue template). The tab control
// fills the window above the bar. OK saves and closes, Apply saves and
// stays, Cancel closes after a discard answered Yes, Delete removes the row
// after a confirmation and then closes. The edit button checks
// the window's permission and then, on the way into edit mode, what
// mayEnterEditMode adds.
//
// A window makes TabCtl and its pages, then the bar, which sets BtnBar and
// the buttons below.
class TabbedRecordWindow : public RecordWindow<QWidget> {
public:
    void DoEditModeBtn() override;

    // Commands.
    void OKButton_Click();
    void cmdApply_Click();
    void CancelButton_Click();
    // deleteQuestion() with Cancel as the default; on Yes deleteRow, then
    // deleteOwnedParts, and the window closes. A window closed while the
    // question is open deletes nothing.
    void cmdDelete_Click();

    QTabWidget* TabCtl = nullptr;
    QWidget* BtnBar = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdEmail = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    // The tabs over the bar, at their size and at the least they need: a
    // window never narrower than its bar keeps its buttons apart.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    using RecordWindow<QWidget>::RecordWindow;

    // False, after telling the user why, when the record may not go into
    // edit mode (checked after the permission).
    virtual bool mayEnterEditMode() { return true; }
    // After Apply saved the record, before its last-edit stamp is read: the
    // parts that wait for a record's first save. Their lists may let the
    // window be closed as they fill.
    virtual void initSavedParts() {}
    // "Are you sure you want to *DELETE*  '<caption>'?"
    virtual QString deleteQuestion() const;
    // Deletes the window's row, with the rows that may not outlive it, all
    // or none; False (after the data store's message) when it stays.
    virtual bool deleteRow();
    // After Delete removed the row: what else hangs on it. The windows told
    // of it may let this one be closed as their lists fill.
    virtual void deleteOwnedParts() {}

    void resizeEvent(QResizeEvent* event) override;
};
