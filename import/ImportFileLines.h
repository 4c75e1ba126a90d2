#pragma once

#include <QString>
#include <QStringList>

// What the import wizard asks of an import file and its headings.

// Line `lineNumber` (from 1) of the file (ImportFileReader), trimmed of
// blanks, into `line`: True. False, leaving `line`, when the file is
// shorter; a file that cannot be read is shown ("clsSystem_FileReadRowNum").
bool FileReadRowNum(const QString& fileName, qint32 lineNumber, QString& line);

// True when some column definition stands for `heading` (the headings of
// the definitions in `definedHeadings`; letter case counts).
bool ImportIsColumnRelevant(const QString& heading, const QStringList& definedHeadings);
