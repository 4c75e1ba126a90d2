/*
 * Opening by path records DB()'s engine handle at that moment. A move passes the table on and
 * leaves the source empty. A close happens only for an owned table whose database is still that
 * engine.
 */
#include "data/HeldTable.h"

#include "data/clsDB.h"

#include <utility>

HeldTable::HeldTable(const QString& path) : m_table(DB().OpenTable(path)), m_owned(true), m_engine(DB().CBEngine()) {}

HeldTable::~HeldTable() { close(); }

HeldTable::HeldTable(HeldTable&& other) noexcept
    : m_table(std::exchange(other.m_table, nullptr)), m_owned(other.m_owned), m_engine(other.m_engine)
{
}

HeldTable& HeldTable::operator=(HeldTable&& other) noexcept
{
    if (this != &other) {
        close();
        m_table = std::exchange(other.m_table, nullptr);
        m_owned = other.m_owned;
        m_engine = other.m_engine;
    }
    return *this;
}

bool HeldTable::stillOpen() const { return !m_engine || (DB().IsOpen() && DB().CBEngine() == m_engine); }

int HeldTable::close()
{
    // The pointer is cleared first, so the destructor after an explicit close does nothing.
    DATA4* table = std::exchange(m_table, nullptr);
    if (!table || !m_owned || !stillOpen())
        return 0;
    return d4close(table);
}
