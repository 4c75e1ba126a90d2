#pragma once

#include "data/HeldTable.h"

#include <QString>

class CustomerListModel;

// The walks of the customer table that fill a customer list. Each adds its
// rows to the model (not flushed), calls `yield` every 100 rows and answers
// the engine failure that ended it, if any.
namespace CustomerListWalk {

// The customers whose key under `tag` begins with `search` (upper case), in
// the tag's order; `yield` is asked once before the first seek as well.
RunError withTag(xbase::Table* table, const char* tag, const QString& search, CustomerListModel& model,
                 const WalkYield& yield);
// Every customer in last-name order; with `contains` (upper case) only those
// with an address, city, postal code or telephone field that holds it.
RunError all(xbase::Table* table, const QString* contains, CustomerListModel& model, const WalkYield& yield);

} // namespace CustomerListWalk
