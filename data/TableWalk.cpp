#include "data/TableWalk.h"

#include "common/Win1252.h"
#include "data/clsDB.h"

#include <utility>
#include <vector>

namespace TableWalk {

RunError engineError(CODE4* engine, int code)
{
    QString text = QStringLiteral("Database engine error");
    if (engine && !engine->lastError().isOk())
        text = QString::fromStdString(engine->lastError().toString());
    return RunError::make(code, text);
}

void raise(DATA4* table, int code)
{
    RunError error = engineError(&table->engine(), code);
    code4errorCode(&table->engine(), 0);
    throw TableFault{std::move(error)};
}

FIELD4* field(DATA4* table, const char* name)
{
    FIELD4* f = d4field(table, name);
    if (!f)
        raise(table, C4_ERR_ARGUMENT);
    return f;
}

void selectTag(DATA4* table, const char* name)
{
    TAG4* tag = d4tag(table, name);
    if (!tag)
        raise(table, C4_ERR_TAG);
    check(table, d4tagSelect(table, tag));
}

bool prepare(DATA4* table, const char* tag, std::span<const char* const> names, FIELD4** found)
{
    TAG4* order = d4tag(table, tag);
    bool complete = order && d4tagSelect(table, order) >= 0;
    for (const char* name : names) {
        *found = d4field(table, name);
        complete = complete && *found;
        ++found;
    }
    if (!complete)
        code4errorCode(&table->engine(), 0);
    return complete;
}

} // namespace TableWalk

void eachTextRow(xbase::Table* table, const char* tag, std::span<const char* const> fields,
                 const std::function<void(qint32 rowId, const QStringList& texts)>& row)
{
    TableWalk::selectTag(table, tag);
    FIELD4* rowid = TableWalk::field(table, "rowid");
    std::vector<FIELD4*> found;
    for (const char* name : fields)
        found.push_back(TableWalk::field(table, name));
    QStringList texts;
    TableWalk::eachRow(table, [&] {
        texts.clear();
        for (FIELD4* f : found)
            texts.append(fromWin1252(f4ptr(f), f4len_v(f)).trimmed());
        row(qint32(f4long(rowid)), texts);
        return true;
    });
}

RunError missingTableLayout() { return RunError::make(3265, QStringLiteral("Item not found in this collection.")); }
