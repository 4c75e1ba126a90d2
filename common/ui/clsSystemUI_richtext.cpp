/*
 * Prints and saves the contents of a QTextEdit. Printing clones the document, lays it out for the
 * surface's printable area, and draws each page with its number and title. Saving picks a format
 * from the file name's last three letters. RTF is built from the plain text and the default font.
 * ODT is written by QTextDocumentWriter. DOC becomes an RTF file beside it, and anything else is
 * written as Windows-1252 text with CRLF line ends. Every file goes through QSaveFile, and a
 * failure is reported by whether its folder exists.
 */
#include "common/ui/clsSystemUI.h"

#include "common/Product.h"
#include "common/PromptService.h"
#include "common/RtfWriter.h"
#include "common/WaitCursor.h"
#include "common/Win1252.h"
#include "common/clsSystem.h"
#include "common/ui/PrintLayout.h"
#include "common/ui/PrintSurface.h"
#include "common/ui/YieldPacer.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextEdit>

#include <cmath>
#include <memory>
#include <optional>

namespace {

constexpr int kRichTextMargin = 1000;

// The whole file or nothing: written beside it and renamed into place.
bool writeFile(const QString& fileName, const QByteArray& bytes)
{
    QSaveFile file(fileName);
    // The checks stop at the first failure; a QSaveFile that is never committed throws its
    // temporary file away.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

QByteArray richText(const QTextEdit* rtb)
{
    const QFont font = rtb->document()->defaultFont();
    // Only the plain text and the default font reach the RTF, so the formatting inside the box is
    // not kept. The size is rounded and at least 1; a font set in pixels reports -1 points, which
    // becomes 1.
    return rtfDocument(rtb->toPlainText(), font.family(), std::max(1, int(std::nearbyint(font.pointSizeF()))));
}

QByteArray plainText(const QTextEdit* rtb)
{
    QString text = rtb->toPlainText();
    // Line feeds become CRLF before the text is encoded.
    text.replace(u'\n', Sys().CRLF());
    const std::string bytes = toWin1252(text);
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

std::optional<QByteArray> openDocumentText(const QTextEdit* rtb)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QTextDocumentWriter writer(&buffer, "odf");
    // A failed write gives an empty optional, which saveOrShow reports as an error.
    if (!writer.write(rtb->document()))
        return std::nullopt;
    return buffer.data();
}

QString withEnding(const QString& fileName, const QString& ending)
{
    // Replaces the last three characters. For example, "report.doc" becomes "report.RTF".
    return fileName.left(fileName.size() - 3) + ending;
}

bool saveOrShow(const QString& fileName, const std::optional<QByteArray>& bytes)
{
    // A failed ODT build and a failed write are reported alike; the error is chosen by whether the
    // file's folder exists.
    if (bytes && writeFile(fileName, *bytes))
        return true;
    const QFileInfo info(fileName);
    Sys().ShowError(QStringLiteral("SaveRTB"),
                    info.absoluteDir().exists() ? RunError::pathFileAccess() : RunError::pathNotFound());
    return false;
}

} // namespace

void clsSystemUI::RTBPrint_GetPrinter(QTextEdit* rtb, const QString& title) const
{
    // The printer choice, the events served after it and a failed copy's
    // message may close the box's window: then nothing more is printed.
    const QPointer<QTextEdit> box(rtb);
    int copies = 0;
    if (!SetPrinter(copies))
        return;
    YieldPacer::serveEvents();
    // At least one copy is printed even when zero are asked for.
    for (int i = 0; i < std::max(1, copies) && box; ++i)
        RTBPrint(box, kRichTextMargin, kRichTextMargin, kRichTextMargin, kRichTextMargin, title);
}

void clsSystemUI::RTBPrint(QTextEdit* rtb, int left, int top, int right, int bottom, const QString& title) const
{
    const std::unique_ptr<PrintSurface> surface = PrintSurfaces::open();
    RTBPrint(*surface, rtb, left, top, right, bottom, title);
}

void clsSystemUI::RTBPrint(PrintSurface& surface, QTextEdit* rtb, int left, int top, int right, int bottom,
                           const QString& title) const
{
    WaitCursor busy;
    const QFont saved = surface.font();
    surface.beginJob(title, false);
    if (!surface.error().isError()) {
        const PrintLayout::Area a = PrintLayout::area(surface, left, top, right, bottom);
        const QRect rect(a.left, a.top, a.width(), a.bottom - a.top);
        // A copy is laid out for the printer; the box keeps its own layout.
        const std::unique_ptr<QTextDocument> document(rtb->document()->clone());
        // The page count comes from laying out the copy in the printable rectangle.
        const int pages = surface.layoutDocument(*document, rect.size());
        for (int page = 0; page < pages && !surface.error().isError(); ++page) {
            // Every page but the first starts a new page on the surface.
            if (page > 0)
                surface.newPage();
            PrintLayout::pageNumber(surface, page + 1, bottom);
            PrintLayout::title(surface, title, top);
            surface.drawDocumentPage(*document, page, rect);
        }
    }
    PrintLayout::finish(surface, saved, QStringLiteral("RTBPrint"), busy);
}

void clsSystemUI::SaveRTB_GetFileName(QTextEdit* rtb) const
{
    const QPointer<QTextEdit> box(rtb);
    // The suggested name is "Untitled" followed by the next document number, and rtf is the
    // default ending.
    const QString name = Sys().GetSaveFileName(
        QStringLiteral("Save As"),
        QStringLiteral("OpenDocument Text (*.odt)|*.odt|Rich Text Format (*.rtf)|*.rtf|Text Document (*.txt)|*.txt"
                       "|All Files (*.*)|*.*"),
        QStringLiteral("rtf"), QStringLiteral("Untitled ") + QString::number(Sys().NextDocNum()));
    // An empty name means the dialog was cancelled; the box is checked again because the dialog
    // can close its window.
    if (!name.isEmpty() && box)
        SaveRTB(box, name);
}

void clsSystemUI::SaveRTB(QTextEdit* rtb, const QString& fileName) const
{
    if (fileName.isEmpty())
        return;
    // Only the last three characters count, in any case. For example, ".Rtf" matches RTF, while
    // "x.html" gives "TML" and is saved as plain text.
    const QString ending = fileName.right(3).toUpper();
    if (ending == QLatin1String("RTF")) {
        // Unlike ODT and DOC, a successful RTF or text save shows no message.
        saveOrShow(fileName, richText(rtb));
    } else if (ending == QLatin1String("ODT")) {
        if (saveOrShow(fileName, openDocumentText(rtb)))
            MsgBox(fileName + QStringLiteral(" has been saved as OpenDocument Text document."), MsgStyle::Information);
    } else if (ending == QLatin1String("DOC")) {
        // No word processor to convert with: the rich text file stays, and
        // the user is told what the document needs.
        if (saveOrShow(withEnding(fileName, QStringLiteral("RTF")), richText(rtb)))
            MsgBox(QStringLiteral("MS Word must be installed to use this option!"), MsgStyle::Information);
    } else {
        saveOrShow(fileName, plainText(rtb));
    }
}
