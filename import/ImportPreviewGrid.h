#pragma once

#include <QString>
#include <QStringList>

class QTableView;

// Fills `grid` with a new model previewing the import file: column "Row"
// with the data row number (rows counted as a spreadsheet shows the file,
// the heading row being row 1 and data row 1 the row after it), then one
// column for each heading (from index 1 of `headings`) that a column
// definition stands for. Shows the wait window with a bar (against
// `dataRows`) and Cancel; a cancel keeps the rows read so far. True when it
// ran to its end or was cancelled; a file that cannot be read is shown
// ("clsSystem_ImportLoadPreviewGrid").
bool ImportLoadPreviewGrid(QTableView* grid, const QString& fileName, const QStringList& definedHeadings,
                           const QStringList& headings, qint32 dataRows);
