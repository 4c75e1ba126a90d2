/*
 * Tests text output from grids and lists. SaveGrid writes a table as CSV through the prompt
 * service: a save dialog, the file, then a question about opening it, which on Yes launches the
 * file through ShellRunner. It also checks the per-locale field rules of GridCsv for number and
 * text columns. Further tests cover padding and truncating list columns to fixed widths, the
 * 80-character text export of a list view, and trimming text to a measured width. ScriptedPrompts
 * stands in for real dialogs with queued answers. WidgetPrompts with whenModal drives real dialogs
 * when that behaviour is under test.
 */
#include "../common/LocaleScope.h"
#include "RecordingSurface.h"
#include "ScriptedPrompts.h"
#include "common/GridCsv.h"
#include "common/ShellRunner.h"
#include "common/clsSystem.h"
#include "common/ui/WidgetPrompts.h"
#include "common/ui/clsSystemUI.h"

#include "TestSupport.h"
#include "WhenModal.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Returns "<missing>" for an unreadable file, so a missing file never compares equal to an
// expected empty content.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A number column's cells that read as numbers are written as numbers; a
// text column's cells are written as the texts shown, whatever they look
// like, so that a postal code keeps its leading zero.
TEST(SaveGrid, EachCellBecomesAFieldByItsKindAndItsColumns)
{
    // English rules for number columns: "1,234" loses its grouping and becomes 1234, " 42 " is
    // trimmed, "$1,234.50" becomes 1234.5 and "1e3" becomes 1000. "1,5" does not read as a number
    // here, so it stays quoted text. Text columns keep every cell exactly as shown. The é comes
    // out as the single byte 0xE9, so the file is not written as UTF-8.
    LocaleScope english(LocaleScope::english());
    const struct {
        const char* cell;
        const char* number; // the field in a number column
        const char* text;   // in a text column
    } cases[] = {
        {"true", "\"Yes\"", "\"Yes\""},
        {"FALSE", "\"No\"", "\"No\""},
        {"", "\"\"", "\"\""},
        {"1,234", "1234", "\"1,234\""},
        {" 42 ", "42", "\" 42 \""},
        {"a,\"b", "\"a,\"\"b\"", "\"a,\"\"b\""},
        {"$1,234.50", "1234.5", "\"$1,234.50\""},
        {"-0.25", "-0.25", "\"-0.25\""},
        {"12 Main St", "\"12 Main St\"", "\"12 Main St\""},
        {"Caf\xc3\xa9", "\"Caf\xe9\"", "\"Caf\xe9\""},
        {"1,5", "\"1,5\"", "\"1,5\""},
        {"1,234,567.5", "1234567.5", "\"1,234,567.5\""},
        {"01761", "1761", "\"01761\""},
        {"1e3", "1000", "\"1e3\""},
    };
    QTableWidget grid(int(std::size(cases)), 2);
    grid.setHorizontalHeaderLabels({QStringLiteral("Amount"), QStringLiteral("Code")});
    // Only column 0 is marked as a number column through the header role; column 1 is treated as
    // text.
    grid.model()->setHeaderData(0, Qt::Horizontal, true, clsSystemUI::kColumnNumberRole);
    for (int r = 0; r < grid.rowCount(); ++r) {
        grid.setItem(r, 0, new QTableWidgetItem(QString::fromUtf8(cases[r].cell)));
        grid.setItem(r, 1, new QTableWidgetItem(QString::fromUtf8(cases[r].cell)));
    }
    bmtest::TempFolder temp;
    const QString path = temp.file(QStringLiteral("out.csv"));
    {
        // A longer earlier file sits at the target. The exact byte match below proves it is
        // replaced whole, with no leftover tail.
        QFile earlier(path); // replaced
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier, longer file that must not show through\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
    }
    ScriptedPrompts prompts;
    // The first queued answer names the file in the save dialog; the second declines opening the
    // saved file.
    prompts.text(path).button(MsgAnswer::No);
    SysUI().SaveGrid(&grid);

    QByteArray expected = "\"Amount\",\"Code\"\r\n";
    for (const auto& c : cases)
        expected += QByteArray(c.number) + ',' + QByteArray(c.text) + "\r\n";
    EXPECT_EQ(fileBytes(path), expected);
    ASSERT_EQ(prompts.shown().size(), 2);
    const ShownPrompt dialog = prompts.shown().at(0);
    EXPECT_EQ(dialog.file.filter, QStringLiteral("MS Excel Comma Delimited File (*.csv)|*.csv"));
    EXPECT_EQ(dialog.file.title, QStringLiteral("Save As..."));
    EXPECT_TRUE(dialog.file.save);
    EXPECT_EQ(dialog.file.defaultExt, QStringLiteral("csv"));
    EXPECT_EQ(prompts.last().text, path + QStringLiteral(" has been saved. Would you like to open this file now?"));
    EXPECT_EQ(prompts.last().style, MsgStyle::YesNoCancel | MsgStyle::Question | MsgStyle::DefaultButton3);
    // The wait cursor shown during the save is gone once SaveGrid returns.
    EXPECT_FALSE(prompts.waitCursor());
}

// Where the comma is the decimal separator, a number keeps it and is
// quoted, so that the file reads back as the grid showed it.
TEST(SaveGrid, ANumberIsWrittenAsShownAndQuotedWhenItHoldsTheSeparator)
{
    // Under German rules "1.234,5" drops its grouping dot and keeps its comma, so the result is
    // quoted; "1.234" becomes the bare 1234. "2.5" and "wahr" are not read as a number or a
    // yes/no, so they stay as quoted text.
    LocaleScope german(LocaleScope::german());
    const struct {
        const char* cell;
        const char* field;
    } cases[] = {
        {"1,5", "\"1,5\""},        {"1234,5 \xe2\x82\xac", "\"1234,5\""},
        {"1.234,5", "\"1234,5\""}, {"-0,25", "\"-0,25\""},
        {"1.234", "1234"},         {" 42 ", "42"},
        {"2.5", "\"2.5\""},        {"a,b", "\"a,b\""},
        {"wahr", "\"wahr\""},
    };
    QStringList cells;
    QByteArray expected;
    for (const auto& c : cases) {
        // The second argument marks the field as one from a number column, matching the all-true
        // list given to line() below.
        EXPECT_EQ(GridCsv::field(QString::fromUtf8(c.cell), true), QString::fromLatin1(c.field)) << c.cell;
        cells.append(QString::fromUtf8(c.cell));
        expected += QByteArray(c.field) + ',';
    }
    // Drops the comma after the last field; line() itself ends the row with a carriage return and
    // line feed.
    expected.chop(1);
    EXPECT_EQ(GridCsv::line(cells, QList<bool>(cells.size(), true)), QString::fromLatin1(expected + "\r\n"));
}

// A name typed without an ending gets the ".csv" the file type names, as
// the real save dialog hands it over.
TEST(SaveGrid, ANameTypedWithoutItsEndingIsSavedWithCsv)
{
    QTableWidget grid(1, 1);
    grid.setHorizontalHeaderLabels({QStringLiteral("Name")});
    grid.setItem(0, 0, new QTableWidgetItem(QStringLiteral("x")));
    bmtest::TempFolder temp;
    WidgetPrompts widgets;
    // Swaps in the real widget prompts so the real file dialog runs, and puts the previous service
    // back afterwards.
    PromptService* previous = setPrompts(&widgets);
    QString saved;
    bmtest::whenModal<QFileDialog>([&temp, &saved](QFileDialog* dialog) {
        dialog->setDirectory(temp.path());
        // The name is chosen without ".csv". The file saved must gain the ending, and no file
        // named plainly "totals" may appear.
        dialog->selectFile(QStringLiteral("totals"));
        // Set inside the file dialog's callback, so this watch waits for the message box shown
        // after the save.
        bmtest::whenModal<QMessageBox>([&saved](QMessageBox* box) {
            saved = box->text();
            box->button(QMessageBox::No)->click();
        });
        // Accepted as its Save button accepts it.
        static_cast<QDialog*>(dialog)->accept();
    });
    SysUI().SaveGrid(&grid);
    setPrompts(previous);
    const QString path = temp.file(QStringLiteral("totals.csv"));
    EXPECT_EQ(fileBytes(path), QByteArray("\"Name\"\r\n\"x\"\r\n"));
    EXPECT_FALSE(QFile::exists(temp.file(QStringLiteral("totals"))));
    EXPECT_EQ(saved, path + QStringLiteral(" has been saved. Would you like to open this file now?"));
}

// A report grid's model: what it shows differs from what it stores; the
// amount column carries a display format (whole numbers).
class ReportModel : public QStandardItemModel {
public:
    using QStandardItemModel::QStandardItemModel;
    // Non-display roles return the stored value. In display, column 1 shows its stored amount
    // rounded to a whole number, and every other column shows its stored text in brackets.
    QVariant data(const QModelIndex& index, int role) const override
    {
        const QVariant stored = QStandardItemModel::data(index, Qt::EditRole);
        if (role != Qt::DisplayRole)
            return QStandardItemModel::data(index, role);
        if (index.column() == 1)
            return QString::number(qRound(stored.toDouble()));
        return QStringLiteral("[") + stored.toString() + QStringLiteral("]");
    }
};

TEST(SaveGrid, AFormattedColumnGivesItsShownTextAndTheRangeLimitsTheFile)
{
    LocaleScope english(LocaleScope::english());
    ReportModel model(2, 3);
    model.setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Amount"), QStringLiteral("Code")});
    // Column 1 has the display format "0", so its shown text is written (1234.7 becomes 1235).
    // Name has no format and is written from its stored "Anna", not the bracketed display.
    model.setHeaderData(1, Qt::Horizontal, QStringLiteral("0"), clsSystemUI::kColumnFormatRole);
    model.setHeaderData(1, Qt::Horizontal, true, clsSystemUI::kColumnNumberRole);
    const char* rows[2][3] = {{"Anna", "1234.7", "007"}, {"Bo", "", "x"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            model.setItem(r, c, new QStandardItem(QString::fromLatin1(rows[r][c])));
    QTableView grid;
    grid.setModel(&model);
    bmtest::TempFolder temp;
    const QString path = temp.file(QStringLiteral("range.csv"));
    QStringList launched;
    // The recorder stands in for launching a program and reports success at once. Answering Yes
    // thus records the xdg-open call without opening anything; the runner is cleared afterwards.
    ShellRunner::setRunner([&launched](const QString& program, const QStringList& args, ShellRunner::Outcome done) {
        launched = QStringList{program} + args;
        done(0);
    });
    ScriptedPrompts prompts;
    prompts.text(path).button(MsgAnswer::Yes);
    // With these range arguments the file holds only the first data row and the first two columns.
    SysUI().SaveGrid(&grid, 0, 0, 1, 1);
    ShellRunner::setRunner({});
    EXPECT_EQ(fileBytes(path), QByteArray("\"Name\",\"Amount\"\r\n\"Anna\",1235\r\n"));
    EXPECT_EQ(launched, (QStringList{QStringLiteral("xdg-open"), path}));
}

TEST(SaveGrid, CancelWritesNothingAndATargetThatCannotBeReplacedIsRefused)
{
    QTableWidget grid(1, 1);
    grid.setItem(0, 0, new QTableWidgetItem(QStringLiteral("x")));
    bmtest::TempFolder temp;
    ScriptedPrompts prompts;
    // Cancelling the save dialog ends SaveGrid there: only that one prompt is shown and nothing is
    // written.
    prompts.cancel();
    SysUI().SaveGrid(&grid);
    EXPECT_EQ(prompts.shown().size(), 1);

    // A folder of that name cannot be removed, even by root.
    const QString path = temp.file(QStringLiteral("taken.csv"));
    // A folder takes the target's name, so opening the path as a file for writing fails.
    ASSERT_TRUE(QDir().mkdir(path));
    prompts.clear();
    prompts.text(path);
    SysUI().SaveGrid(&grid);
    // The save dialog, then the error message; no question about opening the file follows.
    ASSERT_EQ(prompts.shown().size(), 2);
    EXPECT_EQ(prompts.last().text,
              QStringLiteral("Unable to write to : ") + path
                  + QStringLiteral(". This file may already be open by another application."));
    EXPECT_EQ(prompts.last().style, MsgStyle::Exclamation);
    EXPECT_EQ(prompts.last().title, QStringLiteral("Brindlemark"));
    EXPECT_TRUE(QFileInfo(path).isDir());
    // The refused save leaves no file of any name in the folder.
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files).size(), 0);
    EXPECT_FALSE(prompts.waitCursor());
}

// A width of w gives w-1 characters. A text too long for that keeps w-4 characters and adds "..".
// Width 20 turns 30 digits into 16 digits plus ".. ". Below the room for the dots ("abcdef" at
// width 3) the result is only spaces, and a zero or negative width gives an empty text.
TEST(ListText, PadOrTruncateKeepsEveryColumnOneShortOfItsWidth)
{
    const struct {
        const char* text;
        int width;
        const char* result;
    } cases[] = {
        {"Description", 20, "Description        "},
        {"123456789012345678901234567890", 20, "1234567890123456.. "},
        {"1234567890123456789", 20, "1234567890123456789"},
        {"", 3, "  "},
        {"abcdef", 3, "  "},
        {"abc", 0, ""},
        {"abc", -5, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Sys().PadOrTruncate(QString::fromLatin1(c.text), c.width), QString::fromLatin1(c.result))
            << c.text << " " << c.width;
}

// The header widths 1000:2000:1000 share 80 characters as 20, 40 and 20. Each cell is padded or
// cut to one less than its share, with no separator. The description keeps 36 characters plus
// "..", and the dashed rule is the full 80 characters.
TEST(ListText, ColumnsShareEightyCharactersByTheirHeaderWidths)
{
    QTreeWidget lv;
    lv.setHeaderLabels({QStringLiteral("Date Opened"), QStringLiteral("Description"), QStringLiteral("By")});
    lv.header()->setStretchLastSection(false);
    lv.header()->resizeSection(0, 1000);
    lv.header()->resizeSection(1, 2000);
    lv.header()->resizeSection(2, 1000);
    lv.addTopLevelItem(new QTreeWidgetItem({QStringLiteral("3/14/2026"),
                                            QStringLiteral("Printer in the front office jams on every page"),
                                            QStringLiteral("Administrator account")}));
    ScriptedPrompts prompts;
    const QString text = SysUI().LVContent(&lv);
    const QString expected = QStringLiteral("Date Opened        Description                            "
                                            "By                 \r\n")
        + QString(80, u'-') + QStringLiteral("\r\n")
        + QStringLiteral("3/14/2026          Printer in the front office jams on .. "
                         "Administrator ac.. \r\n");
    EXPECT_EQ(text, expected);
    // The wait cursor shown while LVContent builds the text is gone once it returns.
    EXPECT_FALSE(prompts.waitCursor());
}

TEST(ListText, TrimTextToFitCutsToTheMeasuredWidth)
{
    QList<PrintStep> log;
    RecordingSurface surface(&log); // 100 twips a character
    const struct {
        const char* text;
        int width;
        const char* result;
    } cases[] = {
        {"", 0, ""}, {"abc", 301, "abc"}, {"abc", 300, ".."}, {"abcdefghij", 800, "abc.."}, {"abcdefghij", 50, ".."},
    };
    // A text is kept whole only when its width is below the limit: "abc" measures 300, so a limit
    // of 300 already cuts it to "..", while 301 keeps it. Below even the dots' width, at 50, the
    // result is still "..".
    for (const auto& c : cases)
        EXPECT_EQ(SysUI().TrimTextToFit(surface, QString::fromLatin1(c.text), c.width), QString::fromLatin1(c.result))
            << c.text << " " << c.width;
}

} // namespace
