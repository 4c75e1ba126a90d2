/*
 * Checks LongWorkGuard, which refuses a second begin while work runs. end reports whether a close
 * was asked during the work. putOffClose ignores a close event and records it, but only while work
 * runs; when idle it leaves the event accepted and returns false.
 */
#include "common/ui/LongWorkGuard.h"

#include <QCloseEvent>
#include <gtest/gtest.h>

namespace {

TEST(LongWorkGuard, ASecondStartIsRefusedWhileWorkRuns)
{
    LongWorkGuard work;
    EXPECT_TRUE(work.begin());
    EXPECT_FALSE(work.begin());
    EXPECT_TRUE(work.running());
    // No close was asked during this run, so end returns false.
    EXPECT_FALSE(work.end());
    EXPECT_FALSE(work.running());
    EXPECT_TRUE(work.begin());
}

TEST(LongWorkGuard, ACloseDuringTheWorkIsPutOffUntilItsEndAndSpentThere)
{
    LongWorkGuard work;
    QCloseEvent idle;
    idle.accept();
    EXPECT_FALSE(work.putOffClose(&idle));
    EXPECT_TRUE(idle.isAccepted());

    ASSERT_TRUE(work.begin());
    QCloseEvent during;
    during.accept();
    EXPECT_TRUE(work.putOffClose(&during));
    EXPECT_FALSE(during.isAccepted());
    EXPECT_TRUE(work.closeAsked());
    EXPECT_TRUE(*work.closeAskedFlag());
    // end reports the put-off close with true and then clears it.
    EXPECT_TRUE(work.end());

    // The close was spent: work after a close the window refused ends
    // without closing it.
    EXPECT_FALSE(work.closeAsked());
    ASSERT_TRUE(work.begin());
    EXPECT_FALSE(work.end());
}

} // namespace
