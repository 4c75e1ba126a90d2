/*
 * Polls the condition and checks the deadline only after it fails, so a condition that already
 * holds succeeds even with a zero timeout.
 */
#include "WaitFor.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace bmtest {

::testing::AssertionResult waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return ::testing::AssertionFailure() << "the condition did not hold within " << timeoutMs << " ms";
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Windows closed meanwhile are deleted as a running event loop would.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The pause keeps the loop from spinning when no events are pending.
        QThread::msleep(5);
    }
    return ::testing::AssertionSuccess();
}

} // namespace bmtest
