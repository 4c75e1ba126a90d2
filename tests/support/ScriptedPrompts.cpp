/*
 * Implements the scripted prompt service. Each prompt method records a ShownPrompt and then takes
 * the next script entry through next(). next() first runs and discards the meanwhile actions at
 * the front, and it counts a miss when the script is empty. Each method maps the entry onto its
 * own answer type and treats an entry of the wrong type as a cancel. The constructor installs the
 * object as the current service and the destructor reinstalls the one it replaced, so instances
 * must be destroyed in reverse order of creation.
 */
#include "ScriptedPrompts.h"

#include "common/RunError.h"

#include <QMetaObject>
#include <QObject>
#include <QVariant>

namespace {

// The answer accept() gives a message box: its first button's answer, e.g. Yes for YesNoCancel.
MsgAnswer firstButton(int style)
{
    switch (MsgStyle::buttons(style)) {
    case MsgStyle::AbortRetryIgnore: return MsgAnswer::Abort;
    case MsgStyle::YesNoCancel:
    case MsgStyle::YesNo: return MsgAnswer::Yes;
    case MsgStyle::RetryCancel: return MsgAnswer::Retry;
    default: return MsgAnswer::Ok;
    }
}

} // namespace

ScriptedPrompts::ScriptedPrompts() { m_previous = setPrompts(this); }

ScriptedPrompts::~ScriptedPrompts() { setPrompts(m_previous); }

ScriptedPrompts& ScriptedPrompts::button(MsgAnswer answer)
{
    // Each builder returns *this, so entries chain: button(MsgAnswer::Yes).text("a").
    m_script.push_back({Entry::Type::Button, answer, {}, {}, {}});
    return *this;
}

ScriptedPrompts& ScriptedPrompts::text(const QString& answer)
{
    m_script.push_back({Entry::Type::Text, MsgAnswer::Ok, answer, {}, {}});
    return *this;
}

ScriptedPrompts& ScriptedPrompts::cancel()
{
    m_script.push_back({Entry::Type::Cancel, MsgAnswer::Cancel, {}, {}, {}});
    return *this;
}

ScriptedPrompts& ScriptedPrompts::accept()
{
    m_script.push_back({Entry::Type::Accept, MsgAnswer::Ok, {}, {}, {}});
    return *this;
}

ScriptedPrompts& ScriptedPrompts::printer(const PrinterChoice& choice)
{
    m_script.push_back({Entry::Type::Printer, MsgAnswer::Ok, {}, choice, {}});
    return *this;
}

ScriptedPrompts& ScriptedPrompts::meanwhile(std::function<void()> action)
{
    m_script.push_back({Entry::Type::Meanwhile, MsgAnswer::Ok, {}, {}, std::move(action)});
    return *this;
}

// Resets the record of shown prompts and the miss count as well as the script.
void ScriptedPrompts::clear()
{
    m_script.clear();
    m_shown.clear();
    m_unscripted = 0;
}

std::optional<ScriptedPrompts::Entry> ScriptedPrompts::next()
{
    // An entry is popped before its action runs. An action that adds entries or shows a prompt
    // itself therefore never meets the same meanwhile again.
    while (!m_script.empty() && m_script.front().type == Entry::Type::Meanwhile) {
        const std::function<void()> action = std::move(m_script.front().action);
        m_script.pop_front();
        action();
    }
    if (m_script.empty()) {
        // Each prompt that finds the script empty counts once.
        ++m_unscripted;
        return std::nullopt;
    }
    Entry e = m_script.front();
    m_script.pop_front();
    return e;
}

// A non-Text entry is still consumed and gives no text, so a stray button() is spent as a cancel.
std::optional<QString> ScriptedPrompts::textAnswer()
{
    const auto e = next();
    if (e && e->type == Entry::Type::Text)
        return e->text;
    return std::nullopt;
}

MsgAnswer ScriptedPrompts::messageBox(const MsgBoxRequest& request)
{
    ShownPrompt p;
    p.kind = ShownPrompt::Kind::MessageBox;
    p.text = request.text;
    p.title = request.title;
    p.style = request.style;
    p.buttons = request.buttons;
    p.helpFile = request.helpFile;
    p.helpContext = request.helpContext;
    m_shown.append(p);
    const auto e = next();
    // An empty script and Cancel, Text or Printer entries all give the box's escape answer.
    if (!e)
        return msgEscapeAnswer(request.style);
    switch (e->type) {
    case Entry::Type::Button: return e->button;
    case Entry::Type::Accept: return firstButton(request.style);
    default: return msgEscapeAnswer(request.style);
    }
}

void ScriptedPrompts::messageWindow(const QString& text, int icon, int helpContext)
{
    ShownPrompt p;
    p.kind = ShownPrompt::Kind::MessageWindow;
    p.text = text;
    p.style = icon;
    p.helpContext = helpContext;
    m_shown.append(p);
    // The window takes one entry whatever its type, only to close.
    next();
}

std::optional<QString> ScriptedPrompts::inputBox(const QString& prompt, const QString& title,
                                                 const QString& defaultText, int helpContext)
{
    ShownPrompt p;
    p.kind = ShownPrompt::Kind::InputBox;
    p.text = prompt;
    p.title = title;
    p.defaultText = defaultText;
    p.helpContext = helpContext;
    m_shown.append(p);
    return textAnswer();
}

std::optional<QString> ScriptedPrompts::fileDialog(const FileDialogRequest& request)
{
    ShownPrompt p;
    p.kind = ShownPrompt::Kind::FileDialog;
    p.title = request.title;
    p.file = request;
    m_shown.append(p);
    return textAnswer();
}

QString ScriptedPrompts::folderDialog(const QString& title, const QString& startFolder, bool includeFiles,
                                      FolderUse use)
{
    ShownPrompt p;
    p.kind = ShownPrompt::Kind::FolderDialog;
    p.title = title;
    p.text = startFolder;
    p.includeFiles = includeFiles;
    p.folderUse = use;
    m_shown.append(p);
    // A cancelled folder dialog answers an empty string.
    return textAnswer().value_or(QString());
}

bool ScriptedPrompts::printerDialog(QPrinter*, const QString& title)
{
    ShownPrompt p;
    p.kind = ShownPrompt::Kind::PrinterDialog;
    p.title = title;
    m_shown.append(p);
    const auto e = next();
    // Only Accept confirms, and the printer object is left untouched.
    return e && e->type == Entry::Type::Accept;
}

std::optional<PrinterChoice> ScriptedPrompts::printerSelection(const QString& current)
{
    ShownPrompt p;
    p.kind = ShownPrompt::Kind::PrinterSelection;
    p.text = current;
    m_shown.append(p);
    const auto e = next();
    if (e && e->type == Entry::Type::Printer)
        return e->printer;
    // Accept gives a default-constructed choice, the default printer with one copy.
    if (e && e->type == Entry::Type::Accept)
        return PrinterChoice{};
    return std::nullopt;
}

bool ScriptedPrompts::execDialog(QObject* dialog)
{
    ShownPrompt p;
    p.kind = ShownPrompt::Kind::Dialog;
    p.text = dialog->objectName();
    // The title is read through the windowTitle property, so an object without it gives an empty
    // title.
    p.title = dialog->property("windowTitle").toString();
    m_shown.append(p);
    const auto e = next();
    const bool accepted = e && e->type == Entry::Type::Accept;
    // The dialog's own slots run, so that it keeps what OK or Cancel do.
    QMetaObject::invokeMethod(dialog, accepted ? "accept" : "reject", Qt::DirectConnection);
    return accepted;
}

void ScriptedPrompts::mailHandOff(const MailMessage& message, bool asUrl, MailDone done)
{
    ShownPrompt p;
    p.kind = ShownPrompt::Kind::Mail;
    p.text = message.body;
    p.title = message.subject;
    p.mailTo = message.to;
    p.mailAsUrl = asUrl;
    m_shown.append(p);
    const auto e = next();
    // `done` is always called before mailHandOff returns.
    if (e && e->type == Entry::Type::Accept) {
        done(RunError());
        return;
    }
    const QString reason = e && e->type == Entry::Type::Text
        ? e->text
        : QStringLiteral("The mail program did not take the message.");
    // A failure carries code 5 with the Text entry's reason, or the fixed message for any other
    // entry or an empty script.
    done(RunError::make(5, reason));
}
