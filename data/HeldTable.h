#pragma once

#include "common/RunError.h"

#include <QString>

#include <functional>

namespace xbase {
class Table;
}

// The error of a table that lacks the tag or a field a walk needs.
RunError missingTableLayout();

// Called now and then by a long walk; false stops it after the record in
// hand (Cancel pressed, the window closing, the database gone).
using WalkYield = std::function<bool()>;

// A table closed on every way out of the scope that holds it. One opened
// through the database by path also knows when that database was closed
// (or another opened) meanwhile: the engine then took the table with it,
// and it is not closed again. A handle lent by a caller is never closed.
class HeldTable {
public:
    HeldTable() = default;
    // Opens the table at `path`; empty after the opener's own message.
    explicit HeldTable(const QString& path);
    // The caller's handle when there is one, else `opened`, which is owned.
    HeldTable(xbase::Table* callerHandle, xbase::Table* opened)
        : m_table(callerHandle ? callerHandle : opened), m_owned(!callerHandle)
    {
    }
    ~HeldTable();
    HeldTable(HeldTable&& other) noexcept;
    HeldTable& operator=(HeldTable&& other) noexcept;
    HeldTable(const HeldTable&) = delete;
    HeldTable& operator=(const HeldTable&) = delete;

    xbase::Table* get() const { return m_table; }
    bool owned() const { return m_owned; }
    explicit operator bool() const { return m_table != nullptr; }
    // False once the database that opened the table by path was closed.
    bool stillOpen() const;
    // Closes an owned table now; the result of the close (0 when there was
    // nothing to do).
    int close();

private:
    xbase::Table* m_table = nullptr;
    bool m_owned = false;
    const void* m_engine = nullptr; // set when opened by path
};
