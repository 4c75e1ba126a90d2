#pragma once

#include "xbase/Status.h"

#include <string>
#include <vector>

namespace xbase {

class Table;

// Checks the table's own file: the header length must fit the field
// descriptors (TableHeader::checkLength); the record count the header holds
// must be the number of whole records after the header, with at most the
// end byte after the last one; every field must have a name as tables are made with
// (RecordLayout::isFieldName: a name of 11 bytes lacks its end byte), each
// name once, letter case ignored. Each fault becomes one line of *problems
// naming the file ("/db/t.dbf: record count 397 is less than the file holds
// (400)"). The status is an error only when the file cannot be read. Other
// handles are kept from writing while the check runs, so an append of this
// engine is never caught half-way.
Status checkTable(Table& table, std::vector<std::string>* problems);

} // namespace xbase
