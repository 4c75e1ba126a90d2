/*
 * Holds one report criterion and fills it either from its parts or by parsing the one-line text
 * that FilterDisplayText builds; both Init forms also read the column's catalogue entry.
 */
#include "reports/clsRepFilter.h"

void clsRepFilter::Reset()
{
    ColId = -1;
    Oper.clear();
    Value.clear();
}

void clsRepFilter::Init(qint32 colId, const QString& oper, const QString& value)
{
    ColId = colId;
    Oper = oper;
    Value = value;
    Col.Init(colId, nullptr);
}

void clsRepFilter::Init_ParseFilterExpr(qint32 colId, const QString& filterText)
{
    ColId = colId;
    // For example, "Status # 'Closed' [405]" gives Value "405", and the head "Status # " gives
    // Oper "#".
    const qsizetype open = filterText.lastIndexOf(QLatin1Char('['));
    Value = open < 0 ? QString() : filterText.mid(open + 1);
    if (Value.endsWith(QLatin1Char(']')))
        Value.chop(1);
    const qsizetype apostrophe = filterText.indexOf(QLatin1Char('\''));
    const QString head = apostrophe < 0 ? filterText : filterText.left(apostrophe);
    Oper = head.contains(QLatin1Char('#')) ? QStringLiteral("#") : QStringLiteral("=");
    Col.Init(colId, nullptr);
}

QString FilterDisplayText(const QString& columnName, const QString& oper, const QString& valueDesc, qint32 valueId)
{
    // Init_ParseFilterExpr parses this exact shape, so the brackets and apostrophes must stay in
    // step with it.
    return columnName + QLatin1Char(' ') + oper + QStringLiteral(" '") + valueDesc + QStringLiteral("' [")
        + QString::number(valueId) + QLatin1Char(']');
}
