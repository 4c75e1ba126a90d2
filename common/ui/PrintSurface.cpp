/*
 * Implements the printing surface over QPrinter and QPainter, together with the functions that
 * keep the program's current printer choice and make surfaces for it. A QPrinterSurface converts
 * twips to printer pixels and back using the printer's resolution. beginJob opens the painter;
 * drawing and page calls act only while a job is open and no error is recorded. endJob closes the
 * painter and, for a PDF choice, moves the temporary file onto the chosen name. open() uses a test
 * factory when one is set and otherwise builds a QPrinterSurface on the current choice, which is
 * held in a function-local static.
 */
#include "common/ui/PrintSurface.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

#include <cmath>
#include <cstdio>

namespace {

// Used by device() and twips(); kTwipsPerPoint turns page sizes in points into twips.
constexpr int kTwipsPerInch = 1440;
constexpr int kTwipsPerPoint = 20;
// The code that every failure of this surface records in its RunError.
constexpr long kPrinterError = 482;

// Printing through QPrinter: twips are turned into device pixels at the
// printer's resolution; a PDF choice prints to its file.
class QPrinterSurface final : public PrintSurface {
public:
    explicit QPrinterSurface(const PrinterChoice& choice) : m_printer(QPrinter::HighResolution)
    {
        // A file name wins over a printer name; with neither, QPrinter stays on its default
        // printer.
        if (!choice.fileName.isEmpty()) {
            // The document goes to a file beside the chosen one and takes its
            // name only once it is complete, so a failed print leaves any
            // earlier file of that name as it was.
            m_target = choice.fileName;
            m_printer.setOutputFormat(QPrinter::PdfFormat);
            m_printer.setOutputFileName(choice.fileName + QStringLiteral(".printing"));
        } else if (!choice.printerName.isEmpty()) {
            m_printer.setPrinterName(choice.printerName);
        }
    }

    // Destroying the surface while a job is still open discards that job, including any partly
    // written PDF file.
    ~QPrinterSurface() override { abortJob(); }

    void beginJob(const QString& documentName, bool landscape) override
    {
        // Once a failure is recorded no new job starts, so error() keeps reporting the first
        // failure.
        if (m_error.isError())
            return;
        m_printer.setDocName(documentName);
        m_printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        if (!m_painter.begin(&m_printer))
            return fail(QStringLiteral("The printer could not start the document."));
        m_open = true;
        // A font set before the job only reached m_font, so it is handed to the painter here.
        m_painter.setFont(m_font);
    }

    Metrics metrics() const override
    {
        const QPageLayout layout = m_printer.pageLayout();
        // paintRectPoints is relative to the paper, so its left and top are the offsets; each
        // value is multiplied by 20, e.g. a paper width of 595 points gives 11900 twips.
        const QRectF paper = layout.fullRectPoints();
        const QRectF printable = layout.paintRectPoints();
        return {points(paper.width()),      points(paper.height()),   points(printable.width()),
                points(printable.height()), points(printable.left()), points(printable.top())};
    }

    QFont font() const override { return m_font; }

    void setFont(const QFont& font) override
    {
        m_font = font;
        if (m_open)
            m_painter.setFont(font);
    }

    // Measured with the printer as paint device, so widths match what drawText puts down; e.g. 300
    // pixels at 600 dpi gives 720 twips.
    int textWidth(const QString& text) const override { return twips(metricsF().horizontalAdvance(text)); }
    // The text itself is not used: the height is the font's line height.
    int textHeight(const QString&) const override { return twips(metricsF().height()); }

    void drawText(int x, int y, const QString& text) override
    {
        if (!ready())
            return;
        // A box 100 inches wide from (x, y) keeps the single line from wrapping, and TextDontClip
        // draws it whole even past the box.
        const QRectF at(device(x), device(y), device(kTwipsPerInch * 100), device(kTwipsPerInch * 100));
        m_painter.drawText(at, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, text);
    }

    int layoutDocument(QTextDocument& document, const QSize& size) override
    {
        // Measuring on the printer and giving the page size in printer pixels makes pageCount
        // count printer pages.
        document.documentLayout()->setPaintDevice(&m_printer);
        document.setPageSize(QSizeF(device(size.width()), device(size.height())));
        // An empty document still counts as one page.
        return std::max(1, document.pageCount());
    }

    void drawDocumentPage(QTextDocument& document, int page, const QRect& rect) override
    {
        if (!ready())
            return;
        const QSizeF pageSize = document.pageSize();
        m_painter.save();
        // Move to the rect's corner and clip to one page, then shift up by whole pages: page 2
        // with pages 5000 pixels high is drawn from y 10000, which lands at 0.
        m_painter.translate(device(rect.left()), device(rect.top()));
        m_painter.setClipRect(QRectF(QPointF(0, 0), pageSize));
        m_painter.translate(0, -page * pageSize.height());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(QPointF(0, page * pageSize.height()), pageSize);
        document.documentLayout()->draw(&m_painter, context);
        m_painter.restore();
    }

    void newPage() override
    {
        if (ready() && !m_printer.newPage())
            fail(QStringLiteral("The printer could not start a new page."));
    }

    void endJob() override
    {
        if (!ready())
            return;
        // Cleared before the painter ends, so the destructor does not abort a job that has already
        // ended.
        m_open = false;
        const bool ended = m_painter.end();
        if (m_target.isEmpty()) {
            if (!ended)
                fail(QStringLiteral("The printer could not finish the document."));
            return;
        }
        const QString written = m_printer.outputFileName();
        // The finished file replaces the chosen one only if the painter ended; otherwise the
        // partial file is deleted and an older file with the chosen name stays untouched.
        if (ended && std::rename(QFile::encodeName(written).constData(), QFile::encodeName(m_target).constData()) == 0)
            return;
        QFile::remove(written);
        fail(QStringLiteral("The document could not be saved as ") + m_target + u'.');
    }

    void abortJob() override
    {
        if (!m_open)
            return;
        m_open = false;
        // Aborting the printer before ending the painter discards the pages instead of printing
        // them.
        m_printer.abort();
        m_painter.end();
        if (!m_target.isEmpty())
            QFile::remove(m_printer.outputFileName());
    }

    bool jobOpen() const override { return m_open; }
    RunError error() const override { return m_error; }

private:
    bool ready() const { return m_open && !m_error.isError(); }
    void fail(const QString& description)
    {
        // Later failures do not replace the first one.
        if (!m_error.isError())
            m_error = RunError::make(kPrinterError, description);
    }
    QFontMetricsF metricsF() const { return QFontMetricsF(m_font, &m_printer); }
    // Twips times dots per inch over 1440; e.g. 720 twips at 600 dpi gives 300 pixels.
    double device(int twips) const { return double(twips) * m_printer.resolution() / kTwipsPerInch; }
    int twips(double pixels) const { return int(std::lround(pixels * kTwipsPerInch / m_printer.resolution())); }
    static int points(double value) { return int(std::lround(value * kTwipsPerPoint)); }

    mutable QPrinter m_printer;
    QPainter m_painter;
    QFont m_font;
    RunError m_error;
    QString m_target; // the PDF file chosen, when printing to a file
    bool m_open = false;
};

PrinterChoice& currentChoice()
{
    // Starts with both names empty, so a surface made from it prints to QPrinter's default
    // printer.
    static PrinterChoice choice;
    return choice;
}

PrintSurfaces::Factory& factory()
{
    static PrintSurfaces::Factory f;
    return f;
}

} // namespace

namespace PrintSurfaces {

PrinterChoice current() { return currentChoice(); }
void setCurrent(const PrinterChoice& choice) { currentChoice() = choice; }

std::unique_ptr<PrintSurface> open()
{
    // An empty std::function tests false, so without a factory the QPrinter surface is made.
    return factory() ? factory()(currentChoice()) : printerSurface(currentChoice());
}

void setFactory(Factory f) { factory() = std::move(f); }

std::unique_ptr<PrintSurface> printerSurface(const PrinterChoice& choice)
{
    return std::make_unique<QPrinterSurface>(choice);
}

} // namespace PrintSurfaces
