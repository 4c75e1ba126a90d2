#include "data/TableWalk.h"

#include "common/Win1252.h"
#include "data/clsDB.h"

#include <vector>

RunError TableWalk::engineError(CODE4* engine, int code)
{
    QString text = QStringLiteral("Database engine error");
    if (engine && !engine->lastError().isOk())
        text = QString::fromStdString(engine->lastError().toString());
    return RunError::make(code, text);
}

void TableWalk::fail(int code)
{
    if (ok())
        m_error = engineError(&m_table->engine(), code);
    code4errorCode(&m_table->engine(), 0);
}

FIELD4* TableWalk::field(const char* name)
{
    FIELD4* f = d4field(m_table, name);
    if (!f)
        fail(C4_ERR_ARGUMENT);
    return f;
}

void TableWalk::selectTag(const char* name)
{
    TAG4* tag = d4tag(m_table, name);
    if (!tag)
        fail(C4_ERR_TAG);
    else
        check(d4tagSelect(m_table, tag));
}

bool TableWalk::prepare(DATA4* table, const char* tag, std::span<const char* const> names, FIELD4** found)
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

RunError eachTextRow(xbase::Table* table, const char* tag, std::span<const char* const> fields,
                     const std::function<void(qint32 rowId, const QStringList& texts)>& row)
{
    TableWalk walk(table);
    walk.selectTag(tag);
    FIELD4* rowid = walk.field("rowid");
    std::vector<FIELD4*> found;
    for (const char* name : fields)
        found.push_back(walk.field(name));
    QStringList texts;
    walk.eachRow([&] {
        texts.clear();
        for (FIELD4* f : found)
            texts.append(fromWin1252(f4ptr(f), f4len_v(f)).trimmed());
        row(qint32(f4long(rowid)), texts);
        return true;
    });
    return walk.status();
}

RunError missingTableLayout() { return RunError::make(3265, QStringLiteral("Item not found in this collection.")); }
