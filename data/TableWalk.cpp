/*
 * Out-of-line members of TableWalk, and eachTextRow, which walks a table to feed a list's rows.
 * Every failing engine call passes through fail(), which keeps only the first error and clears the
 * engine's error code each time. prepare() does the same tag and field setup without a walk
 * object, for callers that check a table's layout themselves.
 */
#include "data/TableWalk.h"

#include "common/Win1252.h"
#include "data/clsDB.h"

#include <utility>
#include <vector>

RunError TableWalk::engineError(CODE4* engine, int code)
{
    QString text = QStringLiteral("Database engine error");
    // The engine's own text is used only when it holds an error; a null engine or a clear state
    // keeps the generic text.
    if (engine && !engine->lastError().isOk())
        text = QString::fromStdString(engine->lastError().toString());
    return RunError::make(code, text);
}

void TableWalk::fail(int code)
{
    // Only the first failure is recorded, but the engine's error code is cleared on every call, so
    // the calls that follow start clean.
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
        selectTag(tag);
}

void TableWalk::selectTag(TAG4* tag)
{
    if (const int code = d4tagSelect(m_table, tag); code < 0)
        fail(code);
}

void TableWalk::tick(long rows, WalkYield yield)
{
    // A tick without a yield callback is switched off by zeroing its row count.
    m_tickRows = yield ? rows : 0;
    m_yield = std::move(yield);
    m_paced = m_tickRows > 0 || m_progress;
}

void TableWalk::pause(Progress& progress, ProgressPace& pace)
{
    m_progress = &progress;
    m_pace = &pace;
    m_paced = true;
}

void TableWalk::seek(const char* key)
{
    // Kept for the seeks of the records after the first.
    m_text = key;
    // begin() answers false once the walk has failed, so a failed walk never seeks.
    if (begin(Moves::TextKey))
        settle(d4seek(m_table, m_text.c_str()));
}

bool TableWalk::prepare(DATA4* table, const char* tag, std::span<const char* const> names, FIELD4** found)
{
    TAG4* order = d4tag(table, tag);
    // The loop does not stop at the first miss: every slot of found gets its lookup, null where
    // missing, one per name in order.
    bool complete = order && d4tagSelect(table, order) >= 0;
    for (const char* name : names) {
        *found = d4field(table, name);
        complete = complete && *found;
        ++found;
    }
    // Clears the error state that a missing tag or field left, so the engine calls that follow
    // start clean.
    if (!complete)
        code4errorCode(&table->engine(), 0);
    return complete;
}

RunError eachTextRow(xbase::Table* table, const char* tag, std::span<const char* const> fields,
                     const std::function<void(qint32 rowId, const QStringList& texts)>& row)
{
    TableWalk walk(table);
    // A missing tag or field is recorded here; top() inside eachRow then ends the walk at once,
    // row is never called, and status() reports the failure.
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
        // Always true, so every record is visited; only the end of the records or an engine
        // failure ends the walk.
        return true;
    });
    return walk.status();
}

RunError missingTableLayout() { return RunError::make(3265, QStringLiteral("Item not found in this collection.")); }
