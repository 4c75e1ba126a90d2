/*
 * Tests how the program saves, prints and previews the text of a text box. Saved files are read
 * back with outside tools through readback, and printing goes to a RecordingSurface, either handed
 * in directly or given out by a RecordingPrinter while it lives. ScriptedPrompts records each
 * message and dialog the program shows and answers them in the order scripted. Each fixture test
 * starts with a box holding kSample, an empty temporary folder and a fresh script.
 */
#include "ReadBack.h"
#include "RecordingSurface.h"
#include "ScriptedPrompts.h"
#include "common/ui/clsSystemUI.h"
#include "common/ui/frmRichEdit.h"

#include "TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

using Kind = PrintStep::Kind;

// Mixes braces and backslashes, which rich text must escape, with a CR LF and two characters
// outside ASCII, so one sample exercises every escape the writers need.
const QString kSample = QStringLiteral("Caf\u00e9 {open} C:\\Data\\\r\nSecond line \u20ac5");

// The marker stands in for a file that could not be opened, so byte checks fail instead of
// matching on an empty array.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Lines numbered from 1 and joined by single line feeds with no trailing one, so the first and
// last lines can be found on the first and last pages.
QString manyLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines.append(QStringLiteral("Line %1 of the text").arg(i));
    return lines.join(u'\n');
}

class RichText : public ::testing::Test {
protected:
    RichText() { box.setPlainText(kSample); }
    QTextEdit box;
    bmtest::TempFolder temp;
    ScriptedPrompts prompts;
};

TEST_F(RichText, RichTextAndOpenDocumentFilesReadBackWithOtherTools)
{
    const QString rtf = temp.file(QStringLiteral("note.rtf"));
    SysUI().SaveRTB(&box, rtf);
    const QString fromRtf = readback::unrtfText(rtf);
    EXPECT_TRUE(fromRtf.contains(QStringLiteral("Caf\u00e9 {open} C:\\Data\\"))) << fromRtf.toStdString();
    EXPECT_TRUE(fromRtf.contains(QStringLiteral("Second line"))) << fromRtf.toStdString();
    EXPECT_TRUE(fileBytes(rtf).contains("\\'80")); // the euro sign's Windows-1252 byte
    QTextEdit greek;
    greek.setPlainText(QStringLiteral("\u03a9"));
    const QString omega = temp.file(QStringLiteral("omega.rtf"));
    SysUI().SaveRTB(&greek, omega);
    // Omega has no Windows-1252 byte, so it is expected as a Unicode escape: 937 is 0x3A9 in
    // decimal, followed by "?" as the fallback character.
    EXPECT_TRUE(fileBytes(omega).contains("\\u937?"));
    EXPECT_TRUE(prompts.shown().isEmpty());

    const QString odt = temp.file(QStringLiteral("note.odt"));
    SysUI().SaveRTB(&box, odt);
    const QString fromOdt = readback::odtText(odt);
    EXPECT_TRUE(fromOdt.contains(QStringLiteral("Caf\u00e9 {open} C:\\Data\\"))) << fromOdt.toStdString();
    EXPECT_TRUE(fromOdt.contains(QStringLiteral("Second line \u20ac5"))) << fromOdt.toStdString();
    // Only the OpenDocument save is expected to confirm itself with a message; the two rich-text
    // saves above showed none.
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().text, odt + QStringLiteral(" has been saved as OpenDocument Text document."));
    EXPECT_EQ(prompts.last().style, MsgStyle::Information);
}

TEST_F(RichText, OtherEndingsArePlainTextAndDocGivesTheRichTextFile)
{
    for (const char* name : {"note.txt", "note.dat", "notes"}) {
        const QString path = temp.file(QString::fromLatin1(name));
        SysUI().SaveRTB(&box, path);
        // The literal is split because "\x805" would be read as one hex escape; é is expected as
        // byte 0xE9 and the euro as 0x80, with the CR LF kept as it was.
        EXPECT_EQ(fileBytes(path),
                  QByteArray("Caf\xe9 {open} C:\\Data\\\r\nSecond line \x80"
                             "5"))
            << name;
    }
    EXPECT_TRUE(prompts.shown().isEmpty());
    for (const char* name : {"a.doc", "b.DOC", "c.Doc"}) {
        prompts.clear();
        const QString path = temp.file(QString::fromLatin1(name));
        SysUI().SaveRTB(&box, path);
        // Dropping the last three characters keeps the dot, so "b.DOC" becomes "b.RTF"; the
        // uppercase ending is what the save is expected to write.
        const QString rtf = path.left(path.size() - 3) + QStringLiteral("RTF");
        EXPECT_TRUE(readback::unrtfText(rtf).contains(QStringLiteral("Second line"))) << name;
        EXPECT_FALSE(QFile::exists(path)) << name;
        ASSERT_EQ(prompts.shown().size(), 1) << name;
        EXPECT_EQ(prompts.last().text, QStringLiteral("MS Word must be installed to use this option!"));
        EXPECT_EQ(prompts.last().style, MsgStyle::Information);
    }
}

TEST_F(RichText, AFileThatCannotBeWrittenIsShownAndLeftAlone)
{
    // A folder named like a rich-text file and a path inside a folder that does not exist are the
    // two writes expected to fail.
    const QString folder = temp.file(QStringLiteral("taken.rtf"));
    ASSERT_TRUE(QDir().mkdir(folder));
    SysUI().SaveRTB(&box, folder);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    SysUI().SaveRTB(&box, temp.file(QStringLiteral("missing/note.txt")));
    ASSERT_EQ(prompts.shown().size(), 2);
    for (const ShownPrompt& p : prompts.shown()) {
        EXPECT_EQ(p.title, QStringLiteral("Error"));
        EXPECT_TRUE(p.text.endsWith(QStringLiteral("\rSaveRTB"))) << p.text.toStdString();
    }
    // Listing files only leaves out the taken.rtf folder, so zero means neither failed save left a
    // file behind.
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files).size(), 0);
}

TEST_F(RichText, SaveAsProposesTheNextUntitledNameAndOffersOpenDocument)
{
    // The first dialog is cancelled and the second answered with a path, so the test shows that
    // even a cancelled dialog uses up a number.
    prompts.cancel().text(temp.file(QStringLiteral("x.rtf")));
    SysUI().SaveRTB_GetFileName(&box);
    SysUI().SaveRTB_GetFileName(&box);
    ASSERT_EQ(prompts.shown().size(), 2);
    const FileDialogRequest first = prompts.shown().at(0).file;
    EXPECT_EQ(first.title, QStringLiteral("Save As"));
    EXPECT_EQ(first.filter,
              QStringLiteral("OpenDocument Text (*.odt)|*.odt|Rich Text Format (*.rtf)|*.rtf|"
                             "Text Document (*.txt)|*.txt|All Files (*.*)|*.*"));
    EXPECT_EQ(first.defaultExt, QStringLiteral("rtf"));
    // The counter runs for the whole program, so other tests in this run
    // may have used the first numbers.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^Untitled (\\d+)$")).match(first.fileName);
    ASSERT_TRUE(m.hasMatch()) << first.fileName.toStdString();
    const int n = m.captured(1).toInt();
    EXPECT_GE(n, 1);
    EXPECT_EQ(prompts.shown().at(1).file.fileName, QStringLiteral("Untitled %1").arg(n + 1));
    EXPECT_TRUE(QFile::exists(temp.file(QStringLiteral("x.rtf"))));
}

TEST_F(RichText, EachPageIsNumberedAndTitledOnTheRecordingSurface)
{
    for (const auto& [text, minPages] : {std::pair{QString(), 1}, {manyLines(200), 3}}) {
        box.setPlainText(text);
        QList<PrintStep> log;
        RecordingSurface surface(&log);
        SysUI().RTBPrint(surface, &box, 1000, 1000, 1000, 1000, QStringLiteral("Issue 1004"));
        QStringList numbers;
        QList<int> drawn;
        int titles = 0;
        for (const PrintStep& s : log) {
            // 15120 is the printable height in the surface's metrics, so page numbers are expected
            // 250 twips above the bottom of the printable area and titles 250 below its top.
            if (s.kind == Kind::Text && s.y == 15120 - 250)
                numbers.append(s.text);
            if (s.kind == Kind::Text && s.y == 250 && s.text == QStringLiteral("Issue 1004"))
                ++titles;
            if (s.kind == Kind::DocumentPage) {
                drawn.append(s.page);
                // A margin of 1000 twips less the surface's 360 unprintable twips gives 640 as the
                // origin of the text on each page.
                EXPECT_EQ(s.x, 640);
                EXPECT_EQ(s.y, 640);
            }
        }
        const int pages = int(drawn.size());
        EXPECT_GE(pages, minPages);
        if (text.isEmpty()) {
            // An empty box still lays out one page, since the surface reports at least one.
            EXPECT_EQ(pages, 1);
        }
        for (int i = 0; i < pages; ++i) {
            EXPECT_EQ(drawn.value(i), i);
            // Numbers are expected with a leading space, " 1" for page index 0.
            EXPECT_EQ(numbers.value(i), QStringLiteral(" %1").arg(i + 1));
        }
        EXPECT_EQ(titles, pages);
        EXPECT_EQ(log.last().kind, Kind::End);
    }
}

TEST_F(RichText, AnErrorAbortsThePrintAndIsShown)
{
    RecordingPrinter printer;
    // Each surface made by the printer fails at its second text. The choice's third value of 2
    // yields two jobs, and each must be aborted, never ended.
    printer.failAt = 2;
    prompts.printer({QString(), QString(), 2});
    SysUI().RTBPrint_GetPrinter(&box, QStringLiteral("Note"));
    EXPECT_EQ(printer.count(Kind::Begin), 2);
    EXPECT_EQ(printer.count(Kind::Abort), 2);
    EXPECT_EQ(printer.count(Kind::End), 0);
    ASSERT_EQ(prompts.shown().size(), 3);
    EXPECT_TRUE(prompts.last().text.endsWith(QStringLiteral("\rRTBPrint")));
    // The wait cursor must be gone once the error has been shown.
    EXPECT_FALSE(prompts.waitCursor());
}

TEST_F(RichText, PrintedToPdfEveryPageShowsTitleAndNumber)
{
    for (const auto& [text, name] : {std::pair{manyLines(150), "long.pdf"}, {QString(), "empty.pdf"}}) {
        const QString pdf = temp.file(QString::fromLatin1(name));
        box.setPlainText(text);
        // A fixed-width font makes the 150 lines need at least two pages.
        box.document()->setDefaultFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
        prompts.printer({QString(), pdf, 1});
        SysUI().RTBPrint_GetPrinter(&box, QStringLiteral("Customer 1004"));
        const QStringList pages = readback::pdfPages(pdf);
        if (text.isEmpty()) {
            ASSERT_EQ(pages.size(), 1);
        } else {
            ASSERT_GE(pages.size(), 2);
            EXPECT_TRUE(pages.first().contains(QStringLiteral("Line 1 of the text")));
            EXPECT_TRUE(pages.last().contains(QStringLiteral("Line 150 of the text")));
        }
        for (int i = 0; i < pages.size(); ++i) {
            EXPECT_TRUE(pages[i].contains(QStringLiteral("Customer 1004"))) << name << i;
            // hasLine trims blanks, so a page number written as " 1" still counts as a line
            // holding only "1".
            EXPECT_TRUE(readback::hasLine(pages[i], QString::number(i + 1))) << name << " page " << i + 1;
        }
    }
}

TEST(RichEdit, PreviewsOpenSideBySideAndCopyPrintAndClose)
{
    ScriptedPrompts prompts;
    RecordingPrinter printer;
    QPointer<frmRichEdit> first = new frmRichEdit;
    QPointer<frmRichEdit> second = new frmRichEdit;
    first->Init(QStringLiteral("Customer: Anna Berg"), QStringLiteral("Anna Berg\nMain St 1"));
    second->Init(QStringLiteral("Issue 1004"), QStringLiteral("Printer jams"));
    first->show();
    second->show();
    EXPECT_TRUE(first->isVisible() && second->isVisible());
    EXPECT_FALSE(first->isModal());
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Customer: Anna Berg"));
    EXPECT_EQ(first->RTB->toPlainText(), QStringLiteral("Anna Berg\nMain St 1"));
    // The preview asks for Courier New at 10 points, and where that face is
    // not installed for the desktop's fixed-width font; which face the font
    // system then matches is the machine's choice, not the program's.
    const QFont font = first->RTB->document()->defaultFont();
    EXPECT_EQ(font.pointSize(), 10);
    const QFont courier(QStringLiteral("Courier New"));
    // The same fallback as the preview is worked out here, so the check does not depend on which
    // fonts the machine has installed.
    const QFont asked = QFontInfo(courier).family() == courier.family()
        ? courier
        : QFontDatabase::systemFont(QFontDatabase::FixedFont);
    EXPECT_EQ(font.family(), asked.family());
    EXPECT_EQ(font.styleHint(), asked.styleHint());

    QTest::mouseClick(first->cmdCopyToClipboard, Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Anna Berg\nMain St 1"));
    prompts.accept();
    QTest::mouseClick(first->cmdPrint, Qt::LeftButton);
    ASSERT_FALSE(printer.log.isEmpty());
    // The first logged step is Begin, whose text is the job's name, expected to be the preview's
    // title.
    EXPECT_EQ(printer.log.first().text, QStringLiteral("Customer: Anna Berg"));

    QTest::mouseClick(first->CancelButton, Qt::LeftButton);
    // Closing the window schedules its deletion; delivering the deferred deletes runs it now, so
    // the QPointer is null if the window was destroyed.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second->isVisible());
    delete second;
}

} // namespace
