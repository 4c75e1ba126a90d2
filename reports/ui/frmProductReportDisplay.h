#pragma once

#include "common/ui/FindTarget.h"
#include "reports/PSReportRun.h"
#include "reports/ui/ReportGridCommands.h"
#include "reports/ui/ReportWindowWork.h"

#include <QWidget>

class ReportGridModel;

// The product/service report: the bcccust_ps rows that pass the filters
// given to Init, one grid row each, first sorted by product/service and
// numbered, re-sorted ascending by a heading click ("Row" brings back the
// first order). Any number may be open; each run tags the window with the
// time, and nothing looks it up by that tag. The report list makes it.
//
// While a run reads the table or a heading click sorts the rows it yields to
// the user: its commands wait (Refresh and heading clicks are ignored), and
// Close ends the run after the row in hand, or lets the sort finish, and then
// closes the window.
class frmProductReportDisplay : public QWidget, public FindTarget, public ReportControls {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 1410;

    explicit frmProductReportDisplay(QWidget* parent = nullptr);
    ~frmProductReportDisplay() override;

    // Titles the window with the present time, keeps the filters and runs
    // the report. The caller shows the window afterwards.
    void Init(qint32 PSID, qint32 Active, const QString& Custom1, const QString& Custom2);
    // Runs the report again with the same filters and fresh headings.
    void LoadData();
    void SetUI() {}
    void SetTagVariant();
    void SetWindowCaption();
    void FocusOnGrid();
    QString GetColumnDataType(int column) const { return m_run.GetColumnDataType(column); }

    // A heading click: sorts the rows ascending by the column, yielding to
    // the user as a run does (nothing while a run or another sort goes on).
    void SortByColumn(int column);

    void cmdFind_Click();
    void Find(const QString& text, bool wholePhrase, bool matchCase, bool& upwards) override;
    void cmdPrint_Click();
    void cmdSaveAs_Click();
    void cmdZoomIn_Click();

    QString title() const { return m_title; }
    const PSReportFilters& filters() const { return m_filters; }
    bool running() const { return m_work.busy(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void DisplayReportData();
    // Opens the product/service of the grid row (from 0) in view mode.
    void zoomInto(int row);

    QString m_title;
    PSReportFilters m_filters;
    PSReportRun m_run;
    ReportGridModel* m_model = nullptr;
    // A run or a sort: the commands wait, heading clicks and Refresh are
    // ignored and Close waits for its end.
    ReportWindowWork m_work{this};
};
