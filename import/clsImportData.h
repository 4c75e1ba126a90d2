#pragma once

#include "import/clsImportColDef.h"

#include <QString>
#include <QStringList>

class ImportFileReader;

// The checks run over an import file before anything is written. Every
// fault is appended to one error text, which the wizard shows. Rows are
// numbered as a spreadsheet shows the file: the heading line is row 1 and
// each record after it one more, however many lines its quoted values span.
class clsImportData {
public:
    // Reads row 1 into `headings` (trimmed, upper-cased, at 1..n; never
    // unquoted) and checks them against `defs`: every required column present,
    // every heading known.
    bool ValidateCols(const QString& fileName, const ImportColDefs& defs, QStringList& headings, QString& errorText);
    // Checks every data row under the wait window (which can be cancelled).
    // `rowCount` receives the number of rows after row 1 read, empty ones
    // included. Stops after 51 faulty rows. False on any fault or a cancel.
    bool ValidateRows(const QString& fileName, const ImportColDefs& defs, const QStringList& headings,
                      QString& errorText, qint32& rowCount);
    // Checks one trimmed record, row number `rowNumber`.
    bool ValidateARow(qint32 rowNumber, const QString& line, const ImportColDefs& defs, const QStringList& headings,
                      QString& errorText);
    // True when a definition stands for `heading` (exact comparison).
    bool IsImportRelevant(const QString& heading, const ImportColDefs& defs) const;
    // Shows the file in the preview window over the main window; `goOn`
    // tells whether the user pressed Continue. True once it was shown.
    bool PreviewData(const QString& fileName, const ImportColDefs& defs, const QStringList& headings, qint32 rowCount,
                     bool& goOn);
    // "Row " and the number.
    QString FmtRowNum(qint32 rowNumber) const;

private:
    // Checks the record just read, numbered by its row; a quoted value the
    // file never closed is a fault of its own.
    bool checkRecord(const ImportFileReader& reader, const QString& record, const ImportColDefs& defs,
                     const QStringList& headings, QString& errorText);
};
