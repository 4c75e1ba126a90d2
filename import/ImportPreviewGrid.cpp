/*
 * Fills the import preview grid. It builds the columns from the headings that have definitions and
 * installs a new ImportPreviewModel on the grid. It then reads the file once, handing the model
 * the byte offset and row of each non-blank data record. The model reads those records back later.
 * A WaitDialog shows progress and allows a cancel, and events are served every 100 rows.
 */
#include "import/ImportPreviewGrid.h"

#include "common/clsSystem.h"
#include "common/ui/FitColumns.h"
#include "common/ui/WaitDialog.h"
#include "common/ui/YieldPacer.h"
#include "common/ui/clsSystemUI.h"
#include "common/ui/frmProgress.h"
#include "import/ImportFileLines.h"
#include "import/ImportFileReader.h"
#include "import/ImportPreviewModel.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTableView>

#include <cmath>

namespace {

constexpr int kRowsBetweenYields = 100;

} // namespace

bool ImportLoadPreviewGrid(QTableView* grid, const QString& fileName, const QStringList& definedHeadings,
                           const QStringList& headings, qint32 dataRows)
{
    WaitDialog wait(QStringLiteral("Import Data Preview"),
                    QStringLiteral("Preparing preview of data. If you don't care to see a preview of the entire "
                                   "file, you may press cancel to continue"),
                    true, true);
    // Column 0 shows the row number; relevant keeps one entry for each heading index, with index 0
    // always false, so it lines up with the headings and field values.
    QStringList columns{QStringLiteral("Row")};
    QList<bool> relevant{false};
    for (qsizetype i = 1; i < headings.size(); ++i) {
        relevant.append(ImportIsColumnRelevant(headings.at(i), definedHeadings));
        if (relevant.last())
            columns.append(headings.at(i));
    }
    QAbstractItemModel* old = grid->model();
    QPointer<ImportPreviewModel> model = new ImportPreviewModel(fileName, headings, relevant, columns, grid);
    grid->setModel(model);
    // The old model is deleted only when the grid owned it, and later, so the view no longer
    // refers to it when it goes.
    if (old && old->parent() == grid)
        old->deleteLater();

    // The file is read through once here to find where its records begin;
    // the grid reads each record again when it shows it.
    ImportFileReader reader(fileName);
    bool ok = reader.open();
    QString record;
    qint64 start = 0;
    // Row 1, the headings, is one line whatever quotes it holds.
    for (bool more = ok && reader.readLine(record); more; more = reader.readRecord(record)) {
        const qint32 row = reader.rowsRead();
        // Row 1 holds the headings, and blank records get no grid row, though they still count
        // toward the row numbers.
        if (row > 1 && !Sys().trimBlanks(record).isEmpty()) {
            model->addRecord(start, row);
            // Row 51 of 99 data rows gives 51 / 100 × 100, which is 51 percent.
            wait.update(int(std::nearbyint(double(row) / (double(dataRows) + 1) * 100)));
        }
        if (reader.reachedMultipleOf(kRowsBetweenYields)) {
            model->flushSome();
            YieldPacer::serveEvents();
            // The window may have been closed meanwhile.
            if (!model)
                break;
        }
        if (wait.cancelled())
            break;
        // Taken after the record is read, so it marks where the next record begins.
        start = reader.pos();
    }
    // A cancel does not count as a failure; the rows added so far stay in the grid.
    const bool failed = !ok || reader.error();
    reader.close();
    if (model) {
        model->flush();
        // Each row fitted to is read from the file.
        fitColumnsToRowsInView(grid);
    }
    wait.remove();
    if (failed)
        Sys().ShowError(QStringLiteral("clsSystem_ImportLoadPreviewGrid"),
                        QFile::exists(fileName) ? RunError::deviceIO() : RunError::fileNotFound());
    return !failed;
}
