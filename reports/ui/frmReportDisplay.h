#pragma once

#include "common/ui/FindTarget.h"
#include "forms/WindowInterfaces.h"
#include "reports/ReportRun.h"
#include "reports/ui/ReportGridCommands.h"
#include "reports/ui/ReportWindowWork.h"

#include <QWidget>

#include <memory>

class QPushButton;
class ReportGridModel;

// The output of one stored report: its rows in a grid with a row count,
// re-sorted by a heading click, and the commands that act on the grid as
// shown (find, open a row's record, e-mail and mail merge for customer
// reports, refresh, save as comma-separated text, print). One window per
// report (tag "REPORTDISPLAY" and the report's identifier).
class frmReportDisplay : public QWidget, public ReportDisplayWindow, public FindTarget, public ReportControls {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 1410;

    explicit frmReportDisplay(QWidget* parent = nullptr);
    ~frmReportDisplay() override;

    void Init(qint32 RptID) override;
    // Reads the report anew and runs it into the grid; nothing while a run
    // is already going on (the window serves its events during one).
    void LoadData();
    // E-mail and Mail Merge only for customer reports.
    void SetUI();
    void SetTagVariant();
    void SetWindowCaption();
    void FocusOnGrid();

    // A heading click: sorts ascending by the column, unless the report
    // blanks repeated first-column values; nothing while a run or another
    // sort goes on. The sort serves the window's events as a run does.
    void SortByColumn(int column);

    void cmdPrint_Click();
    void cmdSaveAs_Click();
    void cmdMailMerge_Click();
    // Writes the customers of the grid rows, in grid order, into a new copy
    // of the mail-merge template at `fileName`; false when refused, failed or
    // cancelled (the records written stay). The write serves the window's
    // events as a run does; a close meanwhile stops it as Cancel would, and
    // the window closes once it has stopped (false then too).
    bool CreateMailMergeData(const QString& fileName);
    void cmdEmail_Click();
    void cmdFind_Click();
    void Find(const QString& text, bool wholePhrase, bool matchCase, bool& upwards) override;
    void cmdZoomIn_Click();

    const ReportRun& run() const { return m_run; }
    QString title() const { return m_run.title(); }

    QPushButton* cmdEmail = nullptr;
    QPushButton* cmdMailMerge = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void DisplayReportData();
    // The grid row (1..n) of the view's current cell; 0 when none.
    int currentGridRow() const;
    void zoomInto(int modelRow);

    qint32 m_rptId = 0;
    ReportRun m_run;
    // A run, a sort, or a walk of the grid (mail merge, e-mail) serving the
    // window's events: Refresh and heading clicks are ignored, and a close
    // waits for the end.
    ReportWindowWork m_work{this};
    // Declared after the run whose rows it reads, so it goes first; the grid
    // view, a child destroyed after the members, has then let go of it.
    std::unique_ptr<ReportGridModel> m_model;
};
