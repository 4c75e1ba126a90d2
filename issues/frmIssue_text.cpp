/*
 * Turns the issue form into plain text and passes it on. The text has a heading with the issue
 * number, captioned field lines, the notes between two rules, the description and resolution
 * blocks, and the last-modified stamps. readContent builds it. FormContent returns it, FormPrint
 * opens it in a frmRichEdit viewer, and FormEmail hands it to the mail sender with the customer's
 * address. A false return from readContent means the form went away during the notes read; then no
 * viewer or mail follows.
 */
#include "issues/frmIssue.h"

#include "issues/IssueActionsCtl.h"
#include "issues/IssueControls.h"

#include "common/clsSystem.h"
#include "common/ui/frmRichEdit.h"
#include "data/clsDB.h"
#include "forms/RecordFrame.h"
#include "forms/StatisticCtl.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

QString frmIssue::FormContent()
{
    // Stays empty when readContent stops early, because readContent assigns text only after the
    // notes are read.
    QString text;
    (void)readContent(text);
    return text;
}

bool frmIssue::readContent(QString& text)
{
    // NotesContent is called before anything else is read. If the form is destroyed during that
    // call, the guard turns null and nothing more of this object is touched.
    const QPointer<frmIssue> alive(this);
    const QString notes = IACtl->NotesContent();
    if (!alive)
        return false;
    // Each line is the caption padded by PadSpaces to 20, then the value, then breaks line ends. A
    // breaks of 2 leaves an empty line that closes a group of fields.
    const auto line = [](const QString& caption, const QString& value, int breaks) {
        return Sys().PadSpaces(caption, 20, 2) + value + Sys().CRLF(breaks);
    };
    const QString rule = Sys().PadChar(QString(), 80, QStringLiteral("-"), 2);
    text = QStringLiteral("ISSUE DETAILS (") + lblIssueNumber->text() + QStringLiteral(")") + Sys().CRLF(2);
    text += line(QStringLiteral("Customer Name:"), lblCustomer->text(), 1);
    text += line(QStringLiteral("Short Description:"), txtShortDesc->text(), 1);
    text += line(QStringLiteral("Product/Service:"), cboPS->currentText(), 2);
    text += line(QStringLiteral("Status:"), cboStatus->currentText(), 1);
    text += line(QStringLiteral("Priority:"), cboPriority->currentText(), 1);
    text += line(QStringLiteral("Assigned To::"), cboAssignedTo->currentText(), 2);
    text += line(QStringLiteral("Submit Date:"), txtDateSubmit->text(), 1);
    text += line(QStringLiteral("Response Date:"), txtDateResponse->text(), 1);
    text += line(QStringLiteral("Resolution Date:"), txtDateResolution->text(), 2);
    text += line(lblCustom1->text(), txtCust1->currentText(), 1);
    text += line(lblCustom2->text(), txtCust2->currentText(), 2);
    text += line(lblCat->text(), cboIssueCategory->currentText(), 2);
    text += rule + Sys().CRLF(1) + IACtl->content(notes) + rule + Sys().CRLF(2);
    for (const auto& [caption, box] :
         {std::pair{QStringLiteral("Description:"), txtDesc}, std::pair{QStringLiteral("Resolution:"), txtResolution}})
        text += caption + Sys().CRLF(1) + IssueControls::storedText(box) + Sys().CRLF(2) + rule + Sys().CRLF(2);
    text += line(QStringLiteral("Last Modified By:"), LE->ModifiedBy(), 1);
    text += line(QStringLiteral("Last Modified On:"), LE->ModifiedOn(), 1);
    text += line(QStringLiteral("Last Modified At:"), LE->ModifiedAt(), 2);
    return true;
}

QString frmIssue::FormPrint()
{
    QString text;
    if (!readContent(text))
        return QString();
    auto* viewer = new frmRichEdit;
    viewer->Init(windowTitle(), text);
    viewer->show();
    return QString();
}

// The customer's address is read before the text: either read may fail in
// a box, behind which the window may be closed; then no mail is written.
QString frmIssue::FormEmail()
{
    const QPointer<frmIssue> alive(this);
    const QString address = DB().GetCustomerEmail(m_custId);
    QString text;
    if (!alive || !readContent(text))
        return QString();
    // The subject is a placeholder left in the mail for the user to replace.
    RecordFrame::mailSender()(address, QStringLiteral("<<Verify Email Address and Enter Subject>>"), text);
    return QString();
}
