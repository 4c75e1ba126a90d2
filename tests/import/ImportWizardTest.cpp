/*
 * Drives the import wizard frmDataImport against a test database prepared by bmtest::DataTest. The
 * wizard moves from the target list (step 0) to the file name (step 1), then to the preview (step
 * 2) and Import Now. Prompts are answered through m_prompts, and stored customers and list items
 * are read back from the tables. SetUp builds a fresh wizard for each test. A test that imports
 * more than once builds a new one each time, because a finished run leaves Next disabled. The
 * chooseFile and importFile helpers walk the steps, customers, customerField and listTexts read
 * the results, and lastBox finds the latest message box. The cases cover refused files, keyboard
 * focus, quoting and line breaks, encodings, the large-file question, tables that cannot be
 * opened, and the preview dialog.
 */
#include "DataFixture.h"
#include "ImportTestSupport.h"

#include "common/Product.h"
#include "common/ProgramEnv.h"
#include "common/ui/HelpContext.h"
#include "data/CategoryTypes.h"
#include "import/ImportRun.h"
#include "import/frmDataImport.h"
#include "import/frmImportPreview.h"
#include "xbase/Table.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <memory>

namespace {

using bmtest::s;
using bmtest::texts;

// Rows of grdImport, in the caption order checked by TargetsAndTheirFormatHelp: 0 Customers, 2
// Products & Services, 5 State, 7 Issue Statuses; row 8 (kIssueStatusesRow + 1) is Issue Actions.
constexpr int kCustomersRow = 0;
constexpr int kProductsRow = 2;
constexpr int kStatesRow = 5;
constexpr int kIssueStatusesRow = 7;

class ImportWizardTest : public bmtest::DataTest {
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        // When the base fixture skips the test, no wizard is built.
        if (IsSkipped())
            return;
        m_wizard = std::make_unique<frmDataImport>();
    }
    void TearDown() override
    {
        // The wizard is destroyed before the base teardown runs, so it never outlives the test's
        // data.
        m_wizard.reset();
        DataTest::TearDown();
    }

    QString file(const char* name, const QByteArray& bytes)
    {
        // Files go into m_files, which lives as long as the fixture.
        return bmtest::writeImportFile(m_files, QString::fromUtf8(name), bytes);
    }

    // The wizard shown as the active window, with the keyboard in its list
    // of targets.
    QTableWidget* targetsByKeyboard()
    {
        m_wizard->show();
        m_wizard->activateWindow();
        // A window that fails to become active only records a failure; focus is still put on the
        // grid.
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_wizard.get()));
        m_wizard->grdImport->setFocus();
        return m_wizard->grdImport;
    }

    // From step 0 with `row` chosen to step 1 with `path` typed, then Next.
    void chooseFile(int row, const QString& path)
    {
        m_wizard->grdImport->setCurrentCell(row, 0);
        // Step 0 → 1. The outcome of the second click is left to the caller: step 2 on success, or
        // step 1 with a message.
        m_wizard->cmdNext->click();
        ASSERT_EQ(m_wizard->step(), 1);
        m_wizard->txtFilename->setText(path);
        m_wizard->cmdNext->click();
    }

    // The whole road to Import Now; the boxes shown on the way are answered
    // from the script.
    void importFile(int row, const QString& path)
    {
        chooseFile(row, path);
        // On failure, prints every prompt text shown so far.
        ASSERT_EQ(m_wizard->step(), 2) << shownTexts().join(u'\n').toStdString();
        m_wizard->cmdNext->click();
    }

    // Every stored customer, in the order added.
    QList<RecColl> customers()
    {
        QList<RecColl> out;
        // If the table cannot be opened, the list is empty.
        DATA4* t = m_db.OpenTable(m_db.CustomerTable());
        if (!t)
            return out;
        QList<int> ids;
        // d4skip returns 0 while there is another record, so the loop ends at the first nonzero
        // code.
        for (int rc = d4top(t); rc == 0; rc = d4skip(t, 1))
            ids.append(int(f4long(d4field(t, "rowid"))));
        d4close(t);
        // Rowids are collected and sorted ascending, so the result follows the rowid order
        // whatever the table's walk order was.
        std::sort(ids.begin(), ids.end());
        for (int id : ids)
            out.append(read(m_db.CustomerTable(), id, QStringLiteral("_customer")));
        return out;
    }

    QStringList customerField(const char* field)
    {
        QStringList out;
        for (const RecColl& c : customers())
            out.append(c.text(QLatin1String(field)));
        return out;
    }

    // The texts of a list, sorted.
    QStringList listTexts(int type)
    {
        QStringList out;
        // Only items of the given category type are read. The texts are sorted so comparisons do
        // not depend on the stored order.
        if (const auto rows = m_db.listRows(m_db.CategoryTable(), QStringLiteral("rowid"), QStringLiteral("desc"),
                                            type))
            for (const DbListRow& row : *rows)
                out.append(row.text);
        out.sort();
        return out;
    }

    ShownPrompt lastBox() const
    {
        // Searches backwards and skips message windows and dialogs. A default ShownPrompt is
        // returned when no box was shown.
        for (qsizetype i = m_prompts.shown().size() - 1; i >= 0; --i)
            if (m_prompts.shown().at(i).kind == ShownPrompt::Kind::MessageBox)
                return m_prompts.shown().at(i);
        return {};
    }

    bmtest::TempFolder m_files;
    std::unique_ptr<frmDataImport> m_wizard;
};

TEST_F(ImportWizardTest, TheFileStepRefusesBlanksAMissingFileAndAFailingFile)
{
    // Step 0 starts on row 0, so the label names Customers.
    m_wizard->cmdNext->click();
    ASSERT_EQ(m_wizard->step(), 1);
    EXPECT_EQ(m_wizard->lblFile->text(), s("Please enter or browse to the file that contains data for 'Customers' :"));

    const QString missing = m_files.file(QStringLiteral("nowhere.csv"));
    // Lacks the required COMPANY column and has the unknown PHONE column; one message reports
    // both.
    const QString failing = file("bad.csv", "LASTNAME,PHONE\r\nSmith,555\r\n");
    // Row 3 opens a quote that the file never closes.
    const QString unclosed = file("unclosed.csv",
                                  "LASTNAME,COMPANY,NOTES\r\nSmith,Acme,\"one\r\ntwo\"\r\n"
                                  "Doe,,\"line one\nline two\n");
    // Ł is outside what the database can store, so row 3 is refused.
    const QString polish = file("polish.csv", "FIRSTNAME,LASTNAME,COMPANY\r\nAnna,Smith,\r\n\xC5\x81ukasz,Nowak,\r\n");
    // A UTF-16 LE byte order mark followed by "LASTNAME\r\n". The length of 22 is passed
    // explicitly because the bytes contain zeros, which would end a plain C string.
    const QString utf16 = file("utf16.csv", QByteArray("\xFF\xFEL\0A\0S\0T\0N\0A\0M\0E\0\r\0\n\0", 22));
    const struct {
        QString typed;
        QString message;
    } cases[] = {
        {s("    "), s("Please enter the name of the data file to import.")},
        {missing, s("'") + missing + s("' does not exist!")},
        {failing,
         s("IMPORT FAILED FROM FILE ") + failing
             + s("!\r\n\r\nRequired column 'COMPANY' is missing from the first row.\r\n\r\n"
                 "Unrecognized column 'PHONE' found on the first row.\r\n\r\n")},
        {unclosed,
         s("IMPORT FAILED FROM FILE ") + unclosed
             + s("!\r\n\r\nRow 3: A value that begins with a double quote on this row is never closed: "
                 "the file ends before its closing double quote.\r\n\r\n")},
        {polish,
         s("IMPORT FAILED FROM FILE ") + polish
             + s("!\r\n\r\nRow 3: The value [Łukasz] entered for column FIRSTNAME: The character 'Ł' can't "
                 "be stored! The database can only hold the letters, digits and signs of Western European "
                 "languages.\r\n")},
        {utf16,
         s("IMPORT FAILED FROM FILE ") + utf16 + s("!\r\n\r\nThe file ") + utf16
             + s(" is written in UTF-16, which cannot be read. Save it as comma-separated text in UTF-8 or "
                 "Windows-1252 and choose it again.\r\n\r\n")},
    };
    // Each refusal keeps the wizard at step 1 and shows exactly one critical message window (style
    // 3).
    for (const auto& c : cases) {
        m_prompts.clear();
        m_wizard->txtFilename->setText(c.typed);
        m_wizard->cmdNext->click();
        EXPECT_EQ(m_wizard->step(), 1) << c.typed.toStdString();
        ASSERT_EQ(m_prompts.shown().size(), 1) << c.typed.toStdString();
        EXPECT_EQ(m_prompts.last().kind, ShownPrompt::Kind::MessageWindow);
        EXPECT_EQ(m_prompts.last().text, c.message);
        EXPECT_EQ(m_prompts.last().style, 3); // critical
    }
    // Nothing of a refused file was written.
    EXPECT_TRUE(customers().isEmpty());
    // Back at step 0, Previous is hidden.
    m_wizard->cmdPrevious->click();
    EXPECT_EQ(m_wizard->step(), 0);
    EXPECT_TRUE(m_wizard->cmdPrevious->isHidden());
}

// Each step starts where its work is, so the wizard can be worked from the
// keyboard alone; an "&" of a target's caption shows as itself on the label
// that names the file box.
TEST_F(ImportWizardTest, EachStepStartsInItsOwnControl)
{
    // Step 0 starts with focus in the target list.
    EXPECT_EQ(m_wizard->focusWidget(), m_wizard->grdImport);
    const QString path = file("products.csv", "DESCRIPTION\r\nDisk Drive\r\n");
    m_wizard->grdImport->setCurrentCell(kProductsRow, 0);
    m_wizard->cmdNext->click();
    ASSERT_EQ(m_wizard->step(), 1);
    EXPECT_EQ(m_wizard->focusWidget(), m_wizard->txtFilename);
    // The caption's "&" is doubled in the label text, which a QLabel shows as one literal "&"
    // rather than as a shortcut.
    EXPECT_EQ(m_wizard->lblFile->text(),
              s("Please enter or browse to the file that contains data for 'Lookup List: Products && Services' :"));
    m_wizard->txtFilename->setText(path);
    m_wizard->cmdNext->click();
    ASSERT_EQ(m_wizard->step(), 2);
    // At the preview step, focus is on Next, which now starts the import.
    EXPECT_EQ(m_wizard->focusWidget(), m_wizard->cmdNext);
    m_wizard->cmdNext->click();
    // After the import, Cancel reads Finish and takes the focus.
    EXPECT_EQ(m_wizard->CancelButton->text(), s("Finish"));
    EXPECT_EQ(m_wizard->focusWidget(), m_wizard->CancelButton);
}

// The wizard's grids are only read: the arrow keys move in them, and Tab
// goes on to the buttons at once, however many rows they hold.
TEST_F(ImportWizardTest, TabGoesFromEachGridToTheButtonsAndTheArrowsMoveInIt)
{
    QTableWidget* targets = targetsByKeyboard();
    ASSERT_EQ(QApplication::focusWidget(), targets);
    // Down moves within the grid; Tab then leaves it straight for Next.
    QTest::keyClick(targets, Qt::Key_Down);
    EXPECT_EQ(targets->currentRow(), 1);
    QTest::keyClick(targets, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), m_wizard->cmdNext);

    QByteArray lines("DESCRIPTION\r\n");
    for (int i = 0; i < 30; ++i)
        lines += "Disk Drive " + QByteArray::number(i) + "\r\n";
    // Thirty rows make the preview tall enough that Tab would reach the buttons only if the grid
    // passes it on at once.
    chooseFile(kProductsRow, file("products.csv", lines));
    ASSERT_EQ(m_wizard->step(), 2);
    // The wait window of the preview took the keyboard; no window manager
    // hands it back here.
    m_wizard->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_wizard.get()));
    QTableView* preview = m_wizard->grdPreview;
    preview->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), preview);
    // Tab from the preview lands on Previous, and Backtab returns to the preview.
    QTest::keyClick(preview, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), m_wizard->cmdPrevious);
    QTest::keyClick(m_wizard->cmdPrevious, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), preview);
}

// By keyboard, Enter on a "Format Help" cell shows the list's format help
// as a click on it does; on a list's name it shows nothing.
TEST_F(ImportWizardTest, EnterOnFormatHelpShowsTheHelpAsAClickDoes)
{
    QTableWidget* targets = targetsByKeyboard();
    targets->setCurrentCell(kProductsRow, 0);
    // Return on a list's name (column 0) shows nothing. processEvents lets any queued handling run
    // before the check.
    QTest::keyClick(targets, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_prompts.shown().isEmpty());
    // Column 1 is the "Format Help" cell, where Return shows the same help window as a click does,
    // without leaving step 0.
    QTest::keyClick(targets, Qt::Key_Right);
    ASSERT_EQ(targets->currentColumn(), 1);
    QTest::keyClick(targets, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(m_prompts.shown().size(), 1);
    EXPECT_EQ(m_prompts.last().kind, ShownPrompt::Kind::MessageWindow);
    EXPECT_TRUE(m_prompts.last().text.startsWith(s("IMPORT - Lookup List: Products & Services\r\n\r\n")))
        << m_prompts.last().text.toStdString();
    EXPECT_EQ(m_wizard->step(), 0);
}

TEST_F(ImportWizardTest, ThreeCustomerLinesImportWithTheirStampsAndTheWizardFinishes)
{
    // The heading " lastname " is lower case and padded, yet is accepted. The blank line is
    // skipped. ",,,Nowhere" has no name and is stored as "Un-named".
    const QString path = file("customers.csv",
                              "FIRSTNAME, lastname ,COMPANY,CITY\r\n"
                              "John,Smith,JS Company,Springfield\r\n"
                              "\r\n"
                              "Jane,Doe,,\r\n"
                              ",,,Nowhere\r\n");
    chooseFile(kCustomersRow, path);
    ASSERT_EQ(m_wizard->step(), 2);
    EXPECT_EQ(m_wizard->cmdNext->text(), s("Import Now"));
    EXPECT_EQ(m_wizard->lblCriteria->text(), s("You are about to import 'Customers' from file: '") + path + s("'"));
    EXPECT_EQ(m_wizard->grdPreview->model()->rowCount(), 3);

    m_prompts.clear();
    m_wizard->cmdNext->click();
    const ShownPrompt done = lastBox();
    // The done box counts the three records.
    EXPECT_EQ(done.text, s("Imported 3 Records!"));
    EXPECT_EQ(done.style, MsgStyle::Information);
    EXPECT_EQ(done.title, Product::name());
    EXPECT_FALSE(m_wizard->cmdNext->isEnabled());
    EXPECT_FALSE(m_wizard->cmdPrevious->isEnabled());
    EXPECT_EQ(m_wizard->CancelButton->text(), s("Finish"));

    EXPECT_EQ(customerField("lastname"), texts({"Smith", "Doe", "Un-named"}));
    EXPECT_EQ(customerField("company"), texts({"JS Company", "", ""}));
    EXPECT_EQ(customerField("city"), texts({"Springfield", "", "Nowhere"}));
    for (const RecColl& c : customers()) {
        // Each customer has a _lastedit record holding the fixture's user, date and time.
        const RecColl stamp = read(m_db.CustomerTable(), c.value(QStringLiteral("_rowid")).toInt(),
                                   QStringLiteral("_lastedit"));
        EXPECT_EQ(stamp.text(QStringLiteral("lastmodby")), s("1000"));
        EXPECT_EQ(stamp.text(QStringLiteral("lastmoddt")), s("20240315"));
        EXPECT_EQ(stamp.text(QStringLiteral("lastmodtm")), s("14:05:09"));
    }

    // Finish closes the wizard.
    m_wizard->CancelButton->click();
    EXPECT_FALSE(m_wizard->isVisible());
}

TEST_F(ImportWizardTest, RepeatedListTextsShareOneCategory)
{
    // "Ohio" and "OHIO" share one State item, with the first spelling kept. A blank Country or
    // Category stores 0. Only non-blank texts become list items.
    const QString path = file("states.csv",
                              "LASTNAME,COMPANY,STATE,COUNTRY,CATEGORY\r\n"
                              "Smith,,Ohio,,Retail\r\n"
                              "Doe,,OHIO,Canada,\r\n");
    importFile(kCustomersRow, path);
    EXPECT_EQ(lastBox().text, s("Imported 2 Records!"));
    EXPECT_EQ(listTexts(CatType::State), texts({"Ohio"}));
    EXPECT_EQ(listTexts(CatType::Country), texts({"Canada"}));
    EXPECT_EQ(listTexts(CatType::CustomerCategory), texts({"Retail"}));
    const QStringList states = customerField("state");
    ASSERT_EQ(states.size(), 2);
    // State items get identifiers of 1000 or more, and both customers point to the same one.
    EXPECT_GE(states.at(0).toInt(), 1000);
    EXPECT_EQ(states.at(1), states.at(0));
    EXPECT_EQ(customerField("country").at(0), s("0"));
    EXPECT_EQ(customerField("custcat").at(1), s("0"));
}

TEST_F(ImportWizardTest, AListFileTwiceAddsNothingTwiceACustomerFileTwiceAddsEveryCustomerTwice)
{
    // The count reports all three records, though "Escalated" is repeated and "Open" already
    // exists in the default list. Only one new item results.
    const QString list = file("statuses.csv", "DESCRIPTION\r\nEscalated\r\n\"Open\"\r\nEscalated\r\n");
    importFile(kIssueStatusesRow, list);
    EXPECT_EQ(lastBox().text, s("Imported 3 Records!"));
    m_wizard = std::make_unique<frmDataImport>();
    // A second run of the same list file adds nothing new: the list ends with the six defaults
    // plus Escalated.
    importFile(kIssueStatusesRow, list);
    EXPECT_EQ(lastBox().text, s("Imported 3 Records!"));
    EXPECT_EQ(listTexts(CatType::IssueStatus),
              texts({"Closed", "Escalated", "In Progress", "On Hold", "Open", "Resolved", "Waiting for Customer"}));

    const QString people = file("people.csv", "LASTNAME,COMPANY\r\nSmith,\r\n,Acme\r\n");
    m_wizard = std::make_unique<frmDataImport>();
    // Customers are never merged, so importing the same two rows twice stores four customers.
    importFile(kCustomersRow, people);
    m_wizard = std::make_unique<frmDataImport>();
    importFile(kCustomersRow, people);
    EXPECT_EQ(customerField("lastname"), texts({"Smith", "", "Smith", ""}));
    EXPECT_EQ(customerField("company"), texts({"", "Acme", "", "Acme"}));
}

TEST_F(ImportWizardTest, StoredValuesAreUnquotedAsThePreviewShowsThem)
{
    // Doubled quotes become one quote, a comma inside quotes stays in the value, and "" is an
    // empty value.
    const QString path = file("quotes.csv",
                              "LASTNAME,COMPANY,NOTES\r\n"
                              "\"say \"\"hi\"\"\",\"Acme, Inc\",\"\"\r\n");
    chooseFile(kCustomersRow, path);
    ASSERT_EQ(m_wizard->step(), 2);
    const QAbstractItemModel* preview = m_wizard->grdPreview->model();
    ASSERT_EQ(preview->rowCount(), 1);
    EXPECT_EQ(preview->index(0, 1).data().toString(), s("say \"hi\""));
    EXPECT_EQ(preview->index(0, 2).data().toString(), s("Acme, Inc"));
    // The stored values match the preview cell for cell.
    m_wizard->cmdNext->click();
    EXPECT_EQ(customerField("lastname"), texts({"say \"hi\""}));
    EXPECT_EQ(customerField("company"), texts({"Acme, Inc"}));
    EXPECT_EQ(customerField("notes"), texts({""}));
}

// Notes of two lines, as spreadsheet programs save them (LF or CR LF inside
// the quotes): one customer per record with every line kept, stored with the
// CR LF line breaks of the notes; preview and run read the same rows, each
// record one row.
TEST_F(ImportWizardTest, QuotedLineBreaksStayInTheirCustomersNotes)
{
    const QString path = file("notes.csv",
                              "LASTNAME,COMPANY,NOTES\r\n"
                              "Smith,Acme,\"line one\r\nline two\"\r\n"
                              "Doe,,\"first\nsecond\n\nfourth, \"\"quoted\"\"\"\n"
                              "Jones,\"Big, Small\",plain\r\n");
    chooseFile(kCustomersRow, path);
    ASSERT_EQ(m_wizard->step(), 2) << shownTexts().join(u'\n').toStdString();
    const QAbstractItemModel* preview = m_wizard->grdPreview->model();
    ASSERT_EQ(preview->rowCount(), 3);
    const QStringList rows{preview->index(0, 0).data().toString(), preview->index(1, 0).data().toString(),
                           preview->index(2, 0).data().toString()};
    // Row numbers count records, not file lines: Doe is row 3 although Smith's note took two
    // lines.
    EXPECT_EQ(rows, texts({"2", "3", "4"}));
    EXPECT_EQ(preview->index(0, 3).data().toString(), s("line one\r\nline two"));
    EXPECT_EQ(preview->index(1, 3).data().toString(), s("first\r\nsecond\r\n\r\nfourth, \"quoted\""));
    EXPECT_EQ(preview->index(2, 2).data().toString(), s("Big, Small"));

    m_prompts.clear();
    m_wizard->cmdNext->click();
    EXPECT_EQ(lastBox().text, s("Imported 3 Records!"));
    EXPECT_EQ(customerField("lastname"), texts({"Smith", "Doe", "Jones"}));
    EXPECT_EQ(customerField("company"), texts({"Acme", "", "Big, Small"}));
    EXPECT_EQ(customerField("notes"),
              texts({"line one\r\nline two", "first\r\nsecond\r\n\r\nfourth, \"quoted\"", "plain"}));
}

// A note holding two line breaks is one row, as a spreadsheet shows it: a
// fault after it is told by the row the spreadsheet shows, the preview
// numbers the records as the messages do, and the size question counts
// records.
TEST_F(ImportWizardTest, ANoteWithLineBreaksIsOneRowInTheMessagesAndThePreview)
{
    const QByteArray records = "LASTNAME,COMPANY,NOTES\r\n"
                               "Adams,Acme,plain\r\n"
                               "Baker,,\"line one\r\nline two\r\nline three\"\r\n"
                               "Clark,,x\r\n";
    const QString faulty = file("faulty.csv", records + "Doe,Acme,x,y\r\n");
    chooseFile(kCustomersRow, faulty);
    EXPECT_EQ(m_wizard->step(), 1);
    EXPECT_EQ(m_prompts.last().text,
              s("IMPORT FAILED FROM FILE ") + faulty
                  + s("!\r\n\r\nRow 5: This row has more entries than the first row has columns. LINE CONTENT: "
                      "Doe,Acme,x,y\r\n\r\n"));

    m_wizard = std::make_unique<frmDataImport>();
    chooseFile(kCustomersRow, file("fine.csv", records + "Doe,Acme,x\r\n"));
    ASSERT_EQ(m_wizard->step(), 2) << shownTexts().join(u'\n').toStdString();
    const QAbstractItemModel* preview = m_wizard->grdPreview->model();
    QStringList numbers;
    for (int r = 0; r < preview->rowCount(); ++r)
        numbers.append(preview->index(r, 0).data().toString());
    // The rows as the messages number them: Doe's is row 5 in both.
    EXPECT_EQ(numbers, texts({"2", "3", "4", "5"}));

    // 5,000 records over 5,003 lines are not more than 5,000 rows.
    QByteArray many = "DESCRIPTION\r\n\"Item\r\nover\r\nfour\r\nlines\"\r\n";
    for (int i = 2; i <= 5000; ++i)
        many += "Item " + QByteArray::number(i) + "\r\n";
    m_wizard = std::make_unique<frmDataImport>();
    m_prompts.clear();
    // Exactly one prompt, the done box: 5,000 records do not trigger the size question, even over
    // 5,003 lines.
    importFile(kStatesRow, file("many.csv", many));
    EXPECT_EQ(lastBox().text, s("Imported 5000 Records!"));
    EXPECT_EQ(m_prompts.shown().size(), 1) << shownTexts().join(u'\n').toStdString();
}

// Quoted fields as spreadsheets save them, doubled quotes and line breaks in
// any combination, and stray inch marks in unquoted values: the preview
// shows and the run stores the same values, record for record, whichever
// line ends (CR LF, LF or CR alone) the file uses.
TEST_F(ImportWizardTest, PreviewAndRunReadEveryCombinationOfQuotesAndLineBreaksAlike)
{
    const struct {
        // Each record is written with "\n" and then rewritten to the line end under test, CR alone
        // included.
        const char* record; // "\n" stands for the file's line end
        const char* lastName;
        const char* notes;
        const char* company;
    } cases[] = {
        {"Smith,\"He said \"\"hi\"\"\nthen left\",Acme", "Smith", "He said \"hi\"\r\nthen left", "Acme"},
        {"Meyer,\"R\u00fcckruf erbeten, \"\"dringend\"\",\nbis Freitag\",", "Meyer",
         "R\u00fcckruf erbeten, \"dringend\",\r\nbis Freitag", ""},
        {"Doe,\"first\n\"\"second\"\" line\n\nfourth\",\"Big, Small\"", "Doe", "first\r\n\"second\" line\r\n\r\nfourth",
         "Big, Small"},
        {"Lee,\"ends with \"\"\n\"\"\",Z", "Lee", "ends with \"\r\n\"", "Z"},
        {"Kim,5\" tall,6\" wide", "Kim", "5\" tall", "6\" wide"},
        {"\"\"\"Bud\"\"\", \"\" ,x", "\"Bud\"", "", "x"},
    };
    for (const char* lineEnd : {"\r\n", "\n", "\r"}) {
        QByteArray content = "LASTNAME,NOTES,COMPANY\n";
        for (const auto& c : cases)
            content += QByteArray(c.record) + "\n";
        content.replace("\n", lineEnd);
        m_wizard = std::make_unique<frmDataImport>();
        // Customers from earlier passes are counted so that only this pass's six are compared.
        const qsizetype before = customers().size();
        chooseFile(kCustomersRow, file("combinations.csv", content));
        ASSERT_EQ(m_wizard->step(), 2) << shownTexts().join(u'\n').toStdString();
        const QAbstractItemModel* preview = m_wizard->grdPreview->model();
        ASSERT_EQ(preview->rowCount(), int(std::size(cases))) << lineEnd;
        m_prompts.clear();
        m_wizard->cmdNext->click();
        EXPECT_EQ(lastBox().text, s("Imported 6 Records!")) << lineEnd;
        const QList<RecColl> stored = customers().mid(before);
        ASSERT_EQ(stored.size(), qsizetype(std::size(cases))) << lineEnd;
        for (int i = 0; i < int(std::size(cases)); ++i) {
            const auto& c = cases[i];
            const QStringList expected{s(c.lastName), s(c.notes), s(c.company)};
            EXPECT_EQ((QStringList{preview->index(i, 1).data().toString(), preview->index(i, 2).data().toString(),
                                   preview->index(i, 3).data().toString()}),
                      expected)
                << c.record << " / " << lineEnd;
            EXPECT_EQ(
                (QStringList{stored.at(i).text(QStringLiteral("lastname")), stored.at(i).text(QStringLiteral("notes")),
                             stored.at(i).text(QStringLiteral("company"))}),
                expected)
                << c.record << " / " << lineEnd;
        }
    }
}

TEST_F(ImportWizardTest, UmlautsOfUtf8AndWindows1252FilesAreStoredAlike)
{
    // A byte order mark with UTF-8 ü, then Windows-1252 ü and ß without one; both must be stored
    // as the same letters.
    importFile(kCustomersRow, file("utf8.csv", "\xEF\xBB\xBFLASTNAME,COMPANY\r\nM\xC3\xBCller,\r\n"));
    m_wizard = std::make_unique<frmDataImport>();
    importFile(kCustomersRow,
               file("ansi.csv",
                    "LASTNAME,COMPANY\nM\xFCller,Stra\xDF"
                    "e\n"));
    EXPECT_EQ(customerField("lastname"), texts({"Müller", "Müller"}));
    EXPECT_EQ(customerField("company"), texts({"", "Straße"}));

    // The dump check needs the bmtool program, and the test is skipped without it. The customers
    // are checked by field lines in the dumped table.
    if (!QFile::exists(QDir(bmtest::templatesDir()).filePath(QStringLiteral("bmtool"))))
        GTEST_SKIP() << "bmtool is not built";
    const bmtest::ToolRun dump = bmtest::runBmtool({QStringLiteral("dump"), m_db.CustomerTable()});
    ASSERT_EQ(dump.exitCode, 0) << dump.all().toStdString();
    EXPECT_EQ(dump.out.count(s("LASTNAME: Müller")), 2) << dump.out.toStdString();
    EXPECT_TRUE(dump.out.contains(s("COMPANY: Straße")));
}

TEST_F(ImportWizardTest, AboveFiveThousandRowsTheUserIsAskedFirst)
{
    // 5,001 rows is one above the limit at which the user is asked before importing.
    QByteArray content = "DESCRIPTION\r\n";
    for (int i = 1; i <= 5001; ++i)
        content += "Item " + QByteArray::number(i) + "\r\n";
    const QString path = file("big.csv", content);
    chooseFile(kStatesRow, path);
    ASSERT_EQ(m_wizard->step(), 2);
    // No and Cancel both leave the wizard at step 2 with Next enabled and nothing stored. The
    // question shows Yes, No and Cancel, with the third button as default.
    for (MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Cancel}) {
        m_prompts.clear();
        m_prompts.button(answer);
        m_wizard->cmdNext->click();
        ASSERT_EQ(m_prompts.shown().size(), 1);
        const ShownPrompt asked = m_prompts.last();
        EXPECT_EQ(asked.text,
                  s("The data file you are about to import contains 5,001 rows of data and may take a long time to "
                    "import. We suggest importing this file when you will NOT be using your computer for a FEW HOURS "
                    "(such as overnight). Do you still wish to continue now?"));
        EXPECT_EQ(asked.style, MsgStyle::YesNoCancel | MsgStyle::Question | MsgStyle::DefaultButton3);
        EXPECT_EQ(asked.title, Product::name());
        EXPECT_TRUE(listTexts(CatType::State).isEmpty());
        EXPECT_EQ(m_wizard->step(), 2);
        EXPECT_TRUE(m_wizard->cmdNext->isEnabled());
    }
    m_prompts.clear();
    // Yes imports every row, and each becomes a State item.
    m_prompts.button(MsgAnswer::Yes);
    m_wizard->cmdNext->click();
    EXPECT_EQ(lastBox().text, s("Imported 5001 Records!"));
    EXPECT_EQ(listTexts(CatType::State).size(), 5001);
}

TEST_F(ImportWizardTest, TheShippedSampleFilesImportWithoutAFault)
{
    const QDir program(ProgramEnv::programFolder());
    // The sample files shipped in the program folder must import cleanly; row kIssueStatusesRow +
    // 1 is Issue Actions.
    importFile(kCustomersRow, program.filePath(QStringLiteral("Sample Customer Import.csv")));
    EXPECT_EQ(lastBox().text, s("Imported 3 Records!")) << shownTexts().join(u'\n').toStdString();
    m_wizard = std::make_unique<frmDataImport>();
    importFile(kIssueStatusesRow + 1, program.filePath(QStringLiteral("Sample Lookup List Import.csv")));
    EXPECT_EQ(lastBox().text, s("Imported 3 Records!")) << shownTexts().join(u'\n').toStdString();
    EXPECT_EQ(listTexts(CatType::IssueAction), texts({"Item Desc 1", "Item Desc 2", "Item Desc 3"}));
}

TEST_F(ImportWizardTest, ARowThatCannotBeAddedFailsTheRow)
{
    // Without the run's open tables a new list item cannot be appended.
    ImportRun run(QString::number(CatType::IssueStatus), texts({"", "DESCRIPTION"}));
    // "Open" is already in the list, so it needs no append and succeeds.
    EXPECT_TRUE(run.AddCategory(texts({"", "Open"})));
    m_prompts.clear();
    EXPECT_FALSE(run.AddCategory(texts({"", "Brand new"})));
    EXPECT_FALSE(listTexts(CatType::IssueStatus).contains(s("Brand new")));

    // Nor is a customer stored whose state could not be added.
    ImportRun customers(s("MAIN_NEWCUSTOMER"), texts({"", "LASTNAME", "STATE"}));
    EXPECT_FALSE(customers.AddCustomer(texts({"", "Smith", "Nevada"})));
    EXPECT_TRUE(customerField("lastname").isEmpty());
    EXPECT_TRUE(customers.AddCustomer(texts({"", "Jones", ""})));
    EXPECT_EQ(customerField("lastname"), texts({"Jones"}));
}

TEST_F(ImportWizardTest, TargetsAndTheirFormatHelp)
{
    QStringList captions;
    // Every target row has its caption in column 0 and "Format Help" in column 1.
    for (int row = 0; row < m_wizard->grdImport->rowCount(); ++row) {
        captions.append(m_wizard->grdImport->item(row, 0)->text());
        EXPECT_EQ(m_wizard->grdImport->item(row, 1)->text(), s("Format Help"));
    }
    EXPECT_EQ(captions,
              texts({"Customers", "Lookup List: Customer Category", "Lookup List: Products & Services",
                     "Lookup List: Contract Types", "Lookup List: Contract Durations", "Lookup List: State",
                     "Lookup List: Country", "Lookup List: Issue Statuses", "Lookup List: Issue Actions",
                     "Lookup List: Issue Priorities", "Lookup List: Issue Category"}));
    EXPECT_EQ(m_wizard->windowTitle(), s("Import Data Wizard"));
    EXPECT_EQ(m_wizard->Label1->text(),
              s("This wizard will guide you through importing data into ") + Product::name()
                  + s(". Please select the data you would like to import from the following list:"));

    // Emitting cellClicked stands in for a mouse click. Row 3, column 1 shows the Contract Types
    // help as a message window of style 1.
    emit m_wizard->grdImport->cellClicked(3, 1);
    QCoreApplication::processEvents();
    ASSERT_EQ(m_prompts.last().kind, ShownPrompt::Kind::MessageWindow);
    EXPECT_EQ(m_prompts.last().style, 1);
    EXPECT_EQ(m_prompts.last().text,
              s("IMPORT - Lookup List: Contract Types\r\n\r\n") + Product::name()
                  + s(" allows you to import items into this list from a file. \r\n\r\n"
                      "The import file format required is a Comma Separated Value file, usually prepared in MS Excel "
                      "and Saved, As 'CSV (Comma Delimited)' file. The first row (Row 1) of the import file must "
                      "contain column headings. The only column heading required for this import is:\r\n\r\n"
                      "DESCRIPTION\r\n\r\n"
                      "All rows (except the first row which must contain the column heading) in the import file are "
                      "added as NEW items into the list. Description for each item should appear starting from Row 2. "
                      "We recommend preparing this file in MS Excel and saving as 'CSV (Comma Delimited)' file.\r\n\r\n"
                      "Here's how an import file should look like when opened with Windows Notepad Application:\r\n\r\n"
                      "DESCRIPTION\r\nItem Desc 1\r\nItem Desc 2\r\n\r\n"
                      "A sample import file called 'Sample Lookup List Import.csv' is available in ")
                  + ProgramEnv::programFolder() + s(" to get you started. You can open this file with MS Excel."));

    emit m_wizard->grdImport->cellClicked(0, 1);
    QCoreApplication::processEvents();
    const QString customers = m_prompts.last().text;
    EXPECT_TRUE(customers.startsWith(
        s("IMPORT - Customers\r\n\r\n") + Product::name()
        + s(" allows you to import Customer information into its database from a file. \r\n\r\n"
            "The import file format required is a Comma Separated Value file, usually prepared in MS Excel and Saved, "
            "As 'CSV (Comma Delimited)' file. The first row (Row 1) of the import file must contain column headings. "
            "The only column headings required for this import file are LASTNAME and COMPANY. The rest of the columns "
            "are optional. Here's a list of all the recognized/importable column headings:\r\n\r\n"
            "CUSTOMERNUMBER\r\nSALUTATION\r\nFIRSTNAME\r\nLASTNAME\r\nCOMPANY\r\nTITLE\r\nADDRESSLINE1\r\n"
            "ADDRESSLINE2\r\nCITY\r\nSTATE\r\nPOSTALCODE\r\nCOUNTRY\r\nCUSTOM1\r\nCUSTOM2\r\nWORKPHONE\r\nHOMEPHONE\r\n"
            "MOBILEPHONE\r\nFAXPHONE\r\nEMAILDEFAULT\r\nEMAILALTERNATE\r\nCATEGORY\r\nNOTES\r\n\r\n"
            "Each column heading must appear in a separate column. All rows (except the first row which must contain "
            "the column heading) in the import file are added as NEW customers. Data for each customer should appear "
            "starting from Row 2. We recommend preparing this file in MS Excel and saving as 'CSV (Comma Delimited)' "
            "file.\r\n\r\n"
            "Here's how an import file should look like when opened with Windows Notepad Application:\r\n\r\n"
            "FIRSTNAME, LASTNAME, COMPANY, WORKPHONE\r\nJohn, Smith, JS Company, 800-123-5678\r\n"
            "Jane, Doe, , 217-234-9000\r\n\r\n"
            "A sample import file called 'Sample Customer Import.csv' is available in ")))
        << customers.toStdString();
    // Column 0 shows nothing.
    m_prompts.clear();
    // Column 0 shows no help.
    emit m_wizard->grdImport->cellClicked(2, 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_prompts.shown().isEmpty());
}

TEST_F(ImportWizardTest, TheWizardOpensOnceAndLabelsItsFields)
{
    m_wizard.reset();
    // With no parent, the wizard opens as its own window. A second call returns the same window
    // instead of opening another.
    QWidget* first = ShowImportDataWizard(nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->property("tag").toString(), s("IMPORTDATA"));
    EXPECT_EQ(HelpContext::of(first), 1080);
    EXPECT_EQ(ShowImportDataWizard(nullptr), first);
    auto* wizard = qobject_cast<frmDataImport*>(first);
    ASSERT_NE(wizard, nullptr);
    // Each label's buddy is the control it names, so its shortcut moves focus there.
    EXPECT_EQ(wizard->lblFile->buddy(), wizard->txtFilename);
    EXPECT_EQ(wizard->Label1->buddy(), wizard->grdImport);
    for (QPushButton* button : {wizard->cmdPrevious, wizard->cmdNext, wizard->CancelButton, wizard->cmdBrowse})
        EXPECT_FALSE(button->text().isEmpty());
    EXPECT_EQ(wizard->cmdPrevious->text(), s("<< &Previous"));
    EXPECT_EQ(wizard->cmdNext->text(), s("&Next >>"));
    EXPECT_EQ(wizard->CancelButton->text(), s("Cancel"));
    EXPECT_EQ(wizard->cmdBrowse->text(), s("&Browse"));
    wizard->close();
    // Runs pending deferred deletions, so whatever the close scheduled for deletion is gone before
    // the MDI case.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QMdiArea area;
    // Given an MDI area, the wizard opens inside a QMdiSubWindow. After Cancel and the deferred
    // deletions, the subwindow is gone.
    QWidget* child = ShowImportDataWizard(&area);
    ASSERT_NE(child, nullptr);
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(child->parentWidget()), nullptr);
    ASSERT_EQ(area.subWindowList().size(), 1);
    qobject_cast<frmDataImport*>(child)->CancelButton->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

TEST_F(ImportWizardTest, BrowseTakesTheChosenFile)
{
    m_wizard->cmdNext->click();
    // Scripts the file dialog's answer; the chosen path goes into the file box.
    m_prompts.text(s("/data/chosen.csv"));
    m_wizard->cmdBrowse->click();
    EXPECT_EQ(m_wizard->txtFilename->text(), s("/data/chosen.csv"));
    const ShownPrompt dialog = m_prompts.last();
    EXPECT_EQ(dialog.file.title, s("Open Data Import File"));
    // The filter lists description and pattern pairs separated by "|".
    EXPECT_EQ(dialog.file.filter,
              s("MS Excel Comma Delimited File (*.csv)|*.csv|Text Files (*.txt)|*.txt|All Files (*.*)|*.*"));
    m_prompts.cancel();
    // A cancelled dialog leaves the earlier file name in place.
    m_wizard->cmdBrowse->click();
    EXPECT_EQ(m_wizard->txtFilename->text(), s("/data/chosen.csv"));
}

} // namespace

namespace {

TEST_F(ImportWizardTest, ACustomerTableThatCannotBeOpenedEndsTheRunUnimported)
{
    const QString path = file("one.csv", "LASTNAME,COMPANY\r\nSmith,\r\n");
    chooseFile(kCustomersRow, path);
    ASSERT_EQ(m_wizard->step(), 2);
    // The customer table is removed after the preview, so the run fails when it opens the table.
    ASSERT_TRUE(QFile::remove(m_db.CustomerTable()));
    m_prompts.clear();
    m_wizard->cmdNext->click();
    QStringList boxes;
    for (const ShownPrompt& p : m_prompts.shown())
        if (p.kind == ShownPrompt::Kind::MessageBox)
            boxes.append(p.text);
    ASSERT_GE(boxes.size(), 2);
    // The open failure is reported first, then the run's own failure as a critical box. The wizard
    // stays at step 2 with Next enabled and Cancel unchanged.
    EXPECT_EQ(boxes.at(boxes.size() - 2), s("Unable to open Customer table!"));
    EXPECT_EQ(boxes.last(), s("Unable to import data!"));
    EXPECT_EQ(lastBox().style, MsgStyle::Critical);
    EXPECT_EQ(m_wizard->step(), 2);
    EXPECT_TRUE(m_wizard->cmdNext->isEnabled());
    EXPECT_EQ(m_wizard->CancelButton->text(), s("Cancel"));
}

// A colleague's program stopped inside a save of the identifier table,
// which cannot be opened while the save is under way: every row that needs
// an identifier (for a new list item or for the customer) is refused, each
// with one message that says so, and the run ends unimported.
TEST_F(ImportWizardTest, EachRowRefusedItsIdentifierSaysSoOnce)
{
    const QString path = file("two.csv", "LASTNAME,COMPANY,STATE\r\nSmith,,Nevada\r\nJones,,\r\n");
    chooseFile(kCustomersRow, path);
    ASSERT_EQ(m_wizard->step(), 2);
    // Another process is stopped halfway through a save of the identifier table, after it has
    // moved to record 1, locked it, set lastid and flushed. It is given 30 seconds to reach that
    // point.
    bmtest::StoppedProcess colleague(bmtest::stoppedInsideASave(m_db.LastIDTable(),
                                                                [](xbase::Table& t) {
                                                                    return t.go(1).isOk() && t.lock(1).isOk()
                                                                        && t.field("lastid")->assignLong(5000).isOk()
                                                                        && t.flush().isOk();
                                                                }),
                                     std::chrono::seconds(30));
    ASSERT_TRUE(colleague.stopped());
    m_prompts.clear();
    m_wizard->cmdNext->click();
    const QString refused = s("Unable to open: ") + m_db.LastIDTable()
        + s("\r\n\r\nThe file is locked by another program.");
    // Smith's row needs an identifier for its new Nevada item, and Jones's for the customer. Each
    // is refused with one message, then the run fails.
    EXPECT_EQ(shownTexts(), (QStringList{refused, refused, s("Unable to import data!")}));
    // Lets the stopped process finish its save.
    EXPECT_TRUE(colleague.resume());
    EXPECT_TRUE(customerField("lastname").isEmpty());
    EXPECT_FALSE(listTexts(CatType::State).contains(s("Nevada")));
}

TEST_F(ImportWizardTest, ThePreviewWindowShowsTheFileAndTellsWhetherToGoOn)
{
    const QString path = file("preview.csv", "LASTNAME,COMPANY,PHONE\r\nSmith,\"Acme, Inc\",555\r\n\r\nDoe\r\n");
    ImportColDefs defs;
    SetupColumns(QStringLiteral("MAIN_NEWCUSTOMER"), defs);
    const QStringList headings = texts({"", "LASTNAME", "COMPANY", "PHONE"});
    for (bool goOnScripted : {true, false}) {
        m_prompts.clear();
        if (goOnScripted)
            m_prompts.accept();
        else
            m_prompts.cancel();
        // goOn starts at the opposite of the scripted answer, so a call that never set it would
        // fail the check.
        bool goOn = !goOnScripted;
        EXPECT_TRUE(clsImportData().PreviewData(path, defs, headings, 3, goOn));
        EXPECT_EQ(goOn, goOnScripted);
        EXPECT_EQ(m_prompts.last().kind, ShownPrompt::Kind::Dialog);
        EXPECT_EQ(m_prompts.last().title, s("Preview Data"));
    }
    frmImportPreview preview;
    EXPECT_EQ(preview.Label1->text(),
              s("You are about to import the following data. Press Continue to proceed or "
                "press Cancel to quit..."));
    EXPECT_EQ(preview.cmdContinue->text(), s("C&ontinue"));
    EXPECT_EQ(preview.cmdCancel->text(), s("Cancel"));
    // Two rows: the blank line is dropped, and "Doe" fills only LASTNAME. Three columns: Row,
    // LASTNAME and COMPANY, since PHONE is not an importable heading.
    ASSERT_TRUE(preview.Init(path, defs, headings, 3));
    const QAbstractItemModel* grid = preview.grdPreview->model();
    ASSERT_EQ(grid->rowCount(), 2);
    ASSERT_EQ(grid->columnCount(), 3);
    EXPECT_EQ(grid->index(0, 2).data().toString(), s("Acme, Inc"));
    EXPECT_EQ(grid->index(1, 1).data().toString(), s("Doe"));
    // Continue sets m_bContinue, which PreviewData reads as the go-on answer.
    preview.cmdContinue->click();
    EXPECT_TRUE(preview.m_bContinue);
}

} // namespace

namespace {

TEST_F(ImportWizardTest, TheWizardDoesNotCloseOrMoveOnWhileItWorks)
{
    QByteArray content = "DESCRIPTION\r\n";
    for (int i = 1; i <= 300; ++i)
        content += "Item " + QByteArray::number(i) + "\r\n";
    const QString path = file("items.csv", content);
    m_wizard->show();
    bool closed = true;
    int stepSeen = -1;
    // The single shot fires while chooseFile's preview load yields to the event loop. The close is
    // refused, Next and Previous are ignored, and the step is still 1.
    QTimer::singleShot(0, m_wizard.get(), [&] {
        closed = m_wizard->close();
        m_wizard->cmdNext->click();
        m_wizard->cmdPrevious->click();
        stepSeen = m_wizard->step();
    });
    chooseFile(kStatesRow, path);
    EXPECT_FALSE(closed);
    EXPECT_EQ(stepSeen, 1);
    EXPECT_EQ(m_wizard->step(), 2);
    EXPECT_TRUE(m_wizard->isVisible());
    // After the load finishes, the wizard is at step 2, still visible, with all 300 rows shown.
    EXPECT_EQ(m_wizard->grdPreview->model()->rowCount(), 300);
}

} // namespace
