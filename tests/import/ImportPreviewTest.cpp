/*
 * Tests the CSV import's reading helpers against files written into a temporary folder:
 * FileReadRowNum, which returns one trimmed line by its 1-based number; ImportIsColumnRelevant;
 * and ImportLoadPreviewGrid, which fills a QTableView with a "Row" column followed by the columns
 * whose headings appear in kDefined. Each test creates a ScriptedPrompts to capture every prompt
 * the code shows. Results are compared as text through gridText. The cases cover a byte order
 * mark, mixed encodings, quoted fields that span lines, blank lines, cancelling through the wait
 * window, and whether the wait cursor and wait window are gone afterwards.
 */
#include "ScriptedPrompts.h"
#include "common/clsSystem.h"
#include "common/ui/clsSystemUI.h"
#include "common/ui/frmProgress.h"
#include "import/ImportFileLines.h"
#include "import/ImportPreviewGrid.h"

#include "TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The headings the preview keeps. A file column whose heading is not listed here, such as Fax
// below, gets no grid column.
const QStringList kDefined{QStringLiteral("Name"), QStringLiteral("Phone"), QStringLiteral("City")};

QString writeFile(const bmtest::TempFolder& temp, const QString& name, const QByteArray& bytes)
{
    // The QFile closes when f goes out of scope, so the bytes are on disk by the time the returned
    // path is used.
    const QString path = temp.file(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

QStringList headingsOf(const QString& line)
{
    QStringList headings;
    // Splits a heading line at its commas, so "Name,Phone,Fax,City" gives four headings in file
    // order.
    Sys().StrParse2Array(line, headings, u',', false);
    return headings;
}

// The grid as text: the heading row, then each row, cells joined by "|".
QStringList gridText(const QTableView& grid)
{
    const QAbstractItemModel* m = grid.model();
    QStringList out;
    QStringList cells;
    // The heading row comes from headerData, so it starts with the grid's own "Row" heading, e.g.
    // "Row|Name|Phone|City".
    for (int c = 0; c < m->columnCount(); ++c)
        cells.append(m->headerData(c, Qt::Horizontal).toString());
    out.append(cells.join(u'|'));
    for (int r = 0; r < m->rowCount(); ++r) {
        cells.clear();
        for (int c = 0; c < m->columnCount(); ++c)
            cells.append(m->index(r, c).data().toString());
        out.append(cells.join(u'|'));
    }
    return out;
}

TEST(ImportFile, FileReadRowNumHandsBackOneTrimmedLine)
{
    bmtest::TempFolder temp;
    ScriptedPrompts prompts;
    const QString path = writeFile(temp, QStringLiteral("in.csv"), "\xEF\xBB\xBF  Name,Phone  \r\nAnna,1\n");
    QString line = QStringLiteral("before");
    EXPECT_TRUE(FileReadRowNum(path, 1, line));
    EXPECT_EQ(line, QStringLiteral("Name,Phone"));
    EXPECT_TRUE(FileReadRowNum(path, 2, line));
    EXPECT_EQ(line, QStringLiteral("Anna,1"));
    EXPECT_FALSE(FileReadRowNum(path, 3, line));
    EXPECT_EQ(line, QStringLiteral("Anna,1"));
    EXPECT_TRUE(prompts.shown().isEmpty());
    // A missing file gives false and exactly one prompt, whose text ends in "\r" followed by the
    // routine's name.
    EXPECT_FALSE(FileReadRowNum(temp.file(QStringLiteral("none.csv")), 1, line));
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_TRUE(prompts.last().text.endsWith(QStringLiteral("\rclsSystem_FileReadRowNum")));
    EXPECT_FALSE(prompts.waitCursor());
}

TEST(ImportFile, ColumnsAreRelevantByExactHeading)
{
    EXPECT_TRUE(ImportIsColumnRelevant(QStringLiteral("Phone"), kDefined));
    // Matching is exact and case-sensitive: "phone" differs from "Phone", and "Fax" is not listed.
    EXPECT_FALSE(ImportIsColumnRelevant(QStringLiteral("phone"), kDefined));
    EXPECT_FALSE(ImportIsColumnRelevant(QStringLiteral("Fax"), kDefined));
}

// Rows are numbered as a spreadsheet numbers them, the headings being row 1,
// as the import's messages name them.
TEST(ImportFile, PreviewShowsRelevantColumnsWithTheirRowNumbers)
{
    bmtest::TempFolder temp;
    ScriptedPrompts prompts;
    // Expected rows: row 2 keeps the comma of its quoted city and loses the spaces around the
    // phone. Rows 3 and 4 (empty, and spaces only) are not shown. Row 5 has more fields than
    // headings and shows empty cells. Row 6 undoes the doubled quotes and leaves City empty. The
    // lone 0xFE byte joins the Dora line as row 7 and reads as the Windows-1252 letter þ. The 6
    // passed in counts the lines after the headings.
    const QString path = writeFile(temp, QStringLiteral("in.csv"),
                                   "Name,Phone,Fax,City\r\n"
                                   "Anna, 555-1234 ,x,\"Berlin, Mitte\"\r\n"
                                   "\r\n"
                                   "   \r\n"
                                   "Bo,1,2,3,4\r\n"
                                   "\"Carl \"\"C\"\"\",777\r\n"
                                   "\xfe"
                                   "Dora,\xfe,,\xfe\r\n");
    QTableView grid;
    const QStringList headings = headingsOf(QStringLiteral("Name,Phone,Fax,City"));
    EXPECT_TRUE(ImportLoadPreviewGrid(&grid, path, kDefined, headings, 6));
    EXPECT_EQ(gridText(grid),
              (QStringList{QStringLiteral("Row|Name|Phone|City"), QStringLiteral("2|Anna|555-1234|Berlin, Mitte"),
                           QStringLiteral("5|||"), QStringLiteral("6|Carl \"C\"|777|"),
                           QStringLiteral("7|\u00feDora|\u00fe|\u00fe")}));
    // Cells are aligned left and centred vertically.
    EXPECT_EQ(grid.model()->index(0, 0).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
    EXPECT_EQ(prompts.unscripted(), 0);
    EXPECT_FALSE(prompts.waitCursor());
    // Once the load returns, no frmProgress window is left among the top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<frmProgress*>(w), nullptr) << "the wait window is gone";

    const QString headingOnly = writeFile(temp, QStringLiteral("h.csv"), "Name,Phone\r\n");
    // A file holding only its heading line, loaded with a count of 0, gives the heading row and no
    // rows.
    EXPECT_TRUE(ImportLoadPreviewGrid(&grid, headingOnly, kDefined, headingsOf(QStringLiteral("Name,Phone")), 0));
    EXPECT_EQ(gridText(grid), QStringList{QStringLiteral("Row|Name|Phone")});
}

// The grid reads its rows from the file as they are shown: records whose
// quoted fields run over lines, each one row as a spreadsheet numbers them,
// each line in its own encoding (a line that
// is not UTF-8 as a whole is Windows-1252), and rows read in any order and
// again after many others show what the file holds.
TEST(ImportFile, PreviewRowsReadFromTheFileShowQuotedLineBreaksInAnyOrder)
{
    bmtest::TempFolder temp;
    ScriptedPrompts prompts;
    // Row 2 spans two lines, with CR LF and LF inside its quotes. Row 3 is blank. Row 4 mixes a
    // Windows-1252 ü with UTF-8 ö bytes, so the whole line is read as Windows-1252 and the ö shows
    // as "Ã¶". Row 5 holds a quote that stays open into the next line. The 1500 generated records
    // follow as rows 6 to 1505, and 1504 counts every record after the headings, the blank one
    // included.
    QByteArray bytes = "Name,Phone,City\r\n"
                       "\"Anna\r\nBerg\",\"555\n1\",\"Ber, \"\"lin\"\"\"\r\n"
                       "\r\n"
                       "M\xFCller,2,K\xC3\xB6ln\n"
                       "\"Open,3,end\r\n"
                       "still open\",4,x\r\n";
    for (int i = 1; i <= 1500; ++i)
        bytes += "P" + QByteArray::number(i) + "," + QByteArray::number(i) + ",C" + QByteArray::number(i) + "\r\n";
    const QString path = writeFile(temp, QStringLiteral("multi.csv"), bytes);
    QTableView grid;
    ASSERT_TRUE(ImportLoadPreviewGrid(&grid, path, kDefined, headingsOf(QStringLiteral("Name,Phone,City")), 1504));
    const QAbstractItemModel* m = grid.model();
    // 1503 grid rows: the blank record 3 is dropped, but its number is still used.
    ASSERT_EQ(m->rowCount(), 1503);
    const auto rowText = [m](int r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            cells.append(m->index(r, c).data().toString());
        return cells.join(u'|');
    };
    // Line breaks inside quotes come back as CR LF, even where the file had a bare LF ("555\n1").
    const QStringList firstRows = {QStringLiteral("2|Anna\r\nBerg|555\r\n1|Ber, \"lin\""),
                                   QStringLiteral("4|M\u00fcller|2|K\u00c3\u00b6ln"),
                                   QStringLiteral("5|Open,3,end\r\nstill open|4|x")};
    // Each pass reads the last row first, then the first rows, then everything backwards. Every
    // row must show the same text on the second pass. Index r holds P(r-2), e.g. index 3 is P1.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(rowText(1502), QStringLiteral("1505|P1500|1500|C1500"));
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(rowText(r), firstRows[r]) << "pass " << pass;
        EXPECT_EQ(rowText(3), QStringLiteral("6|P1|1|C1"));
        for (int r = 1502; r >= 3; --r)
            ASSERT_EQ(m->index(r, 1).data().toString(), QStringLiteral("P%1").arg(r - 2));
    }
    EXPECT_EQ(prompts.unscripted(), 0);
}

TEST(ImportFile, Utf8AndWindows1252FilesShowAlike)
{
    bmtest::TempFolder temp;
    ScriptedPrompts prompts;
    const QStringList headings = headingsOf(QStringLiteral("Name,City"));
    // The same data as UTF-8 with a byte order mark and LF endings, then as Windows-1252 with CR
    // LF endings; both must show Müller and Köln.
    for (const QByteArray& bytes : {QByteArray("\xEF\xBB\xBFName,City\nM\xC3\xBCller,K\xC3\xB6ln\n"),
                                    QByteArray("Name,City\r\nM\xFCller,K\xF6ln\r\n")}) {
        const QString path = writeFile(temp, QStringLiteral("enc.csv"), bytes);
        QTableView grid;
        EXPECT_TRUE(ImportLoadPreviewGrid(&grid, path, kDefined, headings, 1));
        EXPECT_EQ(gridText(grid),
                  (QStringList{QStringLiteral("Row|Name|City"), QStringLiteral("2|M\u00fcller|K\u00f6ln")}));
    }
}

TEST(ImportFile, CancelKeepsTheRowsReadSoFar)
{
    bmtest::TempFolder temp;
    ScriptedPrompts prompts;
    QByteArray bytes = "Name,Phone\r\n";
    for (int i = 1; i <= 1000; ++i)
        bytes += "P" + QByteArray::number(i) + "," + QByteArray::number(i) + "\r\n";
    const QString path = writeFile(temp, QStringLiteral("big.csv"), bytes);
    QTableView grid;
    // Cancel at the first yield after rows have arrived.
    QTimer cancel;
    // With an interval of 0, the timer fires each time the load yields to the event loop. The
    // cancel button is clicked only once the grid holds rows.
    cancel.setInterval(0);
    QObject::connect(&cancel, &QTimer::timeout, [&grid] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* wait = qobject_cast<frmProgress*>(w);
            if (wait && grid.model() && grid.model()->rowCount() > 0)
                wait->cmdCancel->click();
        }
    });
    cancel.start();
    // A cancelled load still returns true and keeps what it had read.
    EXPECT_TRUE(ImportLoadPreviewGrid(&grid, path, kDefined, headingsOf(QStringLiteral("Name,Phone")), 1000));
    cancel.stop();
    // Rows 2 to 99 were in before the first yield, at row 100.
    EXPECT_EQ(grid.model()->rowCount(), 98);
    // The last row kept, index 97, is file row 99, holding P98.
    EXPECT_EQ(grid.model()->index(97, 0).data().toString(), QStringLiteral("99"));
    EXPECT_EQ(grid.model()->index(97, 1).data().toString(), QStringLiteral("P98"));
    EXPECT_FALSE(prompts.waitCursor());
}

TEST(ImportFile, AMissingFileIsShownAndGivesFalse)
{
    bmtest::TempFolder temp;
    ScriptedPrompts prompts;
    QTableView grid;
    // A missing file gives false and one prompt naming the routine; no wait cursor is left behind.
    EXPECT_FALSE(ImportLoadPreviewGrid(&grid, temp.file(QStringLiteral("gone.csv")), kDefined,
                                       headingsOf(QStringLiteral("Name")), 1));
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_TRUE(prompts.last().text.endsWith(QStringLiteral("\rclsSystem_ImportLoadPreviewGrid")));
    EXPECT_FALSE(prompts.waitCursor());
}

} // namespace
