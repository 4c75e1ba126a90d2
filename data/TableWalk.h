#pragma once

#include "data/HeldTable.h"
#include "xbase/IndexC4.h"
#include "xbase/c4.h"

#include <array>
#include <cstddef>
#include <span>

// The one way the lists walk a table: every engine call checked, a failure
// thrown as a TableFault with the engine's error, so that a read error
// never ends a walk as if it were the last row.
namespace TableWalk {

// The engine's last error (after a negative result code) as a run-time
// error; "Database engine error" when the engine names none.
RunError engineError(CODE4* engine, int code);
// Raises the table engine's last error as a TableFault, the engine's error
// state cleared.
[[noreturn]] void raise(DATA4* table, int code);
// Raises when `code` is an engine error (negative); returns it otherwise.
inline int check(DATA4* table, int code)
{
    if (code < 0)
        raise(table, code);
    return code;
}
// The named field; a TableFault when the table has none.
FIELD4* field(DATA4* table, const char* name);
// The named fields, in the order named.
template <std::size_t N>
std::array<FIELD4*, N> fields(DATA4* table, const char* const (&names)[N])
{
    std::array<FIELD4*, N> found{};
    for (std::size_t i = 0; i < N; ++i)
        found[i] = field(table, names[i]);
    return found;
}
// Selects the named tag as the table's order; a TableFault when the index
// has no such tag.
void selectTag(DATA4* table, const char* name);

// Selects the named tag and fetches the named fields into `found` (as many
// as there are names) for a walk of a table whose layout the caller checks
// itself: false, with the engine's error state cleared, when the tag or a
// field is missing.
bool prepare(DATA4* table, const char* tag, std::span<const char* const> names, FIELD4** found);

// Calls `step` for every record whose key under the selected tag equals
// `key`, in the tag's order, until it answers false.
template <typename Step>
void eachKey(DATA4* table, double key, Step&& step)
{
    for (int rc = check(table, d4seekDouble(table, key)); rc == 0 && step(); rc = check(table, d4seekNextDouble(table, key))) {
    }
}

// The same for a text key: each record whose key begins with `key`.
template <typename Step>
void eachKey(DATA4* table, const char* key, Step&& step)
{
    for (int rc = check(table, d4seek(table, key)); rc == 0 && step(); rc = check(table, d4seekNext(table, key))) {
    }
}

// Calls `step` for every record from the top in the selected order, until
// it answers false.
template <typename Step>
void eachRow(DATA4* table, Step&& step)
{
    for (int rc = check(table, d4top(table)); rc == 0 && step(); rc = check(table, d4skip(table, 1))) {
    }
}

} // namespace TableWalk
