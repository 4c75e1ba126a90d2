/*
 * Checks FieldNumber::fault for a numeric field of a table: an empty string when the field can
 * store the text as typed, else a message naming the given label. Blank text passes, and the
 * current locale's grouping commas are accepted. Each field limits the value's range, and a
 * decimal field limits its decimal places; a whole-number field takes no decimals.
 */
#include "data/FieldNumber.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

// A number for a numeric field passes only when the field stores it as
// typed: not too long for its width, no decimal cut off.
TEST(FieldNumber, ANumberPassesOnlyWhenItsFieldStoresItAsTyped)
{
    // The default locale before the test, put back at the end so that other tests keep it.
    const QLocale before;
    // The expected messages and "1,234.50" use US grouping and decimal marks.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Case {
        Schema::Table table;
        const char* field;
        QString text;
        QString fault;
    };
    const Case cases[] = {
        {Schema::Table::IActions, "duration", QString(), QString()},
        {Schema::Table::IActions, "duration", QStringLiteral("12"), QString()},
        {Schema::Table::IActions, "duration", QStringLiteral("1,234.50"), QString()},
        {Schema::Table::IActions, "duration", QStringLiteral("999999999.99"), QString()},
        {Schema::Table::IActions, "duration", QStringLiteral("-99999999.99"), QString()},
        {Schema::Table::IActions, "duration", QStringLiteral("1000000000"),
         QStringLiteral("  - TIME must be between -99,999,999.99 and 999,999,999.99.")},
        {Schema::Table::IActions, "duration", QStringLiteral("-99999999.999"),
         QStringLiteral("  - TIME must be between -99,999,999.99 and 999,999,999.99.")},
        {Schema::Table::IActions, "duration", QStringLiteral("0.125"),
         QStringLiteral("  - TIME must have no more than 2 decimal places.")},
        {Schema::Table::IActions, "duration", QStringLiteral("twelve"), QStringLiteral("  - TIME must be numeric.")},
        {Schema::Table::Issues, "custid", QStringLiteral("99999999999"), QString()},
        {Schema::Table::Issues, "custid", QStringLiteral("-9999999999"), QString()},
        {Schema::Table::Issues, "custid", QStringLiteral("100000000000"),
         QStringLiteral("  - TIME must be between -9,999,999,999 and 99,999,999,999.")},
        {Schema::Table::Issues, "custid", QStringLiteral("1.5"), QStringLiteral("  - TIME must be a whole number.")},
    };
    // A failure prints the field and the text of the failing case.
    for (const Case& c : cases)
        EXPECT_EQ(FieldNumber::fault(c.table, c.field, QStringLiteral("TIME"), c.text), c.fault)
            << c.field << ' ' << c.text.toStdString();
    QLocale::setDefault(before);
}

} // namespace
