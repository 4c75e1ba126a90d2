/*
 * Two helpers for the import wizard: one reads a single numbered line of an import file, the other
 * tests whether a heading has a column definition.
 */
#include "import/ImportFileLines.h"

#include "common/WaitCursor.h"
#include "common/clsSystem.h"
#include "import/ImportFileReader.h"

bool FileReadRowNum(const QString& fileName, qint32 lineNumber, QString& line)
{
    WaitCursor busy;
    ImportFileReader reader(fileName);
    if (!reader.open()) {
        // The wait cursor is released before the error message is shown.
        busy.done();
        Sys().ShowError(QStringLiteral("clsSystem_FileReadRowNum"),
                        QFile::exists(fileName) ? RunError::permissionDenied() : RunError::fileNotFound());
        return false;
    }
    bool found = false;
    QString read;
    // Counts physical lines through readLine, not records, so the line breaks inside a quoted
    // value count as lines; the loop stops at the match or at the end of the file.
    for (qint32 n = 1; !found && reader.readLine(read); ++n) {
        if (n == lineNumber) {
            line = Sys().trimBlanks(read);
            found = true;
        }
    }
    const bool failed = reader.error();
    reader.close();
    busy.done();
    // A read error gives false even when the line was already found.
    if (failed)
        Sys().ShowError(QStringLiteral("clsSystem_FileReadRowNum"), RunError::deviceIO());
    return found && !failed;
}

bool ImportIsColumnRelevant(const QString& heading, const QStringList& definedHeadings)
{
    return definedHeadings.contains(heading, Qt::CaseSensitive);
}
