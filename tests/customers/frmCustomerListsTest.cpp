#include "CustomerFixture.h"
#include "IdleForm.h"

#include "common/ShellRunner.h"
#include "common/mdlRegistry.h"
#include "common/ui/clsSystemUI.h"
#include "common/ui/frmRichEdit.h"
#include "data/clsDB.h"
#include "forms/EditModeCtl.h"
#include "forms/StatisticCtl.h"
#include "forms/WindowCreators.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

namespace {

using ListsTest = CustomerFixture;

// Separates the cells within a line of the contacts memo; '\r' separates the lines.
const QChar kThorn(0x00FE);

// Returns column c of every top-level item in display order, so tests can compare a list's order
// after a load or a sort.
QStringList column(QTreeWidget* lv, int c)
{
    QStringList texts;
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
        texts.append(lv->topLevelItem(i)->text(c));
    return texts;
}

// Builds a QStringList from UTF-8 literals so that expectations can be written as brace lists.
QStringList texts(std::initializer_list<const char*> list)
{
    QStringList result;
    for (const char* t : list)
        result.append(QString::fromUtf8(t));
    return result;
}

// Reads the selected item's key through SysUI; issue keys take the form "N" followed by the row
// id, as the tests below expect.
QString selectedKey(QTreeWidget* lv) { return SysUI().LvGetSelectedItemKey(lv); }

// Yields an empty string for a cell with no item, so an unset cell compares equal to QString().
QString cellText(const QTableWidget* grid, int row, int col)
{
    const QTableWidgetItem* item = grid->item(row, col);
    return item ? item->text() : QString();
}

// --- Contacts -------------------------------------------------------------

TEST_F(ListsTest, ContactsGoToTheMemoLineByLineAndComeBackTrimmed)
{
    const qint32 id = addCustomer({{QStringLiteral("company"), QStringLiteral("Acme")}});
    frmCustomer* w = open(id);
    // Only in edit mode does the grid take new cells and does Apply save them.
    w->DoEditModeBtn();
    // Stored as typed, with its spaces; the reload below trims them.
    w->grdContacts->setItem(2, 0, new QTableWidgetItem(QStringLiteral(" Bob ")));
    w->grdContacts->setItem(2, 4, new QTableWidgetItem(QStringLiteral("bob@x.com")));
    // A separator that got into a cell (pasted, say) must not shift the rest.
    w->grdContacts->setItem(4, 1, new QTableWidgetItem(QStringLiteral("a") + kThorn + QStringLiteral("b\r\nc")));
    // Apply writes the grid into the contacts memo and leaves edit mode.
    w->cmdApply->click();
    ASSERT_FALSE(w->EM->InEditMode());

    // Reads the stored record directly, to see the raw memo rather than the grid.
    RecColl coll(DB().CustomerTable(), id, QStringLiteral("_customer"));
    ASSERT_TRUE(DB().ReadRecord(coll, true));
    const QStringList lines = coll.text(QStringLiteral("contacts")).split(QLatin1Char('\r'));
    // The grid has 50 rows, each ending in '\r', so the split gives 51 pieces, and the last one
    // after the final '\r' is empty.
    ASSERT_EQ(lines.size(), 51);
    const QString empty(4, kThorn);
    EXPECT_EQ(lines.at(0), empty);
    EXPECT_EQ(lines.at(1), empty);
    // Traced: " Bob " is cell 0, cells 1 to 3 are empty, and then comes cell 4, so four separators
    // lie between the name and the address.
    EXPECT_EQ(lines.at(2), QStringLiteral(" Bob ") + empty + QStringLiteral("bob@x.com"));
    EXPECT_EQ(lines.at(3), empty);
    // Inside the cell, the separator, the CR and the LF each become one space, so "a", separator,
    // "b\r\nc" becomes "a b  c" and stays within column 1.
    EXPECT_EQ(lines.at(4), kThorn + QStringLiteral("a b  c") + QString(3, kThorn));
    EXPECT_EQ(lines.at(49), empty);
    EXPECT_EQ(lines.at(50), QString());

    // LoadData refills the grid from the memo and trims each cell, so " Bob " comes back as "Bob".
    w->LoadData();
    EXPECT_EQ(cellText(w->grdContacts, 2, 0), QStringLiteral("Bob"));
    EXPECT_EQ(cellText(w->grdContacts, 2, 4), QStringLiteral("bob@x.com"));
    EXPECT_EQ(cellText(w->grdContacts, 4, 1), QStringLiteral("a b  c"));
    // The cleaned cell did not push any text into column 2.
    EXPECT_EQ(cellText(w->grdContacts, 4, 2), QString());
}

TEST_F(ListsTest, MemoTextFillsTheGridAsFarAsItReaches)
{
    // Gives 51 lines for a 50-row grid, so the last one has no row to go to.
    QStringList fiftyOne;
    for (int i = 1; i <= 51; ++i)
        fiftyOne.append(QStringLiteral("n%1").arg(i));
    // Each case gives the memo text, a cell to read and the text that cell should hold afterwards.
    const struct {
        QString text;
        int row;
        int col;
        QString expected;
    } cases[] = {
        {QStringLiteral("Ann") + kThorn + QStringLiteral("CEO"), 0, 1, QStringLiteral("CEO")},
        {QStringLiteral("Ann") + kThorn + QStringLiteral("CEO"), 1, 0, QString()},
        {QStringLiteral("a\u00FEb\u00FEc\u00FEd\u00FEe\u00FEf"), 0, 4, QStringLiteral("e")},
        {fiftyOne.join(QLatin1Char('\r')), 49, 0, QStringLiteral("n50")},
        {QStringLiteral("\r\r  x  \r"), 2, 0, QStringLiteral("x")},
        {QString(), 0, 0, QString()},
    };
    // A fixed grid of 50 rows and 5 columns; the sixth field "f" and the line "n51" fall outside
    // it and are dropped.
    QTableWidget grid(50, 5);
    for (const auto& c : cases) {
        // Seeded before every case, so the empty-text case proves that the whole grid is cleared
        // before it is filled.
        grid.setItem(0, 0, new QTableWidgetItem(QStringLiteral("old")));
        frmCustomer::GridSetFromDelimBuffer(&grid, c.text, kThorn, QLatin1Char('\r'));
        EXPECT_EQ(cellText(&grid, c.row, c.col), c.expected) << c.text.toStdString();
        // However long the text is, the grid keeps its size.
        EXPECT_EQ(grid.rowCount(), 50);
        EXPECT_EQ(grid.columnCount(), 5);
    }
}

TEST_F(ListsTest, ContactCellsTakeNoEditInViewModeAndNoSeparatorInEditMode)
{
    const qint32 id = addCustomer({{QStringLiteral("company"), QStringLiteral("Acme")}});
    frmCustomer* w = open(id);
    // The window is shown before the grid is asked to open editors.
    m_main.show();
    w->TabCtl->setCurrentIndex(1);
    QTableWidget* grid = w->grdContacts;
    grid->setCurrentCell(0, 0);
    grid->edit(grid->currentIndex());
    // In view mode, asking for an edit opens no line editor, and the grid's base colour is the
    // pale yellow FF,FF,C0.
    EXPECT_EQ(grid->findChild<QLineEdit*>(), nullptr);
    EXPECT_EQ(grid->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xC0));

    w->DoEditModeBtn();
    // Edit mode turns the grid's base colour white.
    EXPECT_EQ(grid->palette().color(QPalette::Base), QColor(Qt::white));
    grid->setCurrentCell(0, 0);
    grid->edit(grid->currentIndex());
    auto* editor = grid->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("Jo"));
    // The separator is sent as a key press that carries only its text, with no known key code; the
    // editor refuses it, so "Jo" later grows only to "Joe".
    QKeyEvent thorn(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(kThorn));
    QApplication::sendEvent(editor, &thorn);
    // Told once the key is over, never inside it.
    EXPECT_TRUE(boxTexts().isEmpty());
    QCoreApplication::processEvents();
    QTest::keyClicks(editor, QStringLiteral("e"));
    EXPECT_EQ(editor->text(), QStringLiteral("Joe"));
    // Text with a line break is refused in the same way, so the editor keeps "Joe".
    editor->insert(QStringLiteral("x\ny"));
    EXPECT_EQ(editor->text(), QStringLiteral("Joe"));
    QCoreApplication::processEvents();
    // One warning for the refused separator and one for the refused line break.
    EXPECT_EQ(boxTexts(),
              QStringList(2, QStringLiteral("A contact entry cannot hold the character \u00FE or a line break.")));
}

// --- Lists ----------------------------------------------------------------

TEST_F(ListsTest, ProductsServicesShowTheirCategoryDatesAndWhetherActive)
{
    const qint32 id = addCustomer({{QStringLiteral("company"), QStringLiteral("Acme")}});
    frmCustomer* w = open(id);
    // A customer with no rows shows zero counts and an empty list.
    EXPECT_EQ(w->lblPS->text(), QStringLiteral("0 products/services"));
    EXPECT_EQ(w->lblIssues->text(), QStringLiteral("0 issues"));
    EXPECT_EQ(w->lvPS->topLevelItemCount(), 0);

    const qint32 alpha = addCategory(QStringLiteral("Alpha"), 2);
    const qint32 beta = addCategory(QStringLiteral("Beta"), 2);
    const qint32 gamma = addCategory(QStringLiteral("Gamma"), 2);
    const qint32 delta = addCategory(QStringLiteral("Delta"), 2);
    // Delta's end date of 3/14/2024 gives "NO" below, while Beta's 3/15/2024 gives "Yes".
    addPS(id, delta, QStringLiteral("1/1/2024"), QStringLiteral("3/14/2024"));
    addPS(id, beta, QString(), QStringLiteral("3/15/2024"));
    addPS(id, alpha, QString(), QString());
    const qint32 bad = addPS(id, gamma, QString(), QString());
    // An unreadable end date is shown blank, and that row still counts as active.
    pokeField(DB().Customers2PSTable(), bad, "dateterm", QStringLiteral("2024XX01"));
    // This row belongs to another customer, so the count is 4, not 5.
    addPS(id + 1, alpha, QString(), QString());
    addIssue(id);

    w->cmdRefresh->click();
    EXPECT_EQ(w->lblPS->text(), QStringLiteral("4 products/services"));
    EXPECT_EQ(w->lblIssues->text(), QStringLiteral("1 issues"));
    // After loading, rows are in category-name order.
    EXPECT_EQ(column(w->lvPS, 0), texts({"Alpha", "Beta", "Delta", "Gamma"}));
    EXPECT_EQ(column(w->lvPS, 4), texts({"Yes", "Yes", "NO", "Yes"}));
    EXPECT_EQ(column(w->lvPS, 2), texts({"", "", "1/1/2024", ""}));
    EXPECT_EQ(column(w->lvPS, 3), texts({"", "3/15/2024", "3/14/2024", ""}));
    // The first row is selected after a load.
    EXPECT_EQ(selectedKey(w->lvPS), w->lvPS->topLevelItem(0)->data(0, clsSystemUI::kKeyRole).toString());
    EXPECT_TRUE(w->lvPS->isColumnHidden(5));
    EXPECT_TRUE(w->lvPS->isColumnHidden(6));
    EXPECT_TRUE(w->lvIssues->isColumnHidden(5));
    EXPECT_EQ(w->lvPS->headerItem()->text(4), QStringLiteral("Active?"));

    // A click on the end date heading sorts by the date, not by its text.
    w->lvPS->header()->sectionClicked(3);
    // A text sort would put the blank end dates before "3/14/2024". The date order instead puts
    // Beta's 3/15/2024 before Delta's 3/14/2024, with Gamma's unreadable date first and Alpha,
    // which has no date, last.
    EXPECT_EQ(column(w->lvPS, 0), texts({"Gamma", "Beta", "Delta", "Alpha"}));
}

TEST_F(ListsTest, IssueNumbersArePaddedNeverCutAndSortAsNumbers)
{
    const qint32 id = addCustomer({{QStringLiteral("company"), QStringLiteral("Acme")}});
    const qint32 a = addIssue(id, QStringLiteral("a"));
    const qint32 b = addIssue(id, QStringLiteral("b"));
    const qint32 c = addIssue(id, QStringLiteral("c"));
    // The row ids are overwritten so that they have 7, 5 and 4 digits.
    pokeField(DB().IssuesTable(), a, "rowid", 1234567);
    pokeField(DB().IssuesTable(), b, "rowid", 10000);
    pokeField(DB().IssuesTable(), c, "rowid", 1000);
    frmCustomer* w = open(id);
    // Numbers are left-padded to a width of six ("  1000", " 10000"); 1234567 needs seven digits
    // and is shown whole rather than cut.
    EXPECT_EQ(column(w->lvIssues, 0), texts({"  1000", " 10000", "1234567"}));
    EXPECT_EQ(column(w->lvIssues, 2), texts({"c", "b", "a"}));

    // The user's sort and selection; a reload sorts by number again and
    // keeps the selection unless the saved row is named.
    w->lvIssues->header()->sectionClicked(0);
    // Clicking the number heading reverses the order to descending.
    EXPECT_EQ(column(w->lvIssues, 0), texts({"1234567", " 10000", "  1000"}));
    ASSERT_TRUE(SysUI().LvSelectItem(w->lvIssues, QStringLiteral("N10000")));
    // -1 names no row, so the user's selection survives the reload.
    w->LV_LoadIssues(-1);
    EXPECT_EQ(column(w->lvIssues, 0), texts({"  1000", " 10000", "1234567"}));
    EXPECT_EQ(selectedKey(w->lvIssues), QStringLiteral("N10000"));
    // A row that is named and exists becomes the selection.
    w->LV_LoadIssues(1234567);
    EXPECT_EQ(selectedKey(w->lvIssues), QStringLiteral("N1234567"));
    // 4242 matches no issue, so the earlier selection of 1234567 is kept.
    w->LV_LoadIssues(4242);
    EXPECT_EQ(selectedKey(w->lvIssues), QStringLiteral("N1234567"));
    w->lvIssues->clearSelection();
    w->LV_LoadIssues(4242);
    // With nothing selected and an unknown row named, the first row, 1000, is selected.
    EXPECT_EQ(selectedKey(w->lvIssues), QStringLiteral("N1000"));
}

// Each list reads through the index of its own table: a damaged one is told
// under the list's label, and the list shows no count of what it read.
TEST_F(ListsTest, ADamagedIndexIsToldAndLeavesTheListWithoutACount)
{
    const qint32 id = addCustomer({{QStringLiteral("company"), QStringLiteral("Acme")}});
    // One row in each list, so that both counts read 1 before the indexes are damaged.
    addPS(id, 0, QString(), QString());
    addIssue(id);
    frmCustomer* w = open(id);
    ASSERT_EQ(w->lblPS->text(), QStringLiteral("1 products/services"));
    ASSERT_EQ(w->lblIssues->text(), QStringLiteral("1 issues"));
    // Pairs a table with the loader that reads it, its list, its count label and the label
    // expected in the message.
    struct Case {
        QString table;
        void (frmCustomer::*load)(qint32);
        QTreeWidget* lv;
        QLabel* count;
        const char* label;
    };
    const Case cases[] = {
        {DB().Customers2PSTable(), &frmCustomer::LV_LoadPS, w->lvPS, w->lblPS, "frmCustomer_LV_LoadPS"},
        {DB().IssuesTable(), &frmCustomer::LV_LoadIssues, w->lvIssues, w->lblIssues, "frmCustomer_LV_LoadIssues"}};
    for (const Case& c : cases) {
        m_prompts.clear();
        // Damages the table's index and returns the text the message is expected to name.
        const QString cdx = bmtest::damageIndexTags(c.table);
        (w->*c.load)(-1);
        EXPECT_TRUE(
            bmtest::toldDamagedIndex(shownTexts(ShownPrompt::Kind::MessageBox), cdx, QString::fromLatin1(c.label)));
        // The failed load leaves the list empty and the count label blank.
        EXPECT_EQ(c.lv->topLevelItemCount(), 0) << c.label;
        EXPECT_EQ(c.count->text(), QString()) << c.label;
    }
}

TEST_F(ListsTest, ANoticeReloadsOnlyItsOwnList)
{
    const qint32 id = addCustomer({{QStringLiteral("company"), QStringLiteral("Acme")}});
    frmCustomer* w = open(id);
    // Both rows are added after the window opened, so neither list shows them until a notice
    // arrives.
    addPS(id, 0, QString(), QString());
    const qint32 issue = addIssue(id);
    // A notice with 1 and the new issue's row reloads the issues list and selects that issue; the
    // products/services count stays at 0.
    m_main.NotifyCustomer(id, 1, issue);
    EXPECT_EQ(w->lblIssues->text(), QStringLiteral("1 issues"));
    EXPECT_EQ(selectedKey(w->lvIssues), QStringLiteral("N%1").arg(issue));
    EXPECT_EQ(w->lblPS->text(), QStringLiteral("0 products/services"));
    // With 2, the products/services list reloads.
    m_main.NotifyCustomer(id, 2, -1);
    EXPECT_EQ(w->lblPS->text(), QStringLiteral("1 products/services"));
}

TEST_F(ListsTest, PropertiesWithoutASelectionSaysSo)
{
    const qint32 id = addCustomer({{QStringLiteral("company"), QStringLiteral("Acme")}});
    frmCustomer* w = open(id);
    w->cmdPropertiesPS->click();
    w->cmdPropertiesIssues->click();
    // Each button, with no selection, shows its own warning box.
    EXPECT_EQ(boxTexts(),
              (QStringList{QStringLiteral("No Product/Service is currently selected. Please make a selection first."),
                           QStringLiteral("No Issue is currently selected. Please make a selection first.")}));
    // The last box's style value and title are checked as well.
    EXPECT_EQ(m_prompts.last().style, 48);
    EXPECT_EQ(m_prompts.last().title, QStringLiteral("Brindlemark"));
}

TEST_F(ListsTest, PreviewOnTheProductsTabPrintsTheList)
{
    const qint32 id = addCustomer({{QStringLiteral("company"), QStringLiteral("Acme")}});
    addPS(id, addCategory(QStringLiteral("Support Plan"), 2), QString(), QString());
    frmCustomer* w = open(id);
    m_main.resize(1000, 700);
    m_main.show();
    w->parentWidget()->resize(900, 600);
    // Tab index 2 is the products tab, where Preview prints the list.
    w->TabCtl->setCurrentIndex(2);
    QCoreApplication::processEvents();
    const QString pdf = m_temp.file(QStringLiteral("list.pdf"));
    // The scripted printer choice sends the output to the PDF file, and Ok answers the box that
    // follows.
    m_prompts.printer({QString(), pdf, 1}).button(MsgAnswer::Ok);
    w->cmdPrint->click();
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess run;
    // pdftotext, given -layout and "-", writes the PDF's text to standard output, where the title
    // and the category are looked for.
    run.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(run.waitForFinished(30000));
    const QString text = QString::fromUtf8(run.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("Product/Services List for Acme"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Support Plan"))) << text.toStdString();
    EXPECT_TRUE(boxTexts().contains(QStringLiteral("Document sent to the printer.")));
}

// The customer's window closed while the printer choice of one of its lists
// is open: nothing is printed and nothing said.
TEST_F(ListsTest, PrintOfAListStopsQuietlyWhenTheWindowIsClosedDuringThePrinterChoice)
{
    const qint32 id = addCustomer({{QStringLiteral("company"), QStringLiteral("Acme")}});
    addPS(id, addCategory(QStringLiteral("Support Plan"), 2), QString(), QString());
    // Runs once with the list's own Print button and once with Preview.
    for (const bool listButton : {true, false}) {
        SCOPED_TRACE(listButton ? "the list's Print" : "Preview on the products tab");
        frmCustomer* w = open(id);
        ASSERT_TRUE(w);
        // Becomes null once the window has been deleted.
        const QPointer<frmCustomer> watched(w);
        w->TabCtl->setCurrentIndex(2);
        const QString pdf = m_temp.file(QStringLiteral("gone.pdf"));
        m_prompts.clear();
        // While the printer choice is open, the callback closes every child window and flushes the
        // deferred deletes, so the window is gone before the choice returns.
        m_prompts
            .meanwhile([this] {
                ASSERT_TRUE(m_main.closeChildren());
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            })
            .printer({QString(), pdf, 1});
        (listButton ? w->cmdPrintPS : w->cmdPrint)->click();
        // The window is gone and no file was written.
        EXPECT_TRUE(watched.isNull());
        EXPECT_FALSE(QFile::exists(pdf));
        // Only the printer choice was shown, and every prompt that was shown had been scripted.
        ASSERT_EQ(m_prompts.shown().size(), 1);
        EXPECT_EQ(m_prompts.last().kind, ShownPrompt::Kind::PrinterSelection);
        EXPECT_EQ(m_prompts.unscripted(), 0);
    }
}

TEST_F(ListsTest, WriteEmailHandsTheAddressEncodedToTheMailProgram)
{
    const qint32 id = addCustomer({{QStringLiteral("company"), QStringLiteral("Acme")},
                                   {QStringLiteral("emailname"), QStringLiteral("who?me@x.com")}});
    frmCustomer* w = open(id);
    w->cmdSendEmail->click();
    w->cmdSendEmail2->click();
    // The '?' in the address is encoded as %3F. The second button, whose address is empty here,
    // hands over a bare "mailto:".
    EXPECT_EQ(m_launched,
              (QList<QStringList>{{QStringLiteral("xdg-email"), QStringLiteral("mailto:who%3Fme@x.com")},
                                  {QStringLiteral("xdg-email"), QStringLiteral("mailto:")}}));
}

// With no mail program to take the message, Write Email says so in the words
// of the chosen mail option; while none is chosen, in those of the mail
// program, which is what serves then.
TEST_F(ListsTest, WriteEmailWithoutAMailProgramSaysSoInTheWordsOfTheMailOption)
{
    const QString advice = QStringLiteral(
        "Please choose View, Database Admin, Email Options... to check or change your Email options.");
    const QString noProgram =
        QStringLiteral("Unable to initiate your email software! \r\n\r\nThe message is handed to the desktop's mail "
                       "program, and no mail program could take it on your machine.\r\n\r\n")
        + advice + QStringLiteral("\r\n\r\n");
    const QString noLink =
        QStringLiteral("Unable to open the mailto: link!\r\n\r\nIf you intend to use a mailto: link, please make "
                       "sure the desktop has a default mail program for such links and that it is functioning "
                       "properly.\r\n\r\n")
        + advice + QStringLiteral("\r\n\r\n");
    const struct {
        const char* handler;
        QString message;
    } cases[] = {{"", noProgram}, {"7", noProgram}, {"1", noProgram}, {"2", noLink}};
    const qint32 id = addCustomer({{QStringLiteral("company"), QStringLiteral("Acme")},
                                   {QStringLiteral("emailname"), QStringLiteral("ann@x.example")}});
    frmCustomer* w = open(id);
    // The mail program gives up only after the click has returned.
    ShellRunner::Outcome running;
    // The runner keeps the completion callback instead of running a program, so the test decides
    // when the run ends and with what outcome.
    ShellRunner::setRunner(
        [&running](const QString&, const QStringList&, ShellRunner::Outcome done) { running = done; });
    for (const auto& c : cases) {
        SavePrefString(QStringLiteral("emailhandler"), QString::fromLatin1(c.handler));
        m_prompts.clear();
        running = nullptr;
        w->cmdSendEmail->click();
        ASSERT_TRUE(running) << c.handler;
        // Nothing is said before the run has ended.
        EXPECT_TRUE(windowTexts().isEmpty()) << c.handler;
        // Ending the run with 3 makes the window report the failure as a window text, not a
        // message box.
        running(3);
        EXPECT_EQ(windowTexts(), QStringList{c.message}) << c.handler;
        EXPECT_TRUE(boxTexts().isEmpty()) << c.handler;
    }
}

// --- Text output ------------------------------------------------------------

// The golden file's text with CR LF line ends.
QString golden(const char* name)
{
    // A file that fails to open fails the test, and the function then returns empty text.
    QFile file(QStringLiteral(BM_CUSTOMERS_GOLDEN_DIR "/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    // The golden files use LF line ends, while the form's text uses CR LF.
    return QString::fromUtf8(file.readAll()).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// Sets the eight boxes in the order the cases list them; values must hold at least eight entries,
// or at() throws.
void fill(frmCustomer* w, const std::vector<const char*>& values)
{
    QLineEdit* boxes[] = {w->txtFname,    w->txtLname,    w->txtTitle, w->txtCoName,
                          w->txtAddress1, w->txtAddress2, w->txtCity,  w->txtPostalCode};
    for (int i = 0; i < 8; ++i)
        boxes[i]->setText(QString::fromLatin1(values.at(i)));
}

TEST_F(ListsTest, MailingLabelLeavesOutEmptyLines)
{
    // Creates the "Ohio" and "USA" entries so that the combo boxes below can find them.
    addCategory(QStringLiteral("Ohio"), 3);
    addCategory(QStringLiteral("USA"), 4);
    frmCustomer* w = open(-1, true);
    const struct {
        std::vector<const char*> values; // first, last, title, company, address 1 and 2, city, postal code
        const char* salutation;
        const char* state;
        const char* country;
        const char* file;
    } cases[] = {
        {{"Ann", "Lee", "CEO", "Acme", "1 Main St", "Suite 2", "Springfield", "45501"},
         "Dr.",
         "Ohio",
         "USA",
         "label_full.txt"},
        {{"", "Lee", "", "", "", "", "Springfield", ""}, "", "", "", "label_city_only.txt"},
        {{"Ann", "Lee", "", "", "", "", "", ""}, "   ", "", "USA", "label_no_city.txt"},
    };
    // A case with an empty state or country finds no match, so that combo box gets index -1.
    for (const auto& c : cases) {
        fill(w, c.values);
        w->cboSalutation->setEditText(QString::fromLatin1(c.salutation));
        w->cboStates->setCurrentIndex(w->cboStates->findText(QString::fromLatin1(c.state)));
        w->cboCountry->setCurrentIndex(w->cboCountry->findText(QString::fromLatin1(c.country)));
        EXPECT_EQ(w->MailingLabelText(), golden(c.file)) << c.file;
    }

    w->txtCoName->setText(QStringLiteral("Acme"));
    // The label button opens a rich-text viewer. The boxes still hold the last case, Ann Lee with
    // USA, and the company Acme is added here.
    w->cmdLabel->click();
    bool shown = false;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* viewer = qobject_cast<frmRichEdit*>(top); viewer && viewer->isVisible()) {
            EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Mailing label text for Customer Name"));
            // The viewer's plain text uses LF; the lines are the name, the company and the
            // country, and the empty lines are left out.
            EXPECT_EQ(viewer->RTB->toPlainText(), QStringLiteral("Ann Lee\nAcme\nUSA"));
            viewer->close();
            shown = true;
        }
    }
    EXPECT_TRUE(shown);
}

TEST_F(ListsTest, InformationTextFollowsTheLabelsOnShow)
{
    const qint32 vip = addCategory(QStringLiteral("VIP"), 1);
    const qint32 ohio = addCategory(QStringLiteral("Ohio"), 3);
    const qint32 usa = addCategory(QStringLiteral("USA"), 4);
    // Three memo rows: Bob with an email address, a row holding only "Ghost" in column 1, and Cy
    // with every column except the last filled.
    const QString contacts = QStringLiteral("Bob") + QString(4, kThorn) + QStringLiteral("bob@x.com\r") + kThorn
        + QStringLiteral("Ghost") + QString(3, kThorn) + QStringLiteral("\r") + QStringLiteral("Cy") + kThorn
        + QStringLiteral("CTO") + kThorn + QStringLiteral("2 Side St") + kThorn + QStringLiteral("555-2000") + kThorn
        + QStringLiteral("\r");
    const qint32 id = addCustomer({{QStringLiteral("custno"), QStringLiteral("A-1")},
                                   {QStringLiteral("salutation"), QStringLiteral("Dr.")},
                                   {QStringLiteral("firstname"), QStringLiteral("Ann")},
                                   {QStringLiteral("lastname"), QStringLiteral("Lee")},
                                   {QStringLiteral("company"), QStringLiteral("Acme")},
                                   {QStringLiteral("title"), QStringLiteral("CEO")},
                                   {QStringLiteral("address1"), QStringLiteral("1 Main St")},
                                   {QStringLiteral("address2"), QStringLiteral("Suite 2")},
                                   {QStringLiteral("city"), QStringLiteral("Springfield")},
                                   {QStringLiteral("state"), ohio},
                                   {QStringLiteral("postalcode"), QStringLiteral("45501")},
                                   {QStringLiteral("country"), usa},
                                   {QStringLiteral("custom1"), QStringLiteral("Gold")},
                                   {QStringLiteral("workphone"), QStringLiteral("555-1000")},
                                   {QStringLiteral("emailname"), QStringLiteral("ann@acme.com")},
                                   {QStringLiteral("custcat"), vip},
                                   {QStringLiteral("notes"), QStringLiteral("Line one\r\nLine two")},
                                   {QStringLiteral("contacts"), contacts}});
    // The golden text was written for the first customer, whose row id is 1000.
    ASSERT_EQ(id, 1000);
    frmCustomer* w = open(id);
    EXPECT_EQ(w->FormContent(), golden("info_builtin_labels.txt"));

    QList<QStringList> mails;
    // Records each mail instead of sending it, and reports success; it is cleared after the click
    // so that the capture does not outlive this test.
    frmCustomer::mailSender() = [&mails](const QString& to, const QString& subject, const QString& body) {
        mails.append({to, subject, body});
        return true;
    };
    w->cmdEmail->click();
    frmCustomer::mailSender() = nullptr;
    EXPECT_EQ(mails,
              (QList<QStringList>{{QStringLiteral("ann@acme.com"),
                                   QStringLiteral("<<Verify Email Address and Enter Subject>>"),
                                   golden("info_builtin_labels.txt")}}));

    // Preview on the fields' tabs shows the same text in a new viewer each time.
    w->cmdPrint->click();
    // A second click opens a second viewer rather than reusing the first.
    w->cmdPrint->click();
    int viewers = 0;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* viewer = qobject_cast<frmRichEdit*>(top); viewer && viewer->isVisible()) {
            // The title carries the company and a time.
            EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Customer: Acme @10:30:00 AM"));
            EXPECT_EQ(viewer->RTB->toPlainText(),
                      QString(golden("info_builtin_labels.txt")).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
            viewer->close();
            ++viewers;
        }
    }
    EXPECT_EQ(viewers, 2);

    // This parameter renames the custom1 field's label; the new window has no contacts, so the
    // second golden text shows the custom label and no contacts section.
    ASSERT_TRUE(DB().SetParamValue(QStringLiteral("bcccust.dbf_custom1"), QStringLiteral("Preferred Delivery Window")));
    frmCustomer* n = open(-1, true);
    n->txtCoName->setText(QStringLiteral("Acme"));
    n->txtCust1->setEditText(QStringLiteral("Gold"));
    EXPECT_EQ(n->FormContent(), golden("info_custom_label_no_contacts.txt"));
}

} // namespace

namespace {

TEST_F(ListsTest, WhatArrivesDuringAFillWaitsForItsEnd)
{
    const qint32 id = addCustomer({{QStringLiteral("company"), QStringLiteral("Acme")}});
    addPS(id, 0, QString(), QString());
    addIssue(id);
    QPointer<frmCustomer> w = open(id);
    // A second row added after opening, so a reload would count 2.
    addPS(id, 0, QString(), QString());
    // Events that run between the rows of the fill: a notice for the same
    // list and the window's close box.
    QStringList seen;
    // With zero delay, the callback runs the next time events are served, which happens during the
    // fill.
    QTimer::singleShot(0, w, [&] {
        m_main.NotifyCustomer(id, 2, -1);
        // Reads "1 products/services", so the notice did not reload the list in the middle of the
        // fill.
        seen.append(w->lblPS->text());
        w->close();
        // Still "open": the close waits for the fill to end.
        seen.append(w ? QStringLiteral("open") : QStringLiteral("gone"));
    });
    w->LV_LoadPS(-1);
    // Flushes the deferred delete, after which the window is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(seen, texts({"1 products/services", "open"}));
    EXPECT_FALSE(w);
}

} // namespace

namespace {

// An issue window that notes each opening; untagged, so that every opening
// makes one.
class NotedIssueWindow : public QWidget, public IdleForm {
public:
    // Keeps a reference to the caller's list, which must outlive the window.
    explicit NotedIssueWindow(QStringList& opened) : m_opened(opened) {}
    // Records the row and the mode, for example "I5 view".
    void Init(qint32 RowID, bool EditMode) override
    {
        const QString mode = EditMode ? QStringLiteral("edit") : QStringLiteral("view");
        m_opened.append(QStringLiteral("I%1 ").arg(RowID) + mode);
    }

private:
    // The caller's list that each opening is appended to.
    QStringList& m_opened;
};

TEST_F(ListsTest, EnterOrADoubleClickOpensTheSelectedIssueOnce)
{
    QStringList opened;
    // Every issue window the customer window asks for is a NotedIssueWindow that writes into
    // opened.
    WindowCreators::set(WindowCreators::Kind::Issue, [&opened](QWidget*) { return new NotedIssueWindow(opened); });
    const qint32 id = addCustomer({{QStringLiteral("company"), QStringLiteral("Acme")}});
    const qint32 issue = addIssue(id);
    frmCustomer* w = open(id);
    // Brings the tab at index 3, which holds the issues list, to the front.
    w->TabCtl->setCurrentIndex(3);
    // The Return key and a double-click on the first row each open the issue.
    QTest::keyClick(w->lvIssues, Qt::Key_Return);
    emit w->lvIssues->doubleClicked(w->lvIssues->model()->index(0, 0));
    QCoreApplication::processEvents();
    // Two openings of the same issue, both in view mode, and no message box shown.
    EXPECT_EQ(opened, QStringList(2, QStringLiteral("I%1 view").arg(issue)));
    EXPECT_TRUE(boxTexts().isEmpty());
}

} // namespace
