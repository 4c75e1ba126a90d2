/*
 * The checks run in order. ValidateCols reads row 1 into the heading list and matches it against
 * the definitions. ValidateRows then reads every record with ImportFileReader and passes each one
 * through checkRecord to ValidateARow, appending every fault to one error text. PreviewData shows
 * the file afterwards. The heading list has index 0 unused, and field i of a record is checked
 * against heading i.
 */
#include "import/clsImportData.h"

#include "common/PromptService.h"
#include "common/WaitCursor.h"
#include "common/Win1252.h"
#include "common/clsSystem.h"
#include "common/ui/WaitDialog.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/YieldPacer.h"
#include "common/ui/clsSystemUI.h"
#include "common/ui/frmProgress.h"
#include "data/DbNotices.h"
#include "import/ImportFileLines.h"
#include "import/ImportFileReader.h"
#include "import/frmImportPreview.h"

namespace {

// Stopping at the 51st faulty row lets the message say "more than 50".
constexpr qint32 kMaxFaultyRows = 51;

// What is wrong with a file that is no text this program reads; "" when it
// is one.
QString unreadableFileText(const QString& fileName)
{
    const QString advice = QStringLiteral(" Save it as comma-separated text in UTF-8 or Windows-1252 and choose it "
                                          "again.");
    // NotText leaves the switch and gets the last message.
    switch (ImportFileReader::unreadable(fileName)) {
    case ImportFileReader::Unreadable::No: return QString();
    case ImportFileReader::Unreadable::Utf16:
        return QStringLiteral("The file ") + fileName + QStringLiteral(" is written in UTF-16, which cannot be read.")
            + advice;
    case ImportFileReader::Unreadable::Utf32:
        return QStringLiteral("The file ") + fileName + QStringLiteral(" is written in UTF-32, which cannot be read.")
            + advice;
    case ImportFileReader::Unreadable::NotText: break;
    }
    return QStringLiteral("The file ") + fileName + QStringLiteral(" is not a text file and cannot be read.") + advice;
}

} // namespace

bool clsImportData::ValidateCols(const QString& fileName, const ImportColDefs& defs, QStringList& headings,
                                 QString& errorText)
{
    const WaitCursor busy;
    errorText.clear();
    bool result = true;
    // Headings read from a file of another encoding would blame its columns.
    if (const QString unreadable = unreadableFileText(fileName); !unreadable.isEmpty()) {
        errorText += unreadable + Sys().CRLF(2);
        return false;
    }
    QString line;
    if (!FileReadRowNum(fileName, 1, line)) {
        errorText += QStringLiteral("Unable to read column headers from row 1 of file ") + fileName + Sys().CRLF(2);
        return false;
    }
    Sys().StrParse2Array(line, headings, u',', true);
    for (const clsImportColDef& def : defs) {
        // Every missing required heading gets its own message; checking goes on so that all faults
        // are listed together.
        if (def.Required && !headings.contains(def.Name)) {
            result = false;
            errorText += QStringLiteral("Required column '") + def.Name
                + QStringLiteral("' is missing from the first row.") + Sys().CRLF(2);
        }
    }
    // Index 0 is unused, so checking starts at 1; any heading without a definition is a fault.
    for (qsizetype i = 1; i < headings.size(); ++i) {
        if (!IsImportRelevant(headings.at(i), defs)) {
            result = false;
            errorText += QStringLiteral("Unrecognized column '") + headings.at(i)
                + QStringLiteral("' found on the first row.") + Sys().CRLF(2);
        }
    }
    return result;
}

bool clsImportData::ValidateRows(const QString& fileName, const ImportColDefs& defs, const QStringList& headings,
                                 QString& errorText, qint32& rowCount)
{
    rowCount = 0;
    qint32 errors = 0;
    ImportFileReader reader(fileName);
    if (!reader.open()) {
        Sys().ShowError(QStringLiteral("clsImportData_ValidateRows"),
                        QFile::exists(fileName) ? RunError::permissionDenied() : RunError::fileNotFound());
        return false;
    }
    WaitDialog wait(QStringLiteral("Import Data"), QStringLiteral("Validating Data. Please wait..."), false, true);
    QString record;
    // Row 1, the headings, is one line whatever quotes it holds.
    reader.readLine(record);
    YieldPacer pacer;
    while (!wait.cancelled() && reader.readRecord(record)) {
        if (!checkRecord(reader, record, defs, headings, errorText))
            ++errors;
        // Excludes the heading row and is updated after each record: with 11 rows read it is 10,
        // even after a cancel or an early stop.
        rowCount = reader.rowsRead() - 1;
        if (errors >= kMaxFaultyRows) {
            errorText += QStringLiteral("MORE THAN 50 ERRORS ENCOUNTERED. ABORTING...") + Sys().CRLF(2);
            break;
        }
        // Lets the wait window handle its Cancel button while the loop runs.
        pacer.yieldIfDue();
    }
    // Both are read before the reader is closed and the window removed.
    const bool cancelled = wait.cancelled();
    const bool failed = reader.error();
    reader.close();
    wait.remove();
    if (failed)
        Sys().ShowError(QStringLiteral("clsImportData_ValidateRows"), RunError::deviceIO());
    return errors == 0 && !cancelled && !failed;
}

bool clsImportData::checkRecord(const ImportFileReader& reader, const QString& record, const ImportColDefs& defs,
                                const QStringList& headings, QString& errorText)
{
    // Only a record whose quotes all close is checked field by field.
    if (!reader.recordUnclosed())
        return ValidateARow(reader.rowsRead(), Sys().trimBlanks(record), defs, headings, errorText);
    errorText += FmtRowNum(reader.rowsRead())
        + QStringLiteral(": A value that begins with a double quote on this row is never closed: the file "
                         "ends before its closing double quote.")
        + Sys().CRLF(2);
    return false;
}

bool clsImportData::ValidateARow(qint32 rowNumber, const QString& line, const ImportColDefs& defs,
                                 const QStringList& headings, QString& errorText)
{
    // A blank row is valid; the import skips it.
    if (line.isEmpty())
        return true;
    const QString row = FmtRowNum(rowNumber) + QStringLiteral(": ");
    const QStringList fields = ImportFileReader::fields(line);
    const qsizetype fieldCount = fields.size() - 1;
    // With the headings ["", A, B], a record "1,2,3" has 3 fields against 2 headings and fails
    // here.
    if (fieldCount > headings.size() - 1) {
        errorText += row + QStringLiteral("This row has more entries than the first row has columns. LINE CONTENT: ")
            + line + Sys().CRLF(2);
        return false;
    }
    bool result = true;
    for (qsizetype i = 1; i < headings.size() && i <= fieldCount; ++i) {
        // Headings without a definition were already reported by ValidateCols.
        const clsImportColDef* def = defs.find(headings.at(i));
        if (!def)
            continue;
        const QString& value = fields.at(i);
        const QString valueOf = row + QStringLiteral("The value [") + value + QStringLiteral("] entered for column ")
            + def->Name;
        // A quoted value of blanks only is no more a value than an empty one.
        if (Sys().trimBlanks(value).isEmpty()) {
            if (!def->AllowBlank) {
                errorText += row + QStringLiteral("A value must be entered for column ") + def->Name
                    + QStringLiteral(".") + Sys().CRLF();
                result = false;
            }
            continue;
        }
        // Stored, it would read "?" in its place.
        if (const QString character = firstCharacterNotInWin1252(value); !character.isEmpty()) {
            errorText += valueOf + QStringLiteral(": ") + DbNotice::characterNotStored(character) + Sys().CRLF();
            result = false;
            continue;
        }
        // Stored, it would lose its end without a word.
        if (def->MaxLen > 0 && value.size() > def->MaxLen) {
            errorText += valueOf + QStringLiteral(" must be at most ") + QString::number(def->MaxLen)
                + QStringLiteral(" characters long.") + Sys().CRLF();
            result = false;
            continue;
        }
        switch (def->TypeCode) {
        case 1:
        case 2: {
            const std::optional<double> number = Sys().numericValue(value);
            if (!number) {
                errorText += valueOf + QStringLiteral(" must be numeric.") + Sys().CRLF();
                result = false;
            } else if (def->CheckRange && (*number < def->MinVal || *number > def->MaxVal)) {
                errorText += valueOf + QStringLiteral(" must be between ") + QString::number(def->MinVal)
                    + QStringLiteral(" and ") + QString::number(def->MaxVal) + QStringLiteral(".") + Sys().CRLF();
                result = false;
            }
            break;
        }
        case 3:
            // Only an exact upper-case Y or N is accepted.
            if (value != QLatin1String("Y") && value != QLatin1String("N")) {
                errorText += valueOf + QStringLiteral(" must be either 'Y' or 'N'.") + Sys().CRLF();
                result = false;
            }
            break;
        case 4:
            if (!Sys().readDate(value).isValid()) {
                errorText += valueOf + QStringLiteral(" must be a valid date.") + Sys().CRLF();
                result = false;
            }
            break;
        default: break;
        }
    }
    return result;
}

bool clsImportData::IsImportRelevant(const QString& heading, const ImportColDefs& defs) const
{
    return ImportIsColumnRelevant(heading, defs.names());
}

bool clsImportData::PreviewData(const QString& fileName, const ImportColDefs& defs, const QStringList& headings,
                                qint32 rowCount, bool& goOn)
{
    frmImportPreview preview(WindowRegistry::current().mainForm());
    preview.Init(fileName, defs, headings, rowCount);
    Prompts().execDialog(&preview);
    // Read once the modal dialog has closed.
    goOn = preview.m_bContinue;
    return true;
}

QString clsImportData::FmtRowNum(qint32 rowNumber) const { return QStringLiteral("Row ") + QString::number(rowNumber); }
