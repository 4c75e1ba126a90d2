/*
 * A printer-choice dialog that lists the given printer names and then one extra print-to-file
 * entry, whose index equals the number of printers. The constructor preselects the current
 * printer, and choosing the file entry fixes the copies at one and locks the field. accept runs
 * Validate and, for the file entry, asks for a save file name. It closes and sets m_bOK only when
 * both succeed; reject clears m_bOK.
 */
#include "common/ui/frmPrinterSelectionDlg.h"

#include "common/PromptService.h"
#include "common/clsSystem.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Used both as the list entry text and as the title of the save dialog.
const char* const kFileEntry = "Print to File (PDF)";

} // namespace

frmPrinterSelectionDlg::frmPrinterSelectionDlg(const QStringList& printers, const QString& current, QWidget* parent)
    : QDialog(parent), m_printerCount(int(printers.size()))
{
    setObjectName(QStringLiteral("frmPrinterSelectionDlg"));
    setWindowTitle(QStringLiteral("Printer Selection"));
    cboPrinters = new QComboBox(this);
    cboPrinters->setObjectName(QStringLiteral("cboPrinters"));
    cboPrinters->addItems(printers);
    cboPrinters->addItem(QString::fromLatin1(kFileEntry));
    // One copy is the starting value.
    txtNumCopies = new QLineEdit(QStringLiteral("1"), this);
    txtNumCopies->setObjectName(QStringLiteral("txtNumCopies"));
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));

    auto* form = new QFormLayout;
    auto* printerLabel = new QLabel(QStringLiteral("Printer:"), this);
    printerLabel->setBuddy(cboPrinters);
    auto* copiesLabel = new QLabel(QStringLiteral("Number of Copies:"), this);
    copiesLabel->setBuddy(txtNumCopies);
    form->addRow(printerLabel, cboPrinters);
    form->addRow(copiesLabel, txtNumCopies);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // There is no break, so later matches overwrite earlier ones: with printers A, B, A and
    // current A, index 2 is chosen. With no match index 0 is used, which is the file entry when
    // the list is empty.
    int selected = -1;
    for (int i = 0; i < m_printerCount; ++i) {
        if (printers.at(i) == current)
            selected = i;
    }
    cboPrinters->setCurrentIndex(selected < 0 ? 0 : selected);
    // Called once directly because the signal is connected only afterwards, so the copies field
    // matches the first selection.
    cboPrinters_Click();

    connect(cboPrinters, &QComboBox::currentIndexChanged, this, &frmPrinterSelectionDlg::cboPrinters_Click);
    connect(OKButton, &QPushButton::clicked, this, &frmPrinterSelectionDlg::accept);
    connect(CancelButton, &QPushButton::clicked, this, &frmPrinterSelectionDlg::reject);
}

bool frmPrinterSelectionDlg::isFileEntry(int index) const { return index == m_printerCount; }

void frmPrinterSelectionDlg::cboPrinters_Click()
{
    // A file holds one copy; more would only write it again.
    const bool file = isFileEntry(cboPrinters->currentIndex());
    if (file)
        txtNumCopies->setText(QStringLiteral("1"));
    txtNumCopies->setEnabled(!file);
}

bool frmPrinterSelectionDlg::Validate()
{
    // An index of -1 means the combo box has no current item.
    m_nPrinterIndex = cboPrinters->currentIndex();
    if (m_nPrinterIndex < 0) {
        MsgBox(QStringLiteral("Select a printer."), MsgStyle::Exclamation, QStringLiteral("Warning"));
        return false;
    }
    // Starts at 0 so that text that does not parse fails the range check below.
    m_nCopies = 0;
    // Magnitudes of one million or more are left at 0 before the conversion to int; otherwise the
    // value is rounded to the nearest integer. For example, "2.6" gives 3, "0.4" gives 0 and is
    // refused, and "1e7" stays 0 and is refused.
    if (const auto value = Sys().numericValue(txtNumCopies->text()); value && std::abs(*value) < 1e6)
        m_nCopies = int(std::nearbyint(*value));
    if (m_nCopies >= 1 && m_nCopies <= 999)
        return true;
    MsgBox(QStringLiteral("Number of copies must be between 1 and 999."), MsgStyle::Exclamation,
           QStringLiteral("Warning"));
    return false;
}

void frmPrinterSelectionDlg::accept()
{
    if (!Validate())
        return;
    // Cleared so that a printer choice leaves no file name from an earlier attempt.
    m_sFileName.clear();
    if (isFileEntry(m_nPrinterIndex)) {
        // Passes the entry text as the title, a filter as description and pattern separated by
        // "|", and "pdf" as the default extension.
        m_sFileName = Sys().GetSaveFileName(QString::fromLatin1(kFileEntry),
                                            QStringLiteral("PDF Document (*.pdf)|*.pdf"), QStringLiteral("pdf"),
                                            QString());
        // If no file name is given, the dialog stays open and m_bOK is not changed.
        if (m_sFileName.isEmpty())
            return;
    }
    m_bOK = true;
    QDialog::accept();
}

void frmPrinterSelectionDlg::reject()
{
    m_bOK = false;
    QDialog::reject();
}
