#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The comma-separated form in which grids are saved. A cell reading "True"
// or "False" (any case) becomes "Yes" / "No". A cell of a number column
// that reads as a number in the user's locale (grouping, currency symbol and
// all) is written as that number (no grouping, up to 15 significant digits,
// the locale's decimal separator), in double quotes only when it then holds
// the field separator (a decimal comma). Any other cell, among them every
// cell of a text column, however much it looks like a number ("01761"), is
// written as its text, quoted, with its double quotes doubled. A line is its
// fields joined by "," and ends with CR LF; files are written in
// Windows-1252.
namespace GridCsv {

QString field(QString cell, bool numberColumn);
// `numberColumns` tells for each cell whether its column is one of numbers;
// cells beyond its end are text.
QString line(const QStringList& cells, const QList<bool>& numberColumns);

} // namespace GridCsv
