/*
 * Tests printing of lists, grids and rich text through SysUI. ListViewPrint draws onto a
 * PrintSurface; RecordingSurface logs each step as a PrintStep, so tests can check positions in
 * twips, page breaks, the job's begin, end or abort, and the restored font. The _GetPrinter and
 * GridPrint entry points ask for a printer and options through prompts that ScriptedPrompts
 * answers in order and records. RecordingPrinter collects the steps of the jobs those calls start.
 * Further tests cover copy validation and the file entry in frmPrinterSelectionDlg, stored choices
 * in frmRptOption, prints that stop quietly when their window is deleted mid-prompt, and real PDF
 * output, including a failing surface.
 */
#include "../common/LocaleScope.h"
#include "ReadBack.h"
#include "RecordingSurface.h"
#include "ScriptedPrompts.h"
#include "common/Clock.h"
#include "common/SettingsFile.h"
#include "common/mdlRegistry.h"
#include "common/ui/clsSystemUI.h"
#include "common/ui/frmPrinterSelectionDlg.h"
#include "common/ui/frmRptOption.h"

#include "TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using Kind = PrintStep::Kind;

// A list of `rows` rows "Row n" / "Detail n" with column widths in pixels.
std::unique_ptr<QTreeWidget> makeList(int rows, std::initializer_list<int> widths, QStringList headings)
{
    // Turning off last-section stretch keeps the resizeSection widths as given; rows are numbered
    // from 1, and zero rows gives an empty list.
    auto lv = std::make_unique<QTreeWidget>();
    lv->setHeaderLabels(headings);
    lv->header()->setStretchLastSection(false);
    int c = 0;
    for (int w : widths)
        lv->header()->resizeSection(c++, w);
    for (int r = 1; r <= rows; ++r)
        lv->addTopLevelItem(new QTreeWidgetItem({QStringLiteral("Row %1").arg(r), QStringLiteral("Detail %1").arg(r)}));
    return lv;
}

// Collects text steps at exactly this y in log order across all pages, so a line repeated on each
// page appears once per page.
QList<PrintStep> textsAt(const QList<PrintStep>& log, int y)
{
    QList<PrintStep> out;
    for (const PrintStep& s : log)
        if (s.kind == Kind::Text && s.y == y)
            out.append(s);
    return out;
}

// Page numbers sit at y = 15120 - 250, 250 twips above the recording surface's printable bottom of
// 15120.
QStringList pageNumbers(const QList<PrintStep>& log)
{
    QStringList out;
    for (const PrintStep& s : textsAt(log, 15120 - 250))
        out.append(s.text);
    return out;
}

TEST(ListPrint, PageLayoutInTwipsOnTheRecordingSurface)
{
    ScriptedPrompts prompts;
    auto lv = makeList(150, {400, 800},
                       {QStringLiteral("A heading far too long for its column"), QStringLiteral("Detail")});
    // At 96 dpi a pixel is 1440 / 96 = 15 twips, so the columns are 400 × 15 = 6000 and 800 × 15 =
    // 12000 twips.
    ASSERT_EQ(lv->header()->logicalDpiX(), 96) << "the expected widths assume 15 twips a pixel";
    // A 60-character detail in row 1 and an over-long name in row 2 test whether text fits or is
    // cut short.
    lv->topLevelItem(0)->setText(1, QString(60, u'x'));
    lv->topLevelItem(1)->setText(0, QStringLiteral("Customer with a name that is far too long"));
    QList<PrintStep> log;
    RecordingSurface surface(&log);
    const QFont before = surface.font();
    EXPECT_TRUE(SysUI().ListViewPrint(surface, lv.get(), 1000, 1000, 1000, 1000, QStringLiteral("Customer List")));

    // 6000 + 12000 twips are wider than the 10240 between the margins, so
    // both narrow in proportion: 3413 and 6827, from x = 1000 - 360.
    const QList<PrintStep> headings = textsAt(log, 640);
    // Three pages, each with two headings.
    ASSERT_EQ(headings.size(), 3 * 2);
    EXPECT_EQ(headings[0].x, 640);
    // 3413 twips hold 34 characters; 4 fewer are kept (30) and ".." is appended.
    EXPECT_EQ(headings[0].text, QStringLiteral("A heading far too long for its..")); // 34 characters fit, less 4
    EXPECT_TRUE(headings[0].bold);
    EXPECT_EQ(headings[1].x, 640 + 3413);
    EXPECT_EQ(headings[1].text, QStringLiteral("Detail"));

    // Title centred 250 below the printable top; page number 250 above its
    // bottom, from the middle.
    const QList<PrintStep> titles = textsAt(log, 250);
    ASSERT_EQ(titles.size(), 3);
    EXPECT_EQ(titles[0].text, QStringLiteral("Customer List"));
    // The title is centred on the page middle, 5760; its measured width of 1300 twips puts it 650
    // to the left.
    EXPECT_EQ(titles[0].x, 11520 / 2 - 650);
    EXPECT_EQ(pageNumbers(log), (QStringList{QStringLiteral(" 1"), QStringLiteral(" 2"), QStringLiteral(" 3")}));
    // The page number starts at the page middle rather than being centred on it.
    EXPECT_EQ(textsAt(log, 15120 - 250).first().x, 11520 / 2);

    // Rows from two lines below the heading; (14480 - 640) / 240 rounds to
    // 58, less 2: 56 rows a page.
    const QList<PrintStep> first = textsAt(log, 640 + 480);
    ASSERT_EQ(first.size(), 3 * 2);
    EXPECT_EQ(first[0].text, QStringLiteral("Row 1"));
    EXPECT_FALSE(first[0].bold);
    EXPECT_EQ(first[1].text, QString(60, u'x')); // 60 characters: 6000 twips fit in 6827
    EXPECT_EQ(textsAt(log, 640 + 480 + 240).at(0).text, QStringLiteral("Customer with a name that is f.."));
    // Row 56 sits at line index 55, the last line of page 1.
    EXPECT_EQ(textsAt(log, 640 + 480 + 55 * 240).at(0).text, QStringLiteral("Row 56"));
    // 150 rows = 56 + 56 + 38, so the last page holds 38 rows, the last at index 37.
    EXPECT_EQ(textsAt(log, 640 + 480 + 37 * 240).last().text, QStringLiteral("Detail 150"));
    // Three pages need two page breaks.
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const PrintStep& s) { return s.kind == Kind::NewPage; }), 2);
    EXPECT_EQ(log.first().kind, Kind::Begin);
    EXPECT_EQ(log.last().kind, Kind::End);
    // The surface font is put back after the job, and no wait cursor is left on.
    EXPECT_EQ(surface.font(), before);
    EXPECT_FALSE(prompts.waitCursor());
}

TEST(ListPrint, ANarrowListKeepsItsWidthsAndAnEmptyListPrintsOnePage)
{
    ScriptedPrompts prompts;
    // Columns of 50 and 100 px become 750 and 1500 twips; their 2250 total fits in 10240, so no
    // narrowing occurs and column 2 starts at 640 + 750.
    auto lv = makeList(0, {50, 100}, {QStringLiteral("Name"), QStringLiteral("Phone")});
    QList<PrintStep> log;
    RecordingSurface surface(&log);
    EXPECT_TRUE(SysUI().ListViewPrint(surface, lv.get(), 1000, 1000, 1000, 1000, QString()));
    const QList<PrintStep> headings = textsAt(log, 640);
    ASSERT_EQ(headings.size(), 2);
    EXPECT_EQ(headings[1].x, 640 + 750);
    EXPECT_TRUE(textsAt(log, 250).isEmpty()); // no title
    EXPECT_EQ(pageNumbers(log), QStringList{QStringLiteral(" 1")});
    // Begin, two headings, the page number and End; an empty title and no rows add no steps, and
    // there is no page break.
    ASSERT_EQ(log.size(), 1 + 2 + 1 + 1);
    EXPECT_EQ(log.last().kind, Kind::End);
}

TEST(ListPrint, CopiesAreSeparateJobsWithOneClosingMessage)
{
    ScriptedPrompts prompts;
    RecordingPrinter printer;
    auto lv = makeList(3, {100, 100}, {QStringLiteral("Name"), QStringLiteral("Phone")});
    // The printer choice is "Laser" with 3 copies; Ok then answers the closing message.
    prompts.printer({QStringLiteral("Laser"), QString(), 3}).button(MsgAnswer::Ok);
    SysUI().ListViewPrint_GetPrinter(lv.get(), QStringLiteral("My Issues"));
    // Each copy runs as its own job, with its own Begin, End and printer choice record.
    EXPECT_EQ(printer.count(Kind::Begin), 3);
    EXPECT_EQ(printer.count(Kind::End), 3);
    EXPECT_EQ(printer.choices.size(), 3);
    EXPECT_EQ(printer.choices.first().printerName, QStringLiteral("Laser"));
    // Only the printer selection and one closing message for all three copies are shown.
    ASSERT_EQ(prompts.shown().size(), 2);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Document sent to the printer."));
    EXPECT_EQ(prompts.last().title, QStringLiteral("Document Print"));
    EXPECT_EQ(prompts.last().style, MsgStyle::OkOnly);

    prompts.clear();
    printer.log.clear();
    // Cancelling the printer choice prints nothing and shows nothing after it.
    prompts.cancel();
    SysUI().ListViewPrint_GetPrinter(lv.get(), QStringLiteral("My Issues"));
    EXPECT_TRUE(printer.log.isEmpty());
    EXPECT_EQ(prompts.shown().size(), 1);
}

TEST(ListPrint, AnErrorAbortsTheJobRestoresTheFontAndIsShown)
{
    ScriptedPrompts prompts;
    RecordingPrinter printer;
    // The printer fails partway through, so the job aborts instead of ending.
    printer.failAt = 5;
    auto lv = makeList(10, {100, 100}, {QStringLiteral("Name"), QStringLiteral("Phone")});
    lv->setFont(QFont(QStringLiteral("DejaVu Sans"), 14));
    prompts.accept();
    SysUI().ListViewPrint_GetPrinter(lv.get(), QStringLiteral("List"));
    EXPECT_EQ(printer.count(Kind::Abort), 1);
    EXPECT_EQ(printer.count(Kind::End), 0);
    EXPECT_EQ(printer.log.last().kind, Kind::Abort);
    // The error message ends with the routine name after a carriage return.
    ASSERT_EQ(prompts.shown().size(), 2); // the printer choice, the error; no closing message
    EXPECT_EQ(prompts.last().title, QStringLiteral("Error"));
    EXPECT_TRUE(prompts.last().text.endsWith(QStringLiteral("\rListViewPrint")));
    EXPECT_FALSE(prompts.waitCursor());

    QList<PrintStep> log;
    RecordingSurface surface(&log);
    // Called directly, a failing surface makes ListViewPrint return false; the font is restored
    // and no job is left open.
    surface.failAt = 3;
    const QFont before = surface.font();
    EXPECT_FALSE(SysUI().ListViewPrint(surface, lv.get(), 1000, 1000, 1000, 1000, QStringLiteral("List")));
    EXPECT_EQ(surface.font(), before);
    EXPECT_FALSE(surface.jobOpen());
}

TEST(PrinterChoice, ListsPrintersWithTheFileEntryAndChecksTheCopies)
{
    ScriptedPrompts prompts;
    // The default "Inkjet" is selected at index 1, and a third entry prints to a PDF file.
    frmPrinterSelectionDlg dlg({QStringLiteral("Laser"), QStringLiteral("Inkjet")}, QStringLiteral("Inkjet"));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Printer Selection"));
    ASSERT_EQ(dlg.cboPrinters->count(), 3);
    EXPECT_EQ(dlg.cboPrinters->itemText(2), QStringLiteral("Print to File (PDF)"));
    EXPECT_EQ(dlg.cboPrinters->currentIndex(), 1);
    EXPECT_EQ(dlg.txtNumCopies->text(), QStringLiteral("1"));
    EXPECT_FALSE(dlg.m_bOK);
    // m_nCopies holds the parsed number even when Validate rejects it: "1000" keeps 1000,
    // unparsable or empty text gives 0, "2.4" gives 2 and " 7 " is trimmed to 7.
    const struct {
        const char* text;
        bool valid;
        int copies;
    } cases[] = {{"0", false, 0}, {"1000", false, 1000}, {"x", false, 0},    {"", false, 0},
                 {"2", true, 2},  {"2.4", true, 2},      {"999", true, 999}, {" 7 ", true, 7}};
    for (const auto& c : cases) {
        prompts.clear();
        dlg.txtNumCopies->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(dlg.Validate(), c.valid) << c.text;
        EXPECT_EQ(dlg.m_nCopies, c.copies) << c.text;
        // Validation never moves the printer selection.
        EXPECT_EQ(dlg.m_nPrinterIndex, 1);
        if (c.valid) {
            EXPECT_TRUE(prompts.shown().isEmpty()) << c.text;
        } else {
            ASSERT_EQ(prompts.shown().size(), 1) << c.text;
            EXPECT_EQ(prompts.last().text, QStringLiteral("Number of copies must be between 1 and 999."));
            EXPECT_EQ(prompts.last().title, QStringLiteral("Warning"));
            EXPECT_EQ(prompts.last().style, MsgStyle::Exclamation);
        }
    }
    // A default printer that is not in the list falls back to the first entry.
    frmPrinterSelectionDlg unknown({QStringLiteral("Laser")}, QStringLiteral("Gone"));
    EXPECT_EQ(unknown.cboPrinters->currentIndex(), 0);
}

TEST(PrinterChoice, TheFileEntryPrintsOneCopyToTheNamedFile)
{
    ScriptedPrompts prompts;
    frmPrinterSelectionDlg dlg({QStringLiteral("Laser")}, QString());
    dlg.txtNumCopies->setText(QStringLiteral("5"));
    // With one printer, index 1 is the file entry; choosing it resets copies to 1 and disables the
    // box.
    dlg.cboPrinters->setCurrentIndex(1);
    EXPECT_EQ(dlg.txtNumCopies->text(), QStringLiteral("1"));
    EXPECT_FALSE(dlg.txtNumCopies->isEnabled());
    // Cancelling the file dialog leaves the dialog not confirmed.
    prompts.cancel();
    dlg.OKButton->click();
    EXPECT_FALSE(dlg.m_bOK);
    // Naming a file confirms the dialog with that file name and one copy.
    prompts.text(QStringLiteral("/tmp/out.pdf"));
    dlg.OKButton->click();
    EXPECT_TRUE(dlg.m_bOK);
    EXPECT_EQ(dlg.m_sFileName, QStringLiteral("/tmp/out.pdf"));
    EXPECT_EQ(dlg.m_nCopies, 1);
    EXPECT_EQ(prompts.last().kind, ShownPrompt::Kind::FileDialog);

    // With no printers, only the file entry remains.
    frmPrinterSelectionDlg none(QStringList{}, QString());
    EXPECT_EQ(none.cboPrinters->count(), 1);
    none.CancelButton->click();
    EXPECT_FALSE(none.m_bOK);
}

// Each test gets its own prefs.ini in a temporary folder, so stored choices start empty and do not
// carry over between tests.
class OptionsTest : public ::testing::Test {
protected:
    bmtest::TempFolder temp;
    SettingsFile::Override settings{temp.file(QStringLiteral("prefs.ini"))};
    ScriptedPrompts prompts;
};

TEST_F(OptionsTest, OpensWithStoredOrDefaultChoicesAndStoresThemOnOk)
{
    // With nothing stored, the form opens in landscape, entire view, without date and time.
    frmRptOption first;
    EXPECT_TRUE(first.optLandscape->isChecked());
    EXPECT_TRUE(first.optEntireView->isChecked());
    EXPECT_FALSE(first.ckDT->isChecked());
    EXPECT_FALSE(first.m_bOK);
    // Only 1 selects portrait; 0, 2 and 5 all select landscape.
    for (const auto& [n, portrait] : {std::pair{0, false}, {5, false}, {2, false}, {1, true}}) {
        first.SetPageOrientation(n);
        EXPECT_EQ(first.optPortrait->isChecked(), portrait) << n;
        EXPECT_EQ(first.optLandscape->isChecked(), !portrait) << n;
    }
    first.txtTitle->setText(QStringLiteral("Given"));
    // A title already in the box is kept rather than replaced by the stored one.
    first.RestoreRptTitle(QStringLiteral("RptTitleSales"));
    EXPECT_EQ(first.txtTitle->text(), QStringLiteral("Given"));
    first.txtTitle->setText(QStringLiteral("Sales by Month"));
    first.optSelectedRow->setChecked(true);
    first.ckDT->setChecked(true);
    // Cancel stores nothing, so the date/time preference reads back empty.
    first.CancelButton->click();
    EXPECT_EQ(GetPrefString(QStringLiteral("RptPrintDateTime")), QString());
    first.OKButton->click();
    EXPECT_TRUE(first.m_bOK);

    frmRptOption second;
    EXPECT_TRUE(second.optPortrait->isChecked());
    EXPECT_TRUE(second.optSelectedRow->isChecked());
    EXPECT_TRUE(second.ckDT->isChecked());
    // On a fresh form the title stored on OK under this key is loaded.
    second.RestoreRptTitle(QStringLiteral("RptTitleSales"));
    EXPECT_EQ(second.txtTitle->text(), QStringLiteral("Sales by Month"));
    EXPECT_EQ(GetPrefLong(QStringLiteral("RptPageOrientation")), 1);
    EXPECT_EQ(GetPrefLong(QStringLiteral("RptPrintSingleRowOnly")), 1);
}

TEST_F(OptionsTest, GridPrintOfTheSelectedRowGivesEveryRowItsHiddenStateBack)
{
    // A fixed clock and the English locale make the date stamp in the job name predictable.
    Clock::setFixed(QDateTime(QDate(2026, 3, 14), QTime(9, 30)));
    LocaleScope english(LocaleScope::english());
    RecordingPrinter printer;
    QTableWidget grid(5, 2);
    grid.setHorizontalHeaderLabels({QStringLiteral("Customer"), QStringLiteral("Total")});
    for (int r = 0; r < 5; ++r) {
        // Row 3's first cell is empty for the row-mark case; row 2 is hidden and row 1 is current.
        grid.setItem(r, 0, new QTableWidgetItem(r == 3 ? QString() : QStringLiteral("C%1").arg(r)));
        grid.setItem(r, 1, new QTableWidgetItem(QString::number(r * 10)));
    }
    grid.setRowHidden(2, true);
    grid.setCurrentCell(1, 0);
    SavePrefLong(QStringLiteral("RptPrintSingleRowOnly"), 1);
    SavePrefLong(QStringLiteral("RptPrintDateTime"), 1);
    // Accepts the report options, then the printer choice.
    prompts.accept().accept();
    SysUI().GridPrint(&grid, QStringLiteral("Sales"), QString(), false, 1);
    ASSERT_EQ(printer.log.first().kind, Kind::Begin);
    // The job name is the title, " - ", the date, " @ " and the time.
    EXPECT_EQ(printer.log.first().text, QStringLiteral("Sales - 3/14/2026 @ 9:30:00 AM"));
    QStringList printed;
    for (const PrintStep& s : printer.texts())
        printed.append(s.text);
    // Only the headings and the current row 1 are printed.
    EXPECT_EQ(
        printed,
        (QStringList{QStringLiteral("Customer"), QStringLiteral("Total"), QStringLiteral("C1"), QStringLiteral("10")}));
    EXPECT_EQ(prompts.shown().first().kind, ShownPrompt::Kind::Dialog);
    EXPECT_EQ(prompts.shown().first().title, QStringLiteral("Report Options"));
    // Printing leaves row 2 hidden and every other row shown, as before the print.
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(grid.isRowHidden(r), r == 2) << r;

    // With row marks: the rows whose first cell holds something.
    printer.log.clear();
    prompts.accept().accept();
    SysUI().GridPrint(&grid, QStringLiteral("Sales"), QString(), true, 0);
    printed.clear();
    for (const PrintStep& s : printer.texts())
        printed.append(s.text);
    // mid(2) skips the two headings; row 2 stays out as hidden and row 3 as having an empty first
    // cell.
    EXPECT_EQ(printed.mid(2),
              (QStringList{QStringLiteral("C0"), QStringLiteral("0"), QStringLiteral("C1"), QStringLiteral("10"),
                           QStringLiteral("C4"), QStringLiteral("40")}));
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(grid.isRowHidden(r), r == 2) << r;

    // Cancelled options print nothing.
    printer.log.clear();
    prompts.cancel();
    SysUI().GridPrint(&grid, QStringLiteral("Sales"), QString(), false, 0);
    EXPECT_TRUE(printer.log.isEmpty());
    Clock::clearFixed();
}

// The printer choice with its file dialog, the report options and a failed
// copy's message each serve events, and the window that holds the list, grid
// or text box may be closed meanwhile (here the prompt deletes it): then
// nothing more is printed, nothing more is said and nothing touches it.
TEST_F(OptionsTest, AWindowClosedDuringAPromptOfItsPrintStopsThePrintQuietly)
{
    using ShownKind = ShownPrompt::Kind;
    // failAt configures the RecordingPrinter, begun is the expected count of started jobs, and
    // shown is the expected order of prompt kinds.
    struct Case {
        const char* name;
        int failAt;
        // Builds the control in `window`, scripts the prompts (deleting the
        // window through `close`) and prints.
        std::function<void(QWidget* window, ScriptedPrompts& prompts, const std::function<void()>& close)> print;
        int begun;
        QList<ShownKind> shown;
    };
    const QString pdf = temp.file(QStringLiteral("gone.pdf"));
    const auto list = [](QWidget* window) {
        // Ownership passes to the window, so deleting the window deletes the list.
        QTreeWidget* lv = makeList(5, {100, 100}, {QStringLiteral("Name"), QStringLiteral("Phone")}).release();
        lv->setParent(window);
        return lv;
    };
    const auto grid = [](QWidget* window) {
        auto* g = new QTableWidget(3, 1, window);
        for (int r = 0; r < 3; ++r)
            g->setItem(r, 0, new QTableWidgetItem(QStringLiteral("C%1").arg(r)));
        g->setCurrentCell(1, 0);
        return g;
    };
    const Case cases[] = {
        {"list, in the printer choice of a file",
         0,
         [&](QWidget* w, ScriptedPrompts& p, const std::function<void()>& close) {
             QTreeWidget* lv = list(w);
             // The window is deleted while the printer choice answers with the PDF file, so no
             // file may appear.
             p.meanwhile(close).printer({QString(), pdf, 1});
             SysUI().ListViewPrint_GetPrinter(lv, QStringLiteral("Customer List"));
         },
         0,
         {ShownKind::PrinterSelection}},
        {"list, in the first of two copies' failure",
         1,
         [&](QWidget* w, ScriptedPrompts& p, const std::function<void()>& close) {
             QTreeWidget* lv = list(w);
             // The first of two copies fails, and the window is deleted during its error message;
             // the second copy never begins.
             p.printer({QStringLiteral("Laser"), QString(), 2}).meanwhile(close).button(MsgAnswer::Ok);
             SysUI().ListViewPrint_GetPrinter(lv, QStringLiteral("Customer List"));
         },
         1,
         {ShownKind::PrinterSelection, ShownKind::MessageBox}},
        {"grid, in the report options",
         0,
         [&](QWidget* w, ScriptedPrompts& p, const std::function<void()>& close) {
             QTableWidget* g = grid(w);
             p.meanwhile(close).accept();
             SysUI().GridPrint(g, QStringLiteral("Sales"), QString(), false, 0);
         },
         0,
         {ShownKind::Dialog}},
        {"grid of the selected row, in the printer choice",
         0,
         [&](QWidget* w, ScriptedPrompts& p, const std::function<void()>& close) {
             QTableWidget* g = grid(w);
             // Set for this case only and reset afterwards, so later cases print the whole grid.
             SavePrefLong(QStringLiteral("RptPrintSingleRowOnly"), 1);
             p.accept().meanwhile(close).printer({QString(), pdf, 1});
             SysUI().GridPrint(g, QStringLiteral("Sales"), QString(), false, 0);
             SavePrefLong(QStringLiteral("RptPrintSingleRowOnly"), 0);
         },
         0,
         {ShownKind::Dialog, ShownKind::PrinterSelection}},
        {"rich text, in the printer choice",
         0,
         [&](QWidget* w, ScriptedPrompts& p, const std::function<void()>& close) {
             auto* box = new QTextEdit(w);
             box->setPlainText(QStringLiteral("Issue text"));
             p.meanwhile(close).accept();
             SysUI().RTBPrint_GetPrinter(box, QStringLiteral("Issue"));
         },
         0,
         {ShownKind::PrinterSelection}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        RecordingPrinter printer;
        printer.failAt = c.failAt;
        // QPointer goes null when the window is deleted, so the delete at the end of the loop does
        // nothing after a prompt has deleted it.
        QPointer<QWidget> window = new QWidget;
        c.print(window, prompts, [&window] { delete window; });
        EXPECT_TRUE(window.isNull());
        EXPECT_EQ(printer.count(Kind::Begin), c.begun);
        EXPECT_EQ(printer.count(Kind::End), 0);
        QList<ShownKind> shown;
        for (const ShownPrompt& p : prompts.shown())
            shown.append(p.kind);
        EXPECT_EQ(shown, c.shown);
        // Every scripted answer is used and no prompt appears outside the script.
        EXPECT_EQ(prompts.scriptLeft(), 0);
        EXPECT_EQ(prompts.unscripted(), 0);
        EXPECT_FALSE(QFile::exists(pdf));
        delete window;
    }
}

// Forwards to a real surface and fails as a printer would at the n-th text.
class FailingSurface final : public PrintSurface {
public:
    // Forwards every call to the inner surface except drawText.
    FailingSurface(std::unique_ptr<PrintSurface> inner, int failAt) : m_inner(std::move(inner)), m_failAt(failAt) {}
    void beginJob(const QString& name, bool landscape) override { m_inner->beginJob(name, landscape); }
    Metrics metrics() const override { return m_inner->metrics(); }
    QFont font() const override { return m_inner->font(); }
    void setFont(const QFont& font) override { m_inner->setFont(font); }
    int textWidth(const QString& t) const override { return m_inner->textWidth(t); }
    int textHeight(const QString& t) const override { return m_inner->textHeight(t); }
    void drawText(int x, int y, const QString& t) override
    {
        // The counter rises on every call: with failAt 200, texts 1 to 199 are drawn and text 200
        // onward is dropped with RunError 482.
        if (++m_texts >= m_failAt)
            m_error = RunError::make(482, QStringLiteral("Printer error"));
        else
            m_inner->drawText(x, y, t);
    }
    int layoutDocument(QTextDocument& d, const QSize& s) override { return m_inner->layoutDocument(d, s); }
    void drawDocumentPage(QTextDocument& d, int p, const QRect& r) override { m_inner->drawDocumentPage(d, p, r); }
    void newPage() override { m_inner->newPage(); }
    void endJob() override { m_inner->endJob(); }
    void abortJob() override { m_inner->abortJob(); }
    bool jobOpen() const override { return m_inner->jobOpen(); }
    // This surface's own error is reported ahead of the inner surface's.
    RunError error() const override { return m_error.isError() ? m_error : m_inner->error(); }

private:
    std::unique_ptr<PrintSurface> m_inner;
    int m_failAt;
    int m_texts = 0;
    RunError m_error;
};

TEST(PrintToPdf, AListOfAHundredAndFiftyRowsShowsTitleAndPageNumbersOnEachPage)
{
    bmtest::TempFolder temp;
    const QString pdf = temp.file(QStringLiteral("list.pdf"));
    ScriptedPrompts prompts;
    auto lv = makeList(150, {150, 300}, {QStringLiteral("Customer"), QStringLiteral("Detail")});
    // Prints through the file entry to a real PDF, then answers the closing message.
    prompts.printer({QString(), pdf, 1}).button(MsgAnswer::Ok);
    SysUI().ListViewPrint_GetPrinter(lv.get(), QStringLiteral("Customer List"));
    EXPECT_EQ(prompts.last().text, QStringLiteral("Document sent to the printer."));
    const QStringList pages = readback::pdfPages(pdf);
    ASSERT_GE(pages.size(), 2);
    for (int i = 0; i < pages.size(); ++i) {
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Customer List"))) << i;
        // Each page carries its own number, i + 1, on a line of its own.
        EXPECT_TRUE(readback::hasLine(pages[i], QString::number(i + 1))) << i << pages[i].toStdString();
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Customer"))) << i;
    }
    // The trailing space keeps "Row 10" to "Row 19" from matching.
    EXPECT_TRUE(pages.first().contains(QStringLiteral("Row 1 ")));
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Detail 150")));
}

TEST(PrintToPdf, AnErrorMidPrintLeavesNoOpenJobAndTheEarlierFileAsItWas)
{
    bmtest::TempFolder temp;
    const QString pdf = temp.file(QStringLiteral("broken.pdf"));
    {
        QFile earlier(pdf);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier print");
    }
    ScriptedPrompts prompts;
    auto lv = makeList(150, {150, 300}, {QStringLiteral("Customer"), QStringLiteral("Detail")});
    auto inner = PrintSurfaces::printerSurface({QString(), pdf, 1});
    // A raw pointer is kept so the real surface's job state can be checked after the wrapper takes
    // ownership.
    PrintSurface* real = inner.get();
    // 150 rows make 300 row texts, so the 200th text fails in the middle of the print.
    FailingSurface surface(std::move(inner), 200);
    const QFont before = surface.font();
    EXPECT_FALSE(SysUI().ListViewPrint(surface, lv.get(), 1000, 1000, 1000, 1000, QStringLiteral("List")));
    EXPECT_FALSE(real->jobOpen());
    EXPECT_EQ(surface.font(), before);
    QFile earlier(pdf);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    // The aborted job leaves the earlier file's content unchanged and creates no other file in the
    // folder.
    EXPECT_EQ(earlier.readAll(), QByteArray("earlier print"));
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files), QStringList{QStringLiteral("broken.pdf")});
    EXPECT_EQ(prompts.last().title, QStringLiteral("Error"));
}

} // namespace
