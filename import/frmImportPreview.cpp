/*
 * A preview dialog: Init fills a read-only grid from the file through ImportLoadPreviewGrid, using
 * the column names from the definitions, and Continue or Cancel ends it. m_bContinue becomes true
 * only through the accept override, so a caller can tell Continue from Cancel or closing.
 */
#include "import/frmImportPreview.h"

#include "common/ui/ReadOnlyGrid.h"
#include "import/ImportPreviewGrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

frmImportPreview::frmImportPreview(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmImportPreview"));
    setWindowTitle(QStringLiteral("Preview Data"));
    Label1 = new QLabel(
        QStringLiteral(
            "You are about to import the following data. Press Continue to proceed or press Cancel to quit..."),
        this);
    Label1->setWordWrap(true);
    grdPreview = new QTableView(this);
    makeReadOnlyGrid(grdPreview);
    grdPreview->verticalHeader()->hide();
    Label1->setBuddy(grdPreview);
    cmdContinue = new QPushButton(QStringLiteral("C&ontinue"), this);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdContinue);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(grdPreview, 1);
    layout->addLayout(buttons);
    resize(600, 400);

    // Connected to this class's accept, not QDialog's, so that m_bContinue is set.
    connect(cmdContinue, &QPushButton::clicked, this, &frmImportPreview::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmImportPreview::accept()
{
    m_bContinue = true;
    QDialog::accept();
}

bool frmImportPreview::Init(const QString& fileName, const ImportColDefs& defs, const QStringList& headings,
                            qint32 rowCount)
{
    // Returns whatever the grid loader reports; only the definitions' names are passed on.
    return ImportLoadPreviewGrid(grdPreview, fileName, defs.names(), headings, rowCount);
}
