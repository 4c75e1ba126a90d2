/*
 * Shows the program's prompts as Qt widgets, each owned by the main window or, without one, by the
 * active window, and hands mail over to xdg-open or xdg-email. A message box style is split into
 * its icon, its buttons and its default button, and the button pressed is mapped back to an
 * answer. File filters written as pairs separated by "|" are rebuilt as Qt name filters. A mail
 * hand-off checks addresses and argument sizes first and reports how it ended through its done
 * callback rather than a return value. The wait cursor is tracked so that each override set is
 * restored exactly once.
 */
#include "common/ui/WidgetPrompts.h"

#include "common/ProgramLog.h"
#include "common/RunError.h"
#include "common/ShellRunner.h"
#include "common/ui/FolderDialog.h"
#include "common/ui/HelpContext.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmMessage.h"
#include "common/ui/frmPrinterSelectionDlg.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QUrl>

namespace {

// An icon kind not listed here gives a box without an icon.
QMessageBox::Icon boxIcon(int style)
{
    switch (MsgStyle::icon(style)) {
    case MsgStyle::Critical: return QMessageBox::Critical;
    case MsgStyle::Question: return QMessageBox::Question;
    case MsgStyle::Exclamation: return QMessageBox::Warning;
    case MsgStyle::Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// A button kind not listed here gives a single Ok button.
QList<QMessageBox::StandardButton> boxButtons(int style)
{
    using B = QMessageBox;
    switch (MsgStyle::buttons(style)) {
    case MsgStyle::OkCancel: return {B::Ok, B::Cancel};
    case MsgStyle::AbortRetryIgnore: return {B::Abort, B::Retry, B::Ignore};
    case MsgStyle::YesNoCancel: return {B::Yes, B::No, B::Cancel};
    case MsgStyle::YesNo: return {B::Yes, B::No};
    case MsgStyle::RetryCancel: return {B::Retry, B::Cancel};
    default: return {B::Ok};
    }
}

// Any other result of exec falls back to the answer the style gives for Escape.
MsgAnswer answerOf(int button, int style)
{
    switch (button) {
    case QMessageBox::Ok: return MsgAnswer::Ok;
    case QMessageBox::Cancel: return MsgAnswer::Cancel;
    case QMessageBox::Abort: return MsgAnswer::Abort;
    case QMessageBox::Retry: return MsgAnswer::Retry;
    case QMessageBox::Ignore: return MsgAnswer::Ignore;
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    default: return msgEscapeAnswer(style);
    }
}

// Texts put their parts on lines of their own with a carriage return alone.
QString displayText(QString text)
{
    // CR LF is replaced first so it becomes one break rather than two; e.g. "a\r\nb\rc" gives
    // "a\nb\nc".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString qtPatterns(QString patterns)
{
    // Semicolons and spaces both separate patterns and empty pieces are dropped; "*.*" becomes "*"
    // so that names without a dot match too, e.g. "*.txt;*.*" gives "*.txt *".
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    QStringList list = patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString& p : list) {
        if (p == QStringLiteral("*.*"))
            p = QStringLiteral("*");
    }
    return list.join(QLatin1Char(' '));
}

QString encoded(const QString& text, const QByteArray& keep = {})
{
    // Every character except unreserved ones and those in `keep` is percent-encoded, so the result
    // is ASCII and fromLatin1 reads it unchanged.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, keep));
}

// The body with each of its line breaks (CR LF, LF or CR alone) made
// `lineBreak`.
QString withLineBreaks(const QString& text, QStringView lineBreak)
{
    QString lines;
    lines.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines += lineBreak;
            // The LF of a CR LF pair is skipped so the pair yields one break; e.g. "a\r\nb" with
            // "\n" gives "a\nb".
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else {
            lines += c;
        }
    }
    return lines;
}

// The longest single argument the system hands to a program.
constexpr qsizetype kMaxArgumentBytes = 128 * 1024 - 1;

// xdg-email refuses an empty subject or body and a bare argument without
// "@": empty parts are left out for the user to fill in the mail program,
// and an address without "@" goes as the value of --to, so that a mistyped
// one reaches the mail program where it can be put right. The arguments go
// over in UTF-8 whatever the locale says, and --utf8 tells xdg-email so:
// without it a C locale cuts the text at its first accented letter.
// xdg-email ends each line of the body with CR LF itself, so the body goes
// with LF alone: a CR of the text would stay and end each line twice.
QStringList xdgEmailArguments(const MailMessage& message)
{
    QStringList arguments{QStringLiteral("--utf8")};
    if (!message.subject.isEmpty())
        arguments += {QStringLiteral("--subject"), message.subject};
    if (!message.body.isEmpty())
        arguments += {QStringLiteral("--body"), withLineBreaks(message.body, u"\n")};
    for (const QString& address : message.to) {
        // Blank addresses are skipped rather than handed over as empty arguments.
        if (address.trimmed().isEmpty())
            continue;
        if (address.contains(QLatin1Char('@')))
            arguments += address;
        else
            arguments += {QStringLiteral("--to"), address};
    }
    return arguments;
}

// Starts the helper; `done` learns how it ended once it has.
void runHelper(const QString& program, const QStringList& arguments, PromptService::MailDone done)
{
    // The callback keeps its own copy of the program name for the messages; a negative code means
    // the program never ran.
    ShellRunner::start(program, arguments, [program, done = std::move(done)](int code) {
        if (code == 0)
            done(RunError());
        else if (code < 0)
            done(
                RunError::make(53, program + QStringLiteral(" could not be started: it is missing or cannot be run.")));
        else
            done(RunError::make(5, program + QStringLiteral(" ended with exit code %1.").arg(code)));
    });
}

// A Help button that opens the box's help topic and leaves the question
// open: the box's own handling of the button (which would end the box) is
// cut off.
void addHelpButton(QMessageBox& box)
{
    QPushButton* help = box.addButton(QMessageBox::Help);
    QObject::disconnect(help, &QAbstractButton::clicked, nullptr, nullptr);
    // The box is the connection's context, so the connection ends when the box is destroyed.
    QObject::connect(help, &QAbstractButton::clicked, &box, [&box] { HelpContext::showFor(&box); });
}

} // namespace

// A mailto: body ends each line with CR LF (%0D%0A), whichever break the
// text had.
QUrl WidgetPrompts::mailtoUrl(const MailMessage& message)
{
    QStringList to;
    for (const QString& address : message.to)
        to.append(encoded(address, QByteArrayLiteral("@")));
    const QString text = QStringLiteral("mailto:") + to.join(QLatin1Char(',')) + QStringLiteral("?subject=")
        + encoded(message.subject) + QStringLiteral("&body=") + encoded(withLineBreaks(message.body, u"\r\n"));
    // The text is already fully encoded, so StrictMode takes it as it stands.
    return QUrl::fromEncoded(text.toLatin1(), QUrl::StrictMode);
}

// Leaves no wait cursor behind if one is still set.
WidgetPrompts::~WidgetPrompts() { setWaitCursor(false); }

QWidget* WidgetPrompts::owner()
{
    // The main window comes first, so prompts sit over it even when another window is active;
    // without either, the prompt has no owner.
    if (QWidget* main = WindowRegistry::current().mainForm())
        return main;
    return QApplication::activeWindow();
}

MsgAnswer WidgetPrompts::messageBox(const MsgBoxRequest& request)
{
    QMessageBox box(boxIcon(request.style), request.title, displayText(request.text), QMessageBox::NoButton, owner());
    const QList<QMessageBox::StandardButton> buttons = boxButtons(request.style);
    // Buttons are added in the style's order, so request.buttons renames them by position; e.g.
    // YesNo with the captions "Save" and "Discard" shows "Save" on Yes.
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        QPushButton* button = box.addButton(buttons.at(i));
        if (i < request.buttons.size())
            button->setText(request.buttons.at(i));
    }
    const int defaultIndex = MsgStyle::defaultButton(request.style);
    // An index outside the list falls back to the first button; e.g. index 2 with OkCancel makes
    // Ok the default.
    box.setDefaultButton(buttons.value(defaultIndex, buttons.first()));
    HelpContext::set(&box, request.helpContext);
    if (request.helpContext > 0)
        addHelpButton(box);
    // simplified() folds the text onto one log line.
    qCInfo(programLog).noquote() << "message box:" << request.text.simplified();
    return answerOf(box.exec(), request.style);
}

void WidgetPrompts::messageWindow(const QString& text, int icon, int helpContext)
{
    frmMessage window(owner());
    window.Init(text, icon, helpContext);
    qCInfo(programLog).noquote() << "message window:" << text.simplified();
    window.exec();
}

std::optional<QString> WidgetPrompts::inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                                               int helpContext)
{
    QInputDialog dialog(owner());
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    HelpContext::set(&dialog, helpContext);
    // Cancelling gives no value, which differs from an accepted empty text.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

QStringList WidgetPrompts::nameFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts go in pairs of description and patterns, and an unpaired last part is dropped; e.g.
    // "Text (*.txt)|*.txt;*.log" gives "Text (*.txt *.log)", the description's own parenthesised
    // list being replaced.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts.at(i).trimmed();
        const qsizetype paren = description.lastIndexOf(QLatin1Char('('));
        if (paren > 0 && description.endsWith(QLatin1Char(')')))
            description = description.left(paren).trimmed();
        filters.append(description + QStringLiteral(" (") + qtPatterns(parts.at(i + 1)) + QLatin1Char(')'));
    }
    return filters;
}

std::optional<QString> WidgetPrompts::fileDialog(const FileDialogRequest& request)
{
    QFileDialog dialog(owner());
    if (!request.title.isEmpty())
        dialog.setWindowTitle(request.title);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Only an open dialog with FileMustExist requires an existing file.
    dialog.setFileMode(!request.save && (request.flags & FileDlgFlag::FileMustExist) ? QFileDialog::ExistingFile
                                                                                     : QFileDialog::AnyFile);
    if (request.save && !(request.flags & FileDlgFlag::OverwritePrompt))
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = nameFilters(request.filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!request.defaultExt.isEmpty())
        dialog.setDefaultSuffix(request.defaultExt);
    if (!request.fileName.isEmpty()) {
        const QFileInfo proposed(request.fileName);
        // A bare file name has the path ".", which leaves the dialog's folder unchanged.
        if (proposed.path() != QStringLiteral("."))
            dialog.setDirectory(proposed.path());
        dialog.selectFile(proposed.fileName());
    }
    // Only the first chosen file is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

QString WidgetPrompts::folderDialog(const QString& title, const QString& startFolder, bool includeFiles, FolderUse use)
{
    FolderDialog dialog(title, startFolder, includeFiles, use, owner());
    dialog.exec();
    return dialog.chosenFolder();
}

bool WidgetPrompts::printerDialog(QPrinter* printer, const QString& title)
{
    QPrintDialog dialog(printer, owner());
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    return dialog.exec() == QDialog::Accepted;
}

std::optional<PrinterChoice> WidgetPrompts::printerSelection(const QString& current)
{
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    // With no current printer, the system's default printer is preselected.
    const QString selected = current.isEmpty() ? QPrinterInfo::defaultPrinterName() : current;
    frmPrinterSelectionDlg dialog(printers, selected, owner());
    if (dialog.exec() != QDialog::Accepted || !dialog.m_bOK)
        return std::nullopt;
    // A file entry prints to that file with one copy; otherwise the printer at the chosen index is
    // used with the chosen number of copies.
    if (dialog.isFileEntry(dialog.m_nPrinterIndex))
        return PrinterChoice{QString(), dialog.m_sFileName, 1};
    return PrinterChoice{printers.at(dialog.m_nPrinterIndex), QString(), dialog.m_nCopies};
}

bool WidgetPrompts::execDialog(QObject* dialog)
{
    auto* d = qobject_cast<QDialog*>(dialog);
    // Anything that is not a QDialog is not run and counts as not accepted.
    if (!d)
        return false;
    if (!d->parentWidget())
        d->setParent(owner(), d->windowFlags() | Qt::Dialog);
    return d->exec() == QDialog::Accepted;
}

void WidgetPrompts::mailHandOff(const MailMessage& message, bool asUrl, MailDone done)
{
    if (asUrl) {
        const QString link = QString::fromLatin1(mailtoUrl(message).toEncoded());
        // The encoded link is ASCII, so its length in characters is its length in bytes.
        if (link.size() > kMaxArgumentBytes) {
            done(RunError::make(5,
                                QStringLiteral("The mailto: link is %1 characters long; at most %2 can be handed over.")
                                    .arg(link.size())
                                    .arg(kMaxArgumentBytes)));
            return;
        }
        // The whole link goes to xdg-open as a single argument.
        runHelper(QStringLiteral("xdg-open"), {link}, std::move(done));
        return;
    }
    // The addresses follow the mail program's options: one that begins with
    // "-" would be read as an option, and is no e-mail address.
    for (const QString& address : message.to) {
        if (address.trimmed().startsWith(QLatin1Char('-'))) {
            done(RunError::make(5, QStringLiteral("'%1' is not a valid e-mail address.").arg(address.trimmed())));
            return;
        }
    }
    const QStringList arguments = xdgEmailArguments(message);
    for (const QString& argument : std::as_const(arguments)) {
        // Counted in UTF-8 bytes, which is how xdg-email receives the arguments.
        const qsizetype bytes = argument.toUtf8().size();
        if (bytes > kMaxArgumentBytes) {
            done(RunError::make(5,
                                QStringLiteral("A part of the message is %1 bytes long; at most %2 can be handed "
                                               "to xdg-email.")
                                    .arg(bytes)
                                    .arg(kMaxArgumentBytes)));
            return;
        }
    }
    runHelper(QStringLiteral("xdg-email"), arguments, std::move(done));
}

void WidgetPrompts::setWaitCursor(bool on)
{
    // Setting the same state twice does nothing, so every override cursor set is matched by
    // exactly one restore.
    if (on == m_waitCursor)
        return;
    m_waitCursor = on;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}
