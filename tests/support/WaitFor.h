#pragma once

#include <gtest/gtest.h>

#include <functional>

namespace bmtest {

// Serves the event loop until `condition` holds or `timeoutMs` have passed.
// The result is a GoogleTest verdict: EXPECT_TRUE / ASSERT_TRUE it, and a
// condition that never held fails the test with the time it was given.
[[nodiscard]] ::testing::AssertionResult waitFor(const std::function<bool()>& condition, int timeoutMs = 5000);

// The same for a value: serves events until `current()` equals `expected`;
// a failure shows the last value seen beside the one expected.
template <typename Current, typename T>
[[nodiscard]] ::testing::AssertionResult waitForValue(Current current, const T& expected, int timeoutMs = 5000)
{
    if (waitFor([&] { return current() == expected; }, timeoutMs))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "still " << ::testing::PrintToString(current()) << " after " << timeoutMs
                                         << " ms; expected " << ::testing::PrintToString(expected);
}

} // namespace bmtest
