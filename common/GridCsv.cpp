#include "common/GridCsv.h"

#include "common/clsSystem.h"

#include <QLocale>

namespace {

QString quoted(const QString& text)
{
    return Sys().QuoteStr(Sys().StrReplaceChar(text, u'"', QStringLiteral("\"\""), true));
}

} // namespace

namespace GridCsv {

QString field(QString cell, bool numberColumn)
{
    const QString upper = cell.toUpper();
    if (upper == QLatin1String("TRUE"))
        cell = QStringLiteral("Yes");
    else if (upper == QLatin1String("FALSE"))
        cell = QStringLiteral("No");
    if (!numberColumn)
        return quoted(cell);
    // Read as the user reads it: a comma is a group separator or a decimal
    // one only where the locale says so, never dropped blindly.
    if (const std::optional<double> number = Sys().numericValue(cell)) {
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        const QString text = locale.toString(*number, 'G', 15);
        return text.contains(u',') ? quoted(text) : text;
    }
    return quoted(cell);
}

QString line(const QStringList& cells, const QList<bool>& numberColumns)
{
    QString text;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            text += u',';
        text += field(cells.at(i), numberColumns.value(i));
    }
    return text + Sys().CRLF();
}

} // namespace GridCsv
