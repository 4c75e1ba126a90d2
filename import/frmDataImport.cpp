/*
 * A three-step wizard that imports a data file into one chosen target. Step 0 lists the targets in
 * grdImport; step 1 takes a file name, which Validate checks and then tests against the target's
 * column definitions through m_checker; step 2 previews the file and, on Import Now, runs
 * ImportRun over it. m_step decides which frame DisplayFrame shows. The definitions, headings, row
 * count and target key that ValidateData fills on leaving step 1 are what the preview and the
 * import read later. setBusy brackets each long piece of work so that the commands wait and
 * closing is refused.
 */
#include "import/frmDataImport.h"

#include "common/Product.h"
#include "common/ProgramEnv.h"
#include "common/PromptService.h"
#include "common/clsSystem.h"
#include "common/ui/AccessibleNames.h"
#include "common/ui/Caption.h"
#include "common/ui/EnterInList.h"
#include "common/ui/HelpContext.h"
#include "common/ui/ObjectTag.h"
#include "common/ui/ReadOnlyGrid.h"
#include "common/ui/WaitDialog.h"
#include "common/ui/YieldPacer.h"
#include "common/ui/clsSystemUI.h"
#include "common/ui/frmProgress.h"
#include "data/CategoryTypes.h"
#include "forms/clsCustomLabels.h"
#include "import/ImportPreviewGrid.h"
#include "import/ImportRun.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int kHelpContext = 1080;
// Only a file with more rows than this asks before importing: 5001 rows asks, 5000 does not.
constexpr qint32 kRowsBeforeAsking = 5000;
// Set on the window here and looked up by ShowImportDataWizard to find a wizard that is already
// open.
const QString kTag = QStringLiteral("IMPORTDATA");

} // namespace

frmDataImport::frmDataImport(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmDataImport"));
    setWindowTitle(QStringLiteral("Import Data Wizard"));
    setObjectTag(this, kTag);
    HelpContext::set(this, kHelpContext);

    // One frame per step, all in the same layout; DisplayFrame shows only the frame of m_step, and
    // that frame takes the space.
    static const char* const kFrameCaptions[] = {"Step 1 of 3", "Step 2 of 3", "Step 3 of 3"};
    for (int i = 0; i < 3; ++i)
        frm[i] = new QGroupBox(QLatin1String(kFrameCaptions[i]), this);

    Label1 = new QLabel(
        QStringLiteral("This wizard will guide you through importing data into ") + Product::name()
            + QStringLiteral(". Please select the data you would like to import from the following list:"),
        frm[0]);
    Label1->setWordWrap(true);
    grdImport = new QTableWidget(frm[0]);
    AccessibleNames::nameByLabel(grdImport, Label1);
    Label2 = new QLabel(QStringLiteral("Press Next >> to continue or Cancel to quit."), frm[0]);
    auto* step0 = new QVBoxLayout(frm[0]);
    step0->addWidget(Label1);
    step0->addWidget(grdImport, 1);
    step0->addWidget(Label2);

    // Its text names the chosen target and is set by DisplayFrame each time step 1 shows.
    lblFile = new QLabel(frm[1]);
    lblFile->setWordWrap(true);
    txtFilename = new QLineEdit(frm[1]);
    lblFile->setBuddy(txtFilename);
    cmdBrowse = new QPushButton(QStringLiteral("&Browse"), frm[1]);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(txtFilename, 1);
    fileRow->addWidget(cmdBrowse);
    auto* step1 = new QVBoxLayout(frm[1]);
    step1->addWidget(lblFile);
    step1->addLayout(fileRow);
    step1->addStretch();

    Label8 = new QLabel(QStringLiteral("DATA PREVIEW"), frm[2]);
    // Filled by DisplayFrame at step 2 with the target and the file name.
    lblCriteria = new QLabel(frm[2]);
    lblCriteria->setWordWrap(true);
    grdPreview = new QTableView(frm[2]);
    makeReadOnlyGrid(grdPreview);
    grdPreview->verticalHeader()->hide();
    AccessibleNames::nameByLabel(grdPreview, Label8);
    Label4 = new QLabel(QStringLiteral("Press Import Now to import the data or Cancel to quit."), frm[2]);
    auto* step2 = new QVBoxLayout(frm[2]);
    step2->addWidget(Label8);
    step2->addWidget(lblCriteria);
    step2->addWidget(grdPreview, 1);
    step2->addWidget(Label4);

    cmdPrevious = new QPushButton(QStringLiteral("<< &Previous"), this);
    cmdNext = new QPushButton(QStringLiteral("&Next >>"), this);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdPrevious);
    buttons->addWidget(cmdNext);
    buttons->addWidget(CancelButton);

    auto* layout = new QVBoxLayout(this);
    for (QGroupBox* frame : frm)
        layout->addWidget(frame, 1);
    layout->addLayout(buttons);
    resize(640, 480);

    // The order runs across all three frames; widgets in the hidden frames cannot take focus, so
    // Tab only visits the shown step and the buttons.
    setTabOrder(grdImport, txtFilename);
    setTabOrder(txtFilename, cmdBrowse);
    setTabOrder(cmdBrowse, grdPreview);
    setTabOrder(grdPreview, cmdPrevious);
    setTabOrder(cmdPrevious, cmdNext);
    setTabOrder(cmdNext, CancelButton);

    connect(CancelButton, &QPushButton::clicked, this, &frmDataImport::CancelButton_Click);
    connect(cmdBrowse, &QPushButton::clicked, this, &frmDataImport::cmdBrowse_Click);
    connect(cmdNext, &QPushButton::clicked, this, &frmDataImport::cmdNext_Click);
    connect(cmdPrevious, &QPushButton::clicked, this, &frmDataImport::cmdPrevious_Click);
    // The format help's box comes once the grid is done with the click or
    // the key: its event loop may close this window, and the grid would go
    // on with itself after it.
    connect(grdImport, &QTableWidget::cellClicked, this, [this](int row, int column) {
        whenEventIsDone(this, [this, row, column] { grdImport_Click(row, column); });
    });
    // Enter on a cell does by keyboard what a click does. Only the keys: a
    // style that activates cells on a click would show the help twice.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        // Qt::WidgetShortcut fires only while grdImport itself has focus, so Enter elsewhere in
        // the wizard keeps its usual meaning.
        auto* enter = new QShortcut(QKeySequence(key), grdImport, nullptr, nullptr, Qt::WidgetShortcut);
        connect(enter, &QShortcut::activated, this, [this] {
            // The cell is read when the key is pressed; on the caption column grdImport_Click does
            // nothing, so Enter shows help only on a Format Help cell.
            const int row = grdImport->currentRow();
            const int column = grdImport->currentColumn();
            whenEventIsDone(this, [this, row, column] { grdImport_Click(row, column); });
        });
    }

    // The targets must exist before DisplayFrame, which gives grdImport focus and, at later steps,
    // reads the current row's caption.
    fillTargets();
    DisplayFrame();
}

void frmDataImport::fillTargets()
{
    // Each call builds its own CustomLabels to fetch the customer field's caption.
    const auto customer = [](const char* field) {
        return CustomLabels().GetCustomerLabelName(QLatin1String(field), false);
    };
    // Each pair is the caption shown and the key that SetupColumns reads back. Row 0 must stay the
    // customer import: FormatHelpText treats row 0 as customers and every other row as a lookup
    // list.
    const QList<std::pair<QString, QString>> targets{
        {QStringLiteral("Customers"), kImportTargetCustomers},
        {QStringLiteral("Lookup List: Customer ") + customer("custcat"), QString::number(CatType::CustomerCategory)},
        {QStringLiteral("Lookup List: Products & Services"), QString::number(CatType::ProductService)},
        {QStringLiteral("Lookup List: Contract Types"), QString::number(CatType::ContractType)},
        {QStringLiteral("Lookup List: Contract Durations"), QString::number(CatType::ContractDuration)},
        {QStringLiteral("Lookup List: ") + customer("state"), QString::number(CatType::State)},
        {QStringLiteral("Lookup List: ") + customer("country"), QString::number(CatType::Country)},
        {QStringLiteral("Lookup List: Issue Statuses"), QString::number(CatType::IssueStatus)},
        {QStringLiteral("Lookup List: Issue Actions"), QString::number(CatType::IssueAction)},
        {QStringLiteral("Lookup List: Issue Priorities"), QString::number(CatType::IssuePriority)},
        {QStringLiteral("Lookup List: Issue ") + CustomLabels().GetIssueLabelName(QStringLiteral("issuecat"), false),
         QString::number(CatType::IssueCategory)},
    };
    grdImport->setColumnCount(2);
    grdImport->setRowCount(int(targets.size()));
    grdImport->horizontalHeader()->hide();
    grdImport->verticalHeader()->hide();
    makeReadOnlyGrid(grdImport);
    // One whole row at a time, so the current row names exactly one target.
    grdImport->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdImport->setSelectionMode(QAbstractItemView::SingleSelection);
    QFont linkFont = grdImport->font();
    linkFont.setUnderline(true);
    for (int row = 0; row < targets.size(); ++row) {
        auto* caption = new QTableWidgetItem(targets.at(row).first);
        // The key travels in the caption cell's user data, not in a visible column.
        caption->setData(Qt::UserRole, targets.at(row).second);
        grdImport->setItem(row, 0, caption);
        auto* help = new QTableWidgetItem(QStringLiteral("Format Help"));
        help->setFont(linkFont);
        help->setForeground(QColor(0x00, 0x00, 0xC0));
        help->setTextAlignment(Qt::AlignCenter);
        grdImport->setItem(row, 1, help);
    }
    grdImport->resizeColumnsToContents();
    grdImport->horizontalHeader()->setStretchLastSection(true);
    // Starts on the first target, so targetCaption and SetupColumns have a row even if the user
    // never clicks.
    grdImport->setCurrentCell(0, 0);
}

QString frmDataImport::targetCaption() const
{
    // With no current row the item is null and the caption is empty.
    const QTableWidgetItem* item = grdImport->item(grdImport->currentRow(), 0);
    return item ? item->text() : QString();
}

// --- Steps -----------------------------------------------------------------

void frmDataImport::DisplayFrame()
{
    for (QGroupBox* frame : frm)
        frame->hide();
    frm[m_step]->show();
    // Reset on every call so going back from step 2 turns Import Now into Next again.
    cmdNext->setText(QStringLiteral("&Next >>"));
    if (m_step == 2) {
        cmdNext->setText(QStringLiteral("Import Now"));
        showAsTyped(lblCriteria,
                    QStringLiteral("You are about to import '") + targetCaption() + QStringLiteral("' from file: '")
                        + txtFilename->text() + QStringLiteral("'"));
        // The preview fill counts as work: the commands wait and the window does not close until
        // it ends.
        setBusy(true);
        // Uses the column names, headings and row count from the last ValidateData, which ran when
        // Next left step 1.
        ImportLoadPreviewGrid(grdPreview, txtFilename->text(), m_colDefs.names(), m_headings, m_rowCount);
        setBusy(false);
    }
    cmdPrevious->setVisible(m_step != 0);
    if (m_step == 1) {
        showAsTyped(lblFile,
                    QStringLiteral("Please enter or browse to the file that contains data for '") + targetCaption()
                        + QStringLiteral("' :"));
    }
    // Each step starts where its work is: the list, the file box, the
    // button that imports.
    QWidget* const first[] = {grdImport, txtFilename, cmdNext};
    // Indexed by m_step, which stays 0 to 2.
    first[m_step]->setFocus(Qt::OtherFocusReason);
}

bool frmDataImport::Validate()
{
    // Only step 1 has checks; at step 2 this passes, and cmdNext_Click goes on to import.
    if (m_step != 1)
        return true;
    const QString fileName = txtFilename->text();
    QString message;
    // A name of blanks only counts as empty.
    if (Sys().trimBlanks(fileName).isEmpty())
        message = QStringLiteral("Please enter the name of the data file to import.");
    else if (!QFileInfo(fileName).isFile())
        message = QStringLiteral("'") + fileName + QStringLiteral("' does not exist!");
    if (!message.isEmpty()) {
        Sys().ShowMsg(message, MsgIcon::Critical, MsgHelp::None);
        return false;
    }
    // The content checks run only when the name points at a file.
    return ValidateData();
}

void frmDataImport::InitDataImportStructures()
{
    m_colDefs.clear();
    // One empty heading, the same start as the member's initializer.
    m_headings = QStringList{QString()};
    m_errorText.clear();
    m_targetKey.clear();
}

bool frmDataImport::ValidateData()
{
    // Everything is rebuilt from scratch each time step 1 is left, so a changed target or file
    // never mixes with earlier results.
    InitDataImportStructures();
    SetupColumns();
    setBusy(true);
    YieldPacer::serveEvents();
    const QString fileName = txtFilename->text();
    // Rows are checked only if the columns pass. m_rowCount goes to ValidateRows, and it is this
    // count that the preview and the large-file question use.
    const bool ok = m_checker.ValidateCols(fileName, m_colDefs, m_headings, m_errorText)
        && m_checker.ValidateRows(fileName, m_colDefs, m_headings, m_errorText, m_rowCount);
    setBusy(false);
    if (ok)
        return true;
    // m_errorText holds whatever the failing check wrote.
    Sys().ShowMsg(QStringLiteral("IMPORT FAILED FROM FILE ") + fileName + QStringLiteral("!") + Sys().CRLF(2)
                      + m_errorText,
                  MsgIcon::Critical, MsgHelp::None);
    return false;
}

void frmDataImport::SetupColumns()
{
    const QTableWidgetItem* item = grdImport->item(grdImport->currentRow(), 0);
    // No current row gives an empty key.
    m_targetKey = item ? item->data(Qt::UserRole).toString() : QString();
    ::SetupColumns(m_targetKey, m_colDefs);
}

// --- The import ----------------------------------------------------------------

void frmDataImport::ImportData()
{
    // For example, a file of 12000 rows asks first; the count is shown with thousands separators.
    if (m_rowCount > kRowsBeforeAsking) {
        const QString question = QStringLiteral("The data file you are about to import contains ")
            + Sys().FormatLongWithCommas(m_rowCount)
            + QStringLiteral(" rows of data and may take a long time to import. We suggest importing this file when "
                             "you will NOT be using your computer for a FEW HOURS (such as overnight). Do you still "
                             "wish to continue now?");
        // A Yes that comes after the wizard was closed imports nothing.
        const QPointer<frmDataImport> alive(this);
        // Only Yes goes on; No, Cancel, or a wizard closed while the box was open all return
        // without importing. The third button, Cancel, is the default.
        if (MsgBox(question, MsgStyle::YesNoCancel | MsgStyle::Question | MsgStyle::DefaultButton3, Product::name())
                != MsgAnswer::Yes
            || !alive)
            return;
    }
    // m_rowCount is passed by reference, so after the run it holds the rows processed, which the
    // closing message reports.
    if (!ImportData_Detail(txtFilename->text(), m_rowCount)) {
        MsgBox(QStringLiteral("Unable to import data!"), MsgStyle::Critical, Product::name());
        return;
    }
    // After a successful import the wizard cannot go back or import again; Cancel becomes Finish.
    cmdNext->setEnabled(false);
    cmdPrevious->setEnabled(false);
    CancelButton->setText(QStringLiteral("Finish"));
    CancelButton->setFocus(Qt::OtherFocusReason); // the one thing left to do
    MsgBox(QStringLiteral("Imported ") + QString::number(m_rowCount) + QStringLiteral(" Records!"),
           MsgStyle::Information, Product::name());
}

// setBusy brackets the whole run, so the window cannot close while ImportRun works.
bool frmDataImport::ImportData_Detail(const QString& fileName, qint32& rowCount)
{
    setBusy(true);
    WaitDialog wait(QStringLiteral("Import Data"), QStringLiteral("Integrating data. Please wait..."), true, false);
    ImportRun run(m_targetKey, m_headings);
    QString failure;
    const bool opened = run.openTables(failure);
    // The file is imported only if the tables opened.
    const bool ok = opened && run.importFile(fileName, rowCount, wait.window());
    wait.remove();
    // Only a failure to open the tables is explained here, with the text openTables gave; a failed
    // import is reported only by ImportData's general message.
    if (!opened)
        MsgBox(failure, MsgStyle::Critical, Product::name());
    setBusy(false);
    return ok;
}

// While the checks, the preview fill or the run go on, the window's
// commands wait and it does not close.
void frmDataImport::setBusy(bool busy)
{
    // A close during the work is refused outright (closeEvent), not put off.
    if (busy)
        (void)m_work.begin();
    else
        (void)m_work.end();
    // The frames are disabled outright. The buttons stay enabled but ignore the mouse, so keyboard
    // presses still reach the handlers, which check m_work.running() themselves.
    for (QGroupBox* frame : frm)
        frame->setEnabled(!busy);
    for (QPushButton* button : {cmdPrevious, cmdNext, CancelButton})
        button->setAttribute(Qt::WA_TransparentForMouseEvents, busy);
}

// --- Handlers ------------------------------------------------------------------

void frmDataImport::CancelButton_Click()
{
    // Inside an MDI area the form's parent is its QMdiSubWindow; closing that closes the whole
    // frame. A top-level form closes itself.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void frmDataImport::cmdBrowse_Click()
{
    QString fileName;
    // The file dialog runs its own event loop, in which the wizard may be closed and deleted; the
    // name is set only if the wizard still exists.
    const QPointer<frmDataImport> alive(this);
    // The filter lists description and pattern pairs separated by bars.
    if (Sys().GetFilename(fileName,
                          QStringLiteral("MS Excel Comma Delimited File (*.csv)|*.csv|Text Files (*.txt)|*.txt|"
                                         "All Files (*.*)|*.*"),
                          FileDlgFlag::SaveAs, QStringLiteral("Open Data Import File"))
        && alive)
        txtFilename->setText(fileName);
}

void frmDataImport::cmdNext_Click()
{
    // Next does nothing while work runs; at step 1 a failed check keeps the wizard on that step.
    if (m_work.running() || !Validate())
        return;
    // Steps 0 and 1 move forward; at step 2 the same button imports.
    if (m_step < 2) {
        ++m_step;
        DisplayFrame();
        return;
    }
    ImportData();
}

void frmDataImport::cmdPrevious_Click()
{
    if (m_work.running())
        return;
    // The floor of 0 holds even though Previous is hidden at step 0.
    m_step = std::max(0, m_step - 1);
    DisplayFrame();
}

void frmDataImport::grdImport_Click(int row, int column)
{
    // A click on a caption only selects the row; only the Format Help column shows text, and not
    // while work runs.
    if (column == 1 && !m_work.running())
        Sys().ShowMsg(FormatHelpText(row), MsgIcon::Information, MsgHelp::None);
}

void frmDataImport::closeEvent(QCloseEvent* event)
{
    // While work runs the close is refused, not deferred; the user must close again afterwards.
    if (m_work.running()) {
        event->ignore();
        return;
    }
    // An accepted close drops the column definitions, headings, error text and key.
    InitDataImportStructures();
    event->accept();
}

QString frmDataImport::FormatHelpText(int row) const
{
    // A row with no item gives an empty caption in the heading.
    const QTableWidgetItem* item = grdImport->item(row, 0);
    const QString caption = item ? item->text() : QString();
    const QString br = Sys().CRLF();
    const QString br2 = Sys().CRLF(2);
    const QString csv = QStringLiteral(
        "The import file format required is a Comma Separated Value file, usually prepared in MS Excel and Saved, As "
        "'CSV (Comma Delimited)' file. The first row (Row 1) of the import file must contain column headings. ");
    const QString notepad =
        QStringLiteral("Here's how an import file should look like when opened with Windows Notepad Application:")
        + br2;
    const auto sample = [](const char* name) {
        return QStringLiteral("A sample import file called '") + QLatin1String(name)
            + QStringLiteral("' is available in ") + ProgramEnv::programFolder()
            + QStringLiteral(" to get you started. You can open this file with MS Excel.");
    };
    QString text = QStringLiteral("IMPORT - ") + caption + br2;
    // Row 0 is the customer target, as fillTargets orders it; all other rows get the lookup-list
    // text.
    if (row == 0) {
        text += Product::name()
            + QStringLiteral(" allows you to import Customer information into its database from a file. ") + br2;
        text += csv
            + QStringLiteral("The only column headings required for this import file are LASTNAME and COMPANY. The "
                             "rest of the columns are optional. Here's a list of all the recognized/importable "
                             "column headings:")
            + br2;
        // The recognized customer headings, one per line.
        text += customerImportHeadings().join(br) + br2;
        text += QStringLiteral("Each column heading must appear in a separate column. All rows (except the first row "
                               "which must contain the column heading) in the import file are added as NEW customers. "
                               "Data for each customer should appear starting from Row 2. We recommend preparing this "
                               "file in MS Excel and saving as 'CSV (Comma Delimited)' file.")
            + br2;
        text += notepad + QStringLiteral("FIRSTNAME, LASTNAME, COMPANY, WORKPHONE") + br
            + QStringLiteral("John, Smith, JS Company, 800-123-5678") + br + QStringLiteral("Jane, Doe, , 217-234-9000")
            + br2;
        return text + sample("Sample Customer Import.csv");
    }
    text += Product::name() + QStringLiteral(" allows you to import items into this list from a file. ") + br2;
    text += csv + QStringLiteral("The only column heading required for this import is:") + br2;
    text += QStringLiteral("DESCRIPTION") + br2;
    text += QStringLiteral(
                "All rows (except the first row which must contain the column heading) in the import file "
                "are added as NEW items into the list. Description for each item should appear starting from "
                "Row 2. We recommend preparing this file in MS Excel and saving as 'CSV (Comma Delimited)' "
                "file.")
        + br2;
    text += notepad + QStringLiteral("DESCRIPTION") + br + QStringLiteral("Item Desc 1") + br
        + QStringLiteral("Item Desc 2") + br2;
    return text + sample("Sample Lookup List Import.csv");
}

QWidget* ShowImportDataWizard(QMdiArea* area)
{
    QWidget* open = nullptr;
    // An open wizard is found by its tag and brought forward instead of opening a second one.
    if (SysUI().GetFormWithTag(kTag, open)) {
        SysUI().BringFormToTop(kTag);
        return open;
    }
    auto* form = new frmDataImport;
    // Without an area the form is its own top-level window and is deleted when closed.
    if (!area) {
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        return form;
    }
    QMdiSubWindow* sub = area->addSubWindow(form);
    // The sub-window deletes itself on close, and the form goes with it as its child. The form,
    // not the sub-window, is returned.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    return form;
}
