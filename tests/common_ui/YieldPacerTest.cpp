#include "common/ui/YieldPacer.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Posts a call that counts itself once the event loop serves it.
void post(int* served)
{
    QMetaObject::invokeMethod(
        qApp, [served] { ++*served; }, Qt::QueuedConnection);
}

TEST(YieldPacer, ServesEventsAtTheFirstAskAndThenOnlyOnceTheIntervalHasPassed)
{
    int served = 0;
    YieldPacer pacer;
    post(&served);
    EXPECT_TRUE(pacer.yieldIfDue());
    EXPECT_EQ(served, 1);
    post(&served);
    EXPECT_FALSE(pacer.yieldIfDue());
    EXPECT_EQ(served, 1);
    pacer.yieldNow();
    EXPECT_EQ(served, 2);
    // Serving now started the interval again.
    post(&served);
    EXPECT_FALSE(pacer.yieldIfDue());
    EXPECT_EQ(served, 2);
    QThread::msleep(ProgressPace::kPauseMs + 5);
    EXPECT_TRUE(pacer.yieldIfDue());
    EXPECT_EQ(served, 3);
}

// As the progress of work that paces itself: each report serves the
// events, and the work is stopped once the flag it was given is set.
TEST(YieldPacer, AReportServesEventsAndStopsTheWorkOnceItsFlagIsSet)
{
    int served = 0;
    bool stop = false;
    YieldPacer pacer(&stop);
    for (int report = 1; report <= 2; ++report) {
        post(&served);
        EXPECT_TRUE(pacer.report(-1));
        EXPECT_EQ(served, report);
    }
    stop = true;
    post(&served);
    EXPECT_FALSE(pacer.report(-1));
    EXPECT_EQ(served, 3);
    EXPECT_TRUE(YieldPacer().report(-1));
}

} // namespace
