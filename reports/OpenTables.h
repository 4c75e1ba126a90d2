#pragma once

#include "data/HeldTable.h"

#include <QString>

#include <utility>
#include <vector>

// The tables a command opens, closed when it ends however it ends.
class OpenTables {
public:
    OpenTables() = default;
    OpenTables(const OpenTables&) = delete;
    OpenTables& operator=(const OpenTables&) = delete;

    // The table at `path`, or null after the opener's message.
    xbase::Table* open(const QString& path)
    {
        HeldTable table(path);
        xbase::Table* handle = table.get();
        if (handle)
            m_tables.push_back(std::move(table));
        return handle;
    }

    // Closes the tables in the order opened, calling `after` after each.
    template <typename After>
    void closeEach(After after)
    {
        for (HeldTable& table : m_tables) {
            table.close();
            after();
        }
        m_tables.clear();
    }

private:
    std::vector<HeldTable> m_tables;
};
