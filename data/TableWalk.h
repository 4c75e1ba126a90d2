#pragma once

#include "common/Progress.h"
#include "common/RunError.h"
#include "data/HeldTable.h"
#include "xbase/IndexC4.h"
#include "xbase/c4.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <string>

// The one way a table is walked, every engine call checked, in the shape of
// an iterator loop:
//
//     TableWalk walk(table);
//     walk.selectTag("lastname");
//     FIELD4* name = walk.field("lastname");
//     for (walk.top(); walk.valid(); walk.next())
//         ... the record in hand ...
//     if (!walk.ok())
//         ... walk.status() ...
//
// The walk ends alike when it runs out of records, when an engine call
// fails and when its pace stops it: valid() turns false. The first failure
// is kept with the engine's error (the engine's error state cleared); once
// the walk has failed, no call touches the table. The caller asks status()
// after its loop, so that a read error never passes for the end of the
// records, and stopped() whether its pace stopped it. The walk opens and
// closes nothing: the table is the caller's (a HeldTable).
class TableWalk {
public:
    explicit TableWalk(DATA4* table) : m_table(table) {}

    // The records a list asks its caller about, one ask after each so many
    // (tick()).
    static constexpr long kRowsBetweenYields = 100;

    // The engine's last error (after a negative result code) as a run-time
    // error; "Database engine error" when the engine names none.
    static RunError engineError(CODE4* engine, int code);
    // Selects the named tag and fetches the named fields into `found` (as
    // many as there are names) for a walk of a table whose layout the caller
    // checks itself: false, with the engine's error state cleared, when the
    // tag or a field is missing.
    static bool prepare(DATA4* table, const char* tag, std::span<const char* const> names, FIELD4** found);

    // The named field; null, the walk failed, when the table has none.
    FIELD4* field(const char* name);
    // The named fields, in the order named.
    template <std::size_t N>
    std::array<FIELD4*, N> fields(const char* const (&names)[N])
    {
        std::array<FIELD4*, N> found{};
        for (std::size_t i = 0; i < N; ++i)
            found[i] = field(names[i]);
        return found;
    }
    // Selects the named tag as the table's order; the walk fails when the
    // index has no such tag.
    void selectTag(const char* name);
    // Selects `tag` (one of the table's) as the order; null: record order.
    void selectTag(TAG4* tag);

    // The pace of a long walk, set before it starts; each is asked after a
    // record, before the walk moves on, and a false answer stops the walk
    // there. tick(): `yield` after every `rows` records. pause(): a report
    // to `progress` (report(-1)) whenever `pace`, which may be shared with
    // other work of the caller, says one is due, each record a step of it.
    void tick(long rows, WalkYield yield);
    void pause(Progress& progress, ProgressPace& pace);
    // The next step of the pause reports whatever the pace says: the record
    // in hand is the first the window shows, say.
    void pauseNow() { m_pauseNow = true; }

    // Where the walk starts; each places it on its first record or ends it
    // (at once, the table untouched, once the walk has failed). top(): every
    // record in the selected order. seek(key): the records whose key under
    // the selected tag equals `key` (a number) or begins with it (a text),
    // in the tag's order.
    void top()
    {
        if (begin(Moves::Skip))
            settle(d4top(m_table));
    }
    void seek(double key)
    {
        m_number = key;
        if (begin(Moves::NumberKey))
            settle(d4seekDouble(m_table, key));
    }
    void seek(const char* key);

    // On a record: the walk started and has not ended.
    bool valid() const { return m_valid; }
    // The next record of the walk, after the pace had its say.
    void next()
    {
        if (!m_valid)
            return;
        ++m_rows;
        if (m_paced && !goOn()) {
            m_valid = false;
            m_stopped = true;
            return;
        }
        settle(move());
    }
    // The records the walk has moved on from.
    long rows() const { return m_rows; }

    // Calls `step` for every record from the top in the selected order,
    // until it answers false.
    template <typename Step>
    void eachRow(Step&& step)
    {
        for (top(); valid() && step(); next()) {}
    }
    // Calls `step` for every record whose key under the selected tag equals
    // `key`, in the tag's order, until it answers false.
    template <typename Step>
    void eachKey(double key, Step&& step)
    {
        for (seek(key); valid() && step(); next()) {}
    }
    // The same for a text key: each record whose key begins with `key`.
    template <typename Step>
    void eachKey(const char* key, Step&& step)
    {
        for (seek(key); valid() && step(); next()) {}
    }

    bool ok() const { return !m_error.isError(); }
    // Its pace stopped the walk.
    bool stopped() const { return m_stopped; }
    // Why the walk ended: no error when it ran out of records or was stopped.
    const RunError& status() const { return m_error; }

private:
    enum class Moves { Skip, NumberKey, TextKey };

    bool begin(Moves moves)
    {
        m_moves = moves;
        m_rows = 0;
        m_stopped = false;
        m_valid = false;
        return ok();
    }
    void settle(int code)
    {
        if (code < 0)
            fail(code);
        m_valid = code == 0 && ok();
    }
    int move()
    {
        switch (m_moves) {
        case Moves::NumberKey: return d4seekNextDouble(m_table, m_number);
        case Moves::TextKey: return d4seekNext(m_table, m_text.c_str());
        case Moves::Skip: break;
        }
        return d4skip(m_table, 1);
    }
    // The pace's say after a record: false stops the walk.
    bool goOn()
    {
        if (m_tickRows > 0 && m_rows % m_tickRows == 0 && !m_yield())
            return false;
        const bool now = m_pauseNow;
        m_pauseNow = false;
        return !(m_progress && m_pace->step(1, now) && !m_progress->report(-1));
    }
    // Keeps the engine's error of `code` unless the walk failed before.
    void fail(int code);

    DATA4* m_table;
    RunError m_error;
    Moves m_moves = Moves::Skip;
    double m_number = 0;
    std::string m_text;
    bool m_valid = false;
    bool m_stopped = false;
    long m_rows = 0;
    // The pace, when one is set.
    bool m_paced = false;
    long m_tickRows = 0;
    WalkYield m_yield;
    Progress* m_progress = nullptr;
    ProgressPace* m_pace = nullptr;
    bool m_pauseNow = false;
};

// Walks `table` from the top in the order of `tag`, giving `row` each
// record's row identifier (its field rowid) and the texts of `fields`,
// trimmed. The error that ended the walk, if any: a missing tag or field,
// an engine failure (the window whose list the walk fills shows it).
RunError eachTextRow(xbase::Table* table, const char* tag, std::span<const char* const> fields,
                     const std::function<void(qint32 rowId, const QStringList& texts)>& row);
