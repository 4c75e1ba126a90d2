/*
 * Checks that CollSetValueAtExistingKey on a RecColl stores the new text and moves the key to the
 * end of the key order. It also checks that a key not already present is neither added nor changes
 * the count.
 */
#include "common/clsSystem.h"
#include "data/RecColl.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyedCollection, CollSetValueAtExistingKeyMovesTheKeyToTheEnd)
{
    RecColl coll;
    coll.add(QStringLiteral("NAME"), QStringLiteral("Anna"));
    coll.add(QStringLiteral("CITY"), QStringLiteral("Berlin"));
    coll.add(QStringLiteral("PHONE"), QStringLiteral("1"));
    Sys().CollSetValueAtExistingKey(coll, QVariant(QStringLiteral("Bonn")), QStringLiteral("CITY"));
    EXPECT_EQ(coll.keys(), (QStringList{QStringLiteral("NAME"), QStringLiteral("PHONE"), QStringLiteral("CITY")}));
    EXPECT_EQ(coll.text(QStringLiteral("CITY")), QStringLiteral("Bonn"));
    // FAX is not in the collection, so the call leaves all three entries as they were rather than
    // appending one.
    Sys().CollSetValueAtExistingKey(coll, QVariant(QStringLiteral("x")), QStringLiteral("FAX"));
    EXPECT_EQ(coll.count(), 3);
    EXPECT_FALSE(coll.contains(QStringLiteral("FAX")));
}

} // namespace
