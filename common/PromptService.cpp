/*
 * Supplies the prompt service in use: a logging fallback answers every prompt as if cancelled
 * until setPrompts installs another, and MsgBox fills in a request and sends it to whichever
 * service Prompts() returns.
 */
#include "common/PromptService.h"

#include "common/Product.h"
#include "common/RunError.h"

#include <QDebug>

namespace {

// Used by command-line tools and before the program has set up its windows:
// nothing can be shown, so each prompt is logged and left unanswered.
class LoggingPrompts final : public PromptService {
public:
    MsgAnswer messageBox(const MsgBoxRequest& r) override
    {
        qWarning().noquote() << r.title << ":" << r.text;
        // A box that cannot be shown counts as closed without choosing, so an OK-only box answers
        // Ok and a Yes/No box answers No.
        return msgEscapeAnswer(r.style);
    }
    void messageWindow(const QString& text, int, int) override { qWarning().noquote() << text; }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&, int) override { return {}; }
    std::optional<QString> fileDialog(const FileDialogRequest&) override { return {}; }
    QString folderDialog(const QString&, const QString&, bool, FolderUse) override { return {}; }
    bool printerDialog(QPrinter*, const QString&) override { return false; }
    std::optional<PrinterChoice> printerSelection(const QString&) override { return {}; }
    bool execDialog(QObject*) override { return false; }
    void mailHandOff(const MailMessage&, bool, MailDone done) override
    {
        // Calls done before returning, with error number 5, since no helper program is started.
        done(RunError::make(5, QStringLiteral("No mail program is available.")));
    }
    void setWaitCursor(bool) override {}
};

LoggingPrompts g_fallback;
PromptService* g_installed = nullptr;

} // namespace

MsgAnswer msgEscapeAnswer(int style)
{
    // Only the low three bits choose the button set, so icon and default-button bits do not change
    // the answer: style 52 (48 + 4) gives 4, YesNo, and so No.
    switch (MsgStyle::buttons(style)) {
    case MsgStyle::OkCancel:
    case MsgStyle::YesNoCancel:
    case MsgStyle::RetryCancel: return MsgAnswer::Cancel;
    case MsgStyle::YesNo: return MsgAnswer::No;
    case MsgStyle::AbortRetryIgnore: return MsgAnswer::Abort;
    default: return MsgAnswer::Ok;
    }
}

// The cast gives both branches of the conditional the base type, so either service is returned by
// reference.
PromptService& Prompts() { return g_installed ? *g_installed : static_cast<PromptService&>(g_fallback); }

PromptService* setPrompts(PromptService* service)
{
    PromptService* previous = g_installed;
    g_installed = service;
    return previous;
}

MsgAnswer MsgBox(const QString& text, int style, const QString& title)
{
    MsgBoxRequest request;
    request.text = text;
    request.style = style;
    // An empty title, the default included, is replaced by the product name.
    request.title = title.isEmpty() ? Product::name() : title;
    return Prompts().messageBox(request);
}
