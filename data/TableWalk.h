#pragma once

#include "data/HeldTable.h"
#include "xbase/IndexC4.h"
#include "xbase/c4.h"

#include <array>
#include <cstddef>
#include <span>

// The one way the lists walk a table: every engine call checked. The first
// failure is kept with the engine's error (the engine's error state
// cleared) and ends the walk as the last row would; the caller asks
// status() after its loop, so that a read error never passes for the end
// of the rows.
class TableWalk {
public:
    explicit TableWalk(DATA4* table) : m_table(table) {}

    // The engine's last error (after a negative result code) as a run-time
    // error; "Database engine error" when the engine names none.
    static RunError engineError(CODE4* engine, int code);
    // Selects the named tag and fetches the named fields into `found` (as
    // many as there are names) for a walk of a table whose layout the caller
    // checks itself: false, with the engine's error state cleared, when the
    // tag or a field is missing.
    static bool prepare(DATA4* table, const char* tag, std::span<const char* const> names, FIELD4** found);

    // `code`, kept as the walk's failure when negative. Once the walk has
    // failed, kEnded whatever `code` is: a loop that runs while the engine
    // answers 0 stops there.
    int check(int code)
    {
        if (code < 0)
            fail(code);
        return ok() ? code : kEnded;
    }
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

    // Calls `step` for every record whose key under the selected tag equals
    // `key`, in the tag's order, until it answers false. Nothing once the
    // walk has failed.
    template <typename Step>
    void eachKey(double key, Step&& step)
    {
        if (!ok())
            return;
        for (int rc = check(d4seekDouble(m_table, key)); rc == 0 && step();
             rc = check(d4seekNextDouble(m_table, key))) {}
    }
    // The same for a text key: each record whose key begins with `key`.
    template <typename Step>
    void eachKey(const char* key, Step&& step)
    {
        if (!ok())
            return;
        for (int rc = check(d4seek(m_table, key)); rc == 0 && step(); rc = check(d4seekNext(m_table, key))) {}
    }
    // Calls `step` for every record from the top in the selected order,
    // until it answers false.
    template <typename Step>
    void eachRow(Step&& step)
    {
        if (!ok())
            return;
        for (int rc = check(d4top(m_table)); rc == 0 && step(); rc = check(d4skip(m_table, 1))) {}
    }

    bool ok() const { return !m_error.isError(); }
    // Why the walk ended: no error when it ran out of rows or was stopped.
    const RunError& status() const { return m_error; }

    static constexpr int kEnded = -1;

private:
    // Keeps the engine's error of `code` unless the walk failed before.
    void fail(int code);

    DATA4* m_table;
    RunError m_error;
};
