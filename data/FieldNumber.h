#pragma once

#include "data/Schema.h"

#include <QString>

#include <optional>

// Numbers typed for a numeric field: read as the data store's writer reads
// them, and checked against the field's width and decimals before a save,
// so that what a box shows is what is stored and no save fails half-way on
// a number that does not fit.
namespace FieldNumber {

// The value of a numeric text: plain digits with an optional minus read the
// same in every locale, other texts by the locale's number reading; nullopt
// when the text is not numeric.
std::optional<double> valueOf(const QString& text);

// True when `value` is stored in a numeric field of `width` characters with
// `decimals` decimals as it is: it is not too long and loses no decimals.
bool fits(double value, int width, int decimals);

// The validation line for `text` typed for the numeric field, naming the
// field by `caption` ("  - DURATION must be numeric."); "" when the text
// fits or is empty. The line ends without a line break.
QString fault(Schema::Table table, const char* field, const QString& caption, const QString& text);

} // namespace FieldNumber
