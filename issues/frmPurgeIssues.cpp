/*
 * Runs a three-step wizard that deletes old issues. The steps are a backup warning, a cutoff
 * submit date with a status, and a preview of the matching issues, followed by their deletion.
 * m_step indexes frm, and DisplayFrame shows that one step. Next validates step 1, moves on, and
 * on the last step calls PurgeIssues. The preview is loaded through IssueListFill and
 * PurgeCore::LoadIssues, and the deletion runs through m_deleting and PurgeCore::DeleteIssues.
 * busy() makes Next, Previous, Print and Properties do nothing while either runs, and closeEvent
 * lets each of them put a close off. The ids deleted are taken from the preview rows, so what is
 * shown is what is deleted.
 */
#include "issues/frmPurgeIssues.h"

#include "common/Product.h"
#include "common/PromptService.h"
#include "common/clsSystem.h"
#include "common/ui/AccessibleNames.h"
#include "common/ui/EnterInList.h"
#include "common/ui/HelpContext.h"
#include "common/ui/NamedControls.h"
#include "common/ui/ObjectTag.h"
#include "common/ui/TabChain.h"
#include "common/ui/WaitDialog.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/clsSystemUI.h"
#include "common/ui/frmProgress.h"
#include "data/clsDB.h"
#include "data/ui/clsDBUI.h"
#include "forms/ListWindow.h"
#include "forms/MainWindow.h"
#include "issues/IssueListFill.h"
#include "issues/core/IssueListModel.h"
#include "issues/core/PurgeCore.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Sizes in this file are given in twips and divided by this into pixels.
constexpr int kTwipsPerPixel = 15;

// Word wrap lets the long hints fit the width of their step box.
QLabel* wrapped(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

frmPurgeIssues::frmPurgeIssues(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Purge (Delete) Old Issues Wizard"));
    setObjectTag(this, QStringLiteral("PURGEISSUES"));
    // The model is made before the steps, since buildPreviewStep hands it to the list view and the
    // fill.
    m_model = new IssueListModel(PurgeCore::columns());

    // The order in frm is the step order: index 0 is backup, 1 is criteria and 2 is preview,
    // matching m_step.
    frm = {buildBackupStep(), buildCriteriaStep(), buildPreviewStep()};
    cmdHelp = namedButton(this, QStringLiteral("cmdHelp"), QStringLiteral("&Help"));
    cmdPrevious = namedButton(this, QStringLiteral("cmdPrevious"), QStringLiteral("<< &Previous"));
    CancelButton = namedButton(this, QStringLiteral("CancelButton"), QStringLiteral("Cancel"));
    cmdNext = namedButton(this, QStringLiteral("cmdNext"), QStringLiteral("&Next >>"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdHelp);
    buttons->addStretch(1);
    buttons->addWidget(cmdPrevious);
    buttons->addWidget(CancelButton);
    buttons->addWidget(cmdNext);
    auto* layout = new QVBoxLayout(this);
    // Each step gets the same stretch; DisplayFrame keeps only one of them visible.
    for (QGroupBox* step : frm)
        layout->addWidget(step, 1);
    layout->addLayout(buttons);
    setTabChain({lblBackup, txtDateSubmit, cmdCalendar, cboStatus, lv, cmdPrintLV, cmdProperties, cmdHelp, cmdPrevious,
                 CancelButton, cmdNext});

    connect(cmdHelp, &QPushButton::clicked, this, [this] { HelpContext::showFor(this); });
    connect(cmdPrevious, &QPushButton::clicked, this, &frmPurgeIssues::cmdPrevious_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmPurgeIssues::CancelButton_Click);
    connect(cmdNext, &QPushButton::clicked, this, &frmPurgeIssues::cmdNext_Click);
    // Form_Load fills the status combo and the list headings, so it comes after every step is
    // built.
    Form_Load();
}

frmPurgeIssues::~frmPurgeIssues() { delete m_fill; }

bool frmPurgeIssues::busy() const { return m_deleting.running() || m_fill->running(); }

QGroupBox* frmPurgeIssues::buildBackupStep()
{
    auto* box = new QGroupBox(QStringLiteral("Step 1 of 3"), this);
    box->setObjectName(QStringLiteral("frm0"));
    auto* picture = new QLabel(box);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    auto* advice = wrapped(QStringLiteral("BACK UP YOUR DATA FIRST! We strongly suggest that you backup your ")
                               + Product::name()
                               + QStringLiteral(" database now, before you purge any old issues... Once you delete "
                                                "issues they cannot be recovered! "),
                           box);
    advice->setObjectName(QStringLiteral("lblAdvice"));
    // The link target is not used: activation reaches only the connection below, which ignores it.
    lblBackup = new QLabel(QStringLiteral("<a href=\"#\">How to backup data?</a>"), box);
    lblBackup->setObjectName(QStringLiteral("lblBackup"));
    lblBackup->setAccessibleName(QStringLiteral("How to backup data?"));
    // Together with StrongFocus, this lets the link be reached by Tab and opened from the
    // keyboard.
    lblBackup->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    lblBackup->setFocusPolicy(Qt::StrongFocus);
    // The box comes once the label is done with the click: its event loop
    // may close this window, and the label would go on with itself after it.
    connect(lblBackup, &QLabel::linkActivated, this, [this] { whenEventIsDone(this, [this] { lblBackup_Click(); }); });
    auto* goOn = wrapped(QStringLiteral("If you would like to continue to purge/delete old issues press \"Next >>\" "
                                        "button or press \"Cancel\" to quit..."),
                         box);
    auto* grid = new QGridLayout(box);
    grid->addWidget(picture, 0, 0, Qt::AlignTop);
    grid->addWidget(advice, 0, 1);
    grid->addWidget(lblBackup, 1, 1);
    grid->addWidget(goOn, 2, 1);
    grid->setRowStretch(3, 1);
    return box;
}

QGroupBox* frmPurgeIssues::buildCriteriaStep()
{
    auto* box = new QGroupBox(QStringLiteral("Step 2 of 3"), this);
    box->setObjectName(QStringLiteral("frm1"));
    auto* dateLabel = new QLabel(QStringLiteral("Issue Submit Date:"), box);
    txtDateSubmit = new QLineEdit(box);
    txtDateSubmit->setObjectName(QStringLiteral("txtDateSubmit"));
    txtDateSubmit->setMaxLength(18);
    dateLabel->setBuddy(txtDateSubmit);
    cmdCalendar = namedButton(box, QStringLiteral("cmdCalendar"), QStringLiteral("..."));
    cmdCalendar->setToolTip(QStringLiteral("View calendar"));
    cmdCalendar->setAccessibleName(QStringLiteral("View calendar"));
    connect(cmdCalendar, &QPushButton::clicked, this, &frmPurgeIssues::cmdCalendar_Click);
    auto* dateHint = wrapped(
        QStringLiteral("Enter a cutoff submit date for issues that need to be deleted. For example, if you enter "
                       "12/31/1990, you can delete all issues submitted on or before 12/31/1990 if they meet the "
                       "\"Issue Status Criteria\" below."),
        box);
    auto* statusLabel = new QLabel(QStringLiteral("Issue Status Criteria:"), box);
    cboStatus = new QComboBox(box);
    cboStatus->setObjectName(QStringLiteral("cboStatus"));
    statusLabel->setBuddy(cboStatus);
    auto* statusHint = wrapped(
        QStringLiteral("Select status of the issues that needs to be included in deletion. For example, if you "
                       "select an issue status of \"Closed\" then all  issues that have a status of \"Closed\" and "
                       "have a submit date that is on or before the date stated above, will be permanently deleted."),
        box);
    auto* grid = new QGridLayout(box);
    auto* date = new QHBoxLayout;
    date->addWidget(txtDateSubmit, 1);
    date->addWidget(cmdCalendar);
    grid->addWidget(dateLabel, 0, 0);
    grid->addLayout(date, 0, 1);
    grid->addWidget(dateHint, 1, 0, 1, 2);
    grid->addWidget(statusLabel, 2, 0);
    grid->addWidget(cboStatus, 2, 1);
    grid->addWidget(statusHint, 3, 0, 1, 2);
    grid->setRowStretch(4, 1);
    return box;
}

QGroupBox* frmPurgeIssues::buildPreviewStep()
{
    auto* box = new QGroupBox(QStringLiteral("Step 3 of 3"), this);
    box->setObjectName(QStringLiteral("frm2"));
    lblPreview = new QLabel(QStringLiteral("Here's a preview of all issues that will be deleted..."), box);
    lblPreview->setObjectName(QStringLiteral("lblPreview"));
    lblCriteria = wrapped(QString(), box);
    lblCriteria->setObjectName(QStringLiteral("lblCriteria"));
    lv = makeListView(box, m_model);
    AccessibleNames::nameByLabel(lv, lblPreview);
    // Enter and a double-click in the preview both open the selected issue, as Properties does.
    onEnterInList(lv, [this] { cmdProperties_Click(); });
    m_fill = new IssueListFill(lv, m_model);
    onDoubleClickInList(lv, [this] { cmdProperties_Click(); });
    lblNumIssues = new QLabel(box);
    lblNumIssues->setObjectName(QStringLiteral("lblNumIssues"));
    cmdPrintLV = namedButton(box, QStringLiteral("cmdPrintLV"), QStringLiteral("Print"));
    cmdProperties = namedButton(box, QStringLiteral("cmdProperties"), QStringLiteral("Properties"));
    connect(cmdPrintLV, &QPushButton::clicked, this, &frmPurgeIssues::cmdPrintLV_Click);
    connect(cmdProperties, &QPushButton::clicked, this, &frmPurgeIssues::cmdProperties_Click);
    lblPurgeNow = new QLabel(QStringLiteral("Press \"Purge Now\" to delete these issues or press cancel to quit..."),
                             box);
    lblPurgeNow->setObjectName(QStringLiteral("lblPurgeNow"));
    auto* commands = new QHBoxLayout;
    commands->addWidget(lblNumIssues, 1);
    commands->addWidget(cmdPrintLV);
    commands->addWidget(cmdProperties);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(lblPreview);
    layout->addWidget(lblCriteria);
    layout->addWidget(lv, 1);
    layout->addLayout(commands);
    layout->addWidget(lblPurgeNow);
    return box;
}

void frmPurgeIssues::Form_Load()
{
    HelpContext::set(this, 1510);
    m_step = 0;
    // 6375 / 15 = 425 by 4950 / 15 = 330 pixels.
    resize(6375 / kTwipsPerPixel, 4950 / kTwipsPerPixel);
    DBUI().LoadCbo(cboStatus, DB().CategoryTable(), QStringLiteral("rowid"), QStringLiteral("desc"),
                   QStringLiteral("type"), 101, true, false, -1);
    // No status is chosen at first, so Validate insists on a choice before step 3 can be reached.
    cboStatus->setCurrentIndex(-1);
    m_model->setHeadings(PurgeCore::headings());
    // Column widths in twips; divided by 15 they are 66, 80, 96 and 266 pixels.
    const int widths[] = {1000, 1200, 1440, 4000};
    for (int column = 0; column < 4; ++column)
        lv->setColumnWidth(column, widths[column] / kTwipsPerPixel);
    if (const QIcon icon = listImage(4); !icon.isNull())
        m_model->setIcon(icon);
    DisplayFrame();
}

void frmPurgeIssues::DisplayFrame()
{
    // All steps are hidden first, so only frm[m_step] is left shown; m_step must stay between 0
    // and 2.
    for (QGroupBox* step : frm)
        step->hide();
    frm[size_t(m_step)]->show();
    cmdNext->setText(QStringLiteral("Next >>"));
    // Reaching the preview reloads the list from the current criteria each time, including after
    // Previous followed by Next.
    if (m_step == 2) {
        cmdNext->setText(QStringLiteral("Purge Now"));
        lblCriteria->setText(QStringLiteral("Issues submitted on or before ") + txtDateSubmit->text()
                             + QStringLiteral(" with an issue status of '") + cboStatus->currentText()
                             + QLatin1Char('\''));
        // The issues table that cannot be opened is said so in a box,
        // behind which the wizard may be closed and deleted.
        const QPointer<frmPurgeIssues> alive(this);
        const bool whole = LoadLV();
        if (!alive)
            return;
        // The count is written only when LoadLV returns true.
        if (whole)
            lblNumIssues->setText(QString::number(m_model->rowCount()) + QStringLiteral(" issue(s)"));
    }
    cmdPrevious->setEnabled(m_step != 0);
}

bool frmPurgeIssues::Validate()
{
    // Only the criteria step has fields to check; every other step passes.
    if (m_step != 1)
        return true;
    // Faults are gathered so one box lists them all: a blank date with no status gives two lines.
    QString faults;
    const QString date = Sys().trimBlanks(txtDateSubmit->text());
    if (date.isEmpty())
        faults += QStringLiteral("  - Issue Submit Date must be entered.") + Sys().CRLF();
    else if (Sys().CBDateFormat(date).isEmpty())
        faults += QStringLiteral("  - Issue Submit Date is not a valid date.") + Sys().CRLF();
    if (cboStatus->currentIndex() < 0)
        faults += QStringLiteral("  - Issue Status Criteria must be selected.") + Sys().CRLF();
    if (faults.isEmpty())
        return true;
    Sys().ShowMsg(QStringLiteral("Please correct the following errors before proceeding:") + Sys().CRLF(2) + faults,
                  MsgIcon::Critical, MsgHelp::None);
    return false;
}

bool frmPurgeIssues::LoadLV()
{
    // A fill already running is left alone and reported as complete.
    if (m_fill->running())
        return true;
    HeldTable issues(DB().IssuesTable());
    // When the issues table does not open, the model keeps its rows and true comes back.
    if (!issues)
        return true;
    m_fill->begin();
    m_model->clear();
    // The indicator is hidden during the fill and shown afterwards on column 0, ascending.
    lv->header()->setSortIndicatorShown(false);
    const bool whole = LoadIssues(issues);
    lv->header()->setSortIndicatorShown(true);
    lv->header()->setSortIndicator(0, Qt::AscendingOrder);
    issues.close();
    // A close asked for during the fill is carried out once the fill has ended.
    if (m_fill->end())
        CancelButton_Click();
    return whole;
}

bool frmPurgeIssues::LoadIssues(HeldTable& issues)
{
    // The count stays blank until DisplayFrame writes the new one.
    lblNumIssues->setText(QString());
    // The criteria are read once before the walk, so edits during its yields do not change it.
    const QString cutoff = Sys().CBDateFormat(txtDateSubmit->text());
    const qint32 status = SysUI().cboGetItemID(cboStatus);
    const QString statusText = cboStatus->currentText();
    return m_fill->run(QStringLiteral("Displaying issues that meet the criteria. Please wait..."), false,
                       QStringLiteral("frmPurgeIssues_LoadIssues"), [&](const WalkYield& yield) {
                           const RunError error =
                               PurgeCore::LoadIssues(issues.get(), status, statusText, cutoff, *m_model, yield).error;
                           // The table goes first, in a wait of its own: letting go of the map
                           // of a million rows' file takes long enough to be one.
                           issues.close();
                           (void)yield();
                           // Sorted once at the end of the walk, by the issue numbers in text
                           // order: the rows, held unseen through the walk, then reach the view
                           // in that order, never to be laid out again for it.
                           m_model->sort(PurgeCore::kIssueNoColumn, Qt::AscendingOrder);
                           return error;
                       });
}

void frmPurgeIssues::PurgeIssues()
{
    // An empty preview means there is nothing to delete, and no confirmation is asked.
    if (m_model->rowCount() == 0) {
        MsgBox(QStringLiteral("Currently, there are no issues to purge/delete that meet your criteria."),
               MsgStyle::OkOnly | MsgStyle::Information, Product::name());
        return;
    }
    // A Yes that comes after the wizard was closed deletes nothing.
    const QPointer<frmPurgeIssues> alive(this);
    // No is the default button; only an explicit Yes, with the wizard still open, goes on to
    // delete.
    if (MsgBox(QStringLiteral("Are you sure you want to PERMANENTLY DELETE the displayed issues?"),
               MsgStyle::YesNoCancel | MsgStyle::Question | MsgStyle::DefaultButton2,
               QStringLiteral("Delete Confirmation"))
            != MsgAnswer::Yes
        || !alive)
        return;
    // After the deletion, the wizard cannot go back or forward; Cancel, renamed Finish, is the way
    // out.
    cmdNext->setEnabled(false);
    cmdPrevious->setEnabled(false);
    lblPurgeNow->hide();
    lblPreview->hide();
    lblNumIssues->hide();
    CancelButton->setText(QStringLiteral("Finish"));
    DeleteIssues();
    // The preview rows are cleared once the deletion has run.
    m_model->clear();
    // With 12 deleted and ids 40 and 41 left, the box reads "12 issues have been deleted!", an
    // empty line, then "Not deleted (locked by another user): 40, 41".
    QString text = QString::number(m_deletion.deleted) + QStringLiteral(" issues have been deleted!");
    if (!m_deletion.left.isEmpty()) {
        QStringList ids;
        for (const qint32 id : std::as_const(m_deletion.left))
            ids.append(QString::number(id));
        text += Sys().CRLF(2) + QStringLiteral("Not deleted (locked by another user): ")
            + ids.join(QStringLiteral(", "));
    }
    MsgBox(text, MsgStyle::OkOnly | MsgStyle::Information, Product::name());
}

void frmPurgeIssues::DeleteIssues()
{
    QList<qint32> ids;
    // The ids are collected in the model's row order before the deletion starts.
    ids.reserve(m_model->rowCount());
    for (int row = 0; row < m_model->rowCount(); ++row)
        ids.append(m_model->rowId(row));
    // If begin refuses, no deletion runs.
    if (!m_deleting.begin())
        return;
    {
        // The wait dialog lives only in this block, so it is gone before m_deleting ends; its
        // window is passed to DeleteIssues.
        const WaitDialog wait(QStringLiteral("Deleting Issues"), QStringLiteral("Please wait..."), true, false);
        m_deletion = PurgeCore::DeleteIssues(ids, wait.window());
    }
    // A close asked for during the deletion stays refused.
    (void)m_deleting.end();
}

void frmPurgeIssues::cmdNext_Click()
{
    // Validate runs before any step change, so the criteria step cannot be left with bad input.
    if (busy() || !Validate())
        return;
    // On the last step, Next deletes instead of advancing, and m_step stays 2.
    if (m_step == 2) {
        PurgeIssues();
        return;
    }
    ++m_step;
    DisplayFrame();
}

void frmPurgeIssues::cmdPrevious_Click()
{
    if (busy())
        return;
    m_step = std::max(0, m_step - 1);
    DisplayFrame();
}

// Closes through the window registry; LoadLV also calls this when a close came during the fill.
void frmPurgeIssues::CancelButton_Click() { WindowRegistry::current().closeForm(this); }

void frmPurgeIssues::cmdCalendar_Click()
{
    const QPointer<frmPurgeIssues> alive(this);
    if (MainWindow* main = mainWindow()) {
        // The popup starts at the typed date; an empty answer leaves the field as it was.
        const QString chosen = main->GetShortDateFromPopupCalendar(txtDateSubmit->text());
        if (!alive)
            return;
        if (!chosen.isEmpty())
            txtDateSubmit->setText(chosen);
    }
    // Focus returns to the date field also when no main window is found.
    SysUI().CtlSetFocus(txtDateSubmit);
}

void frmPurgeIssues::lblBackup_Click()
{
    if (const MainWindow* main = mainWindow())
        Sys().ShowMsg(main->BackupMsg(DB().DBPath()), MsgIcon::Information, MsgHelp::None);
}

void frmPurgeIssues::cmdPrintLV_Click()
{
    if (busy())
        return;
    // The window may be closed while the printer choice is open.
    const QPointer<QTreeView> list(lv);
    // The criteria line goes to the print call together with the list.
    SysUI().ListViewPrint_GetPrinter(lv, lblCriteria->text());
    // lv belongs to the window, so a null list means the window was closed.
    if (list)
        SysUI().CtlSetFocus(list);
}

void frmPurgeIssues::cmdProperties_Click()
{
    if (busy())
        return;
    openSelectedIssue(lv);
}

void frmPurgeIssues::closeEvent(QCloseEvent* event)
{
    // The deletion is checked before the fill; either one running puts the close off and returns.
    if (m_deleting.putOffClose(event))
        return;
    if (m_fill->putOffClose(event))
        return;
    event->accept();
}
