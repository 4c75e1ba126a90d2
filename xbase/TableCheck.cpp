/*
 * Gathers a table's faults as lines of *problems: field names are checked here against the layout,
 * and the header-length fault the table recorded and the stored record count are added after them.
 * A change this handle still holds is flushed before writers are held, so it reaches the file
 * before the count is checked. Writers are released whatever the count check returned.
 */
#include "xbase/TableCheck.h"

#include "xbase/ExprLexer.h"
#include "xbase/Table.h"

#include <cstdio>
#include <unordered_set>

namespace xbase {
namespace {

// A name as stored, with the bytes that are no printable ASCII as \xHH.
std::string shown(const std::string& name)
{
    // Bytes outside 0x20..0x7E, and the backslash itself, become \xHH (a tab is "\x09"), so a
    // literal "\x" in a name cannot pass for an escape.
    std::string out;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            out += c;
            continue;
        }
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", byte);
        out += hex;
    }
    return out;
}

void checkNames(const Table& table, std::vector<std::string>* problems)
{
    std::unordered_set<std::string> seen;
    // One-based field position, used in the message for a name that is not a field name.
    size_t number = 0;
    for (const FieldDescriptor& f : table.layout().fields()) {
        ++number;
        if (!RecordLayout::isFieldName(f.name))
            problems->push_back(table.path() + ": field " + std::to_string(number) + " has the name '" + shown(f.name)
                                + "', which is no field name");
        // Names are compared upper-cased, so "name" and "NAME" clash; every copy after the first
        // is reported.
        if (!seen.insert(expr::upper(f.name)).second)
            problems->push_back(table.path() + ": field " + shown(f.name) + " appears twice");
    }
}

} // namespace

Status checkTable(Table& table, std::vector<std::string>* problems)
{
    checkNames(table, problems);
    if (!table.headerLengthFault().isOk())
        problems->push_back(table.headerLengthFault().message());
    XB_RETURN_IF_ERROR(table.flush());
    XB_RETURN_IF_ERROR(table.holdWriters());
    const Status counted = table.checkStoredCount(1);
    XB_RETURN_IF_ERROR(table.releaseWriters());
    if (counted.isCorruption())
        problems->push_back(counted.message());
    // A corruption is already one line of *problems, so the caller gets ok; any other failure of
    // the count check is passed back.
    return counted.isCorruption() ? Status::ok() : counted;
}

} // namespace xbase
