/*
 * Turns the customer window's fields into plain text: a mailing label, and a full report that is
 * either shown in a rich-text viewer for printing or handed to the mail sender. FormContent builds
 * the report line by line with CR LF breaks and pads each field's caption to a fixed column so
 * that the values line up. notesText converts the notes box's line ends before the notes reach the
 * report. FormPrint and FormEmail both build the report through FormContent and return an empty
 * string.
 */
#include "customers/frmCustomer.h"

#include "common/clsSystem.h"
#include "common/ui/frmRichEdit.h"
#include "forms/StatisticCtl.h"
#include "forms/clsCustomLabels.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

namespace {

// Pads a caption through Sys().PadSpaces to width characters (20 unless given), so the value
// written after it starts in the same column on every line.
QString padded(const QString& label, int width = 20) { return Sys().PadSpaces(label, width, 2); }

// A field label's caption as the window shows it.
QString padded(const QLabel* label) { return padded(clsCustomLabels::shownText(label)); }

QString cell(const QTableWidget* grid, int row, int column)
{
    // QTableWidget::item returns null for a cell that was never filled; such a cell reads as empty
    // text.
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

QString frmCustomer::AddSpace(const QString& text)
{
    // Adds one trailing space only to text with more than blanks in it: "Mr" gives "Mr ", while "
    // " gives an empty string, so a missing salutation or first name leaves no gap before the last
    // name.
    return text.trimmed().isEmpty() ? QString() : text + QLatin1Char(' ');
}

QString frmCustomer::notesText() const
{
    // The notes box ends its lines with LF; stored notes end them with CR LF.
    QString text = txtNote->toPlainText();
    // For example "a\nb" becomes "a\r\nb".
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

QString frmCustomer::MailingLabelText() const
{
    QStringList lines;
    // The name line is always the first line, even when empty; for salutation "Dr", first name
    // "Ann", last name "Lee" and title "PhD" it reads "Dr Ann Lee, PhD".
    QString name = AddSpace(cboSalutation->currentText()) + AddSpace(txtFname->text()) + txtLname->text();
    if (!txtTitle->text().isEmpty())
        name += QStringLiteral(", ") + txtTitle->text();
    lines.append(name);
    for (const QLineEdit* line : {txtCoName, txtAddress1, txtAddress2}) {
        if (!line->text().isEmpty())
            lines.append(line->text());
    }
    // The city line is added when any of its three parts is filled, so a postal code of "12345"
    // alone gives ",  12345".
    if (!txtCity->text().isEmpty() || !cboStates->currentText().isEmpty() || !txtPostalCode->text().isEmpty())
        lines.append(txtCity->text() + QStringLiteral(", ") + cboStates->currentText() + QLatin1Char(' ')
                     + txtPostalCode->text());
    QString text;
    // Every line ends with CR LF; the country, if any, comes last and has no break after it.
    for (const QString& line : lines)
        text += line + Sys().CRLF();
    if (!cboCountry->currentText().isEmpty())
        text += cboCountry->currentText();
    return text;
}

QString frmCustomer::FormContent()
{
    // Twenty spaces, the default pad width, so the continued address lines start in the value
    // column.
    const QString blank(20, QLatin1Char(' '));
    const auto nl = [](int count) { return Sys().CRLF(count); };
    QString nameLabel = clsCustomLabels::shownText(lblFN);
    // The first-name caption loses its colon so that both captions read as one, e.g. "First:" and
    // "Last:" become "First Last: ", which is padded to 22 because it runs longer.
    nameLabel.remove(QLatin1Char(':'));
    nameLabel += QLatin1Char(' ') + clsCustomLabels::shownText(lblLN) + QLatin1Char(' ');

    QString text = QStringLiteral("CUSTOMER INFORMATION (") + lblCustomerID->text() + QStringLiteral(")") + nl(2);
    text += padded(lblCustNo) + txtCustNo->text() + nl(1);
    text += padded(nameLabel, 22) + AddSpace(cboSalutation->currentText()) + AddSpace(txtFname->text())
        + txtLname->text() + nl(1);
    text += padded(lblCo) + txtCoName->text() + nl(1);
    text += padded(lblTitle) + txtTitle->text() + nl(1);
    text += padded(lblAddr1) + txtAddress1->text() + nl(1);
    text += blank + txtAddress2->text() + nl(1);
    text += blank + txtCity->text() + QStringLiteral(", ") + cboStates->currentText() + QLatin1Char(' ')
        + txtPostalCode->text() + nl(1);
    text += blank + cboCountry->currentText() + nl(2);
    text += padded(lblCustom1) + txtCust1->currentText() + nl(1);
    text += padded(lblCustom2) + txtCust2->currentText() + nl(2);
    text += padded(lblWPh) + txtWorkPhone->text() + nl(1);
    text += padded(lblHPh) + txtHomePhone->text() + nl(1);
    text += padded(lblMPh) + txtMobilePhone->text() + nl(1);
    text += padded(lblFaxP) + txtFaxphone->text() + nl(1);
    text += padded(lblDefEmail) + txtEmailName->text() + nl(1);
    text += padded(lblAltEmail) + txtEmailName2->text() + nl(2);
    text += padded(lblCat) + cboCategory->currentText() + nl(2);
    text += QStringLiteral("Notes:") + nl(1) + notesText() + nl(2);
    text += QStringLiteral("Additional Contacts:") + nl(1);
    // Rows with an empty first column are skipped; columns 1 to 4 are written under labels[c - 1],
    // each only when filled, and each contact ends with a blank line.
    for (int r = 0; r < grdContacts->rowCount(); ++r) {
        const QString name = cell(grdContacts, r, 0);
        if (name.isEmpty())
            continue;
        text += padded(QStringLiteral("Name:")) + name + nl(1);
        const char* labels[] = {"Title:", "Address:", "Telephone:", "Email:"};
        for (int c = 1; c <= 4; ++c) {
            const QString value = cell(grdContacts, r, c);
            if (!value.isEmpty())
                text += padded(QString::fromLatin1(labels[c - 1])) + value + nl(1);
        }
        text += nl(1);
    }
    text += nl(2);
    text += padded(QStringLiteral("Last Modified By:")) + LE->ModifiedBy() + nl(1);
    text += padded(QStringLiteral("Last Modified On:")) + LE->ModifiedOn() + nl(1);
    text += padded(QStringLiteral("Last Modified At:")) + LE->ModifiedAt() + nl(2);
    return text;
}

QString frmCustomer::FormPrint()
{
    // The viewer opens without blocking, and the method returns at once.
    auto* viewer = new frmRichEdit;
    viewer->Init(windowTitle(), FormContent());
    viewer->show();
    return QString();
}

QString frmCustomer::FormEmail()
{
    // The report goes to the default address with a placeholder subject for the user to replace.
    mailSender()(txtEmailName->text(), QStringLiteral("<<Verify Email Address and Enter Subject>>"), FormContent());
    return QString();
}
