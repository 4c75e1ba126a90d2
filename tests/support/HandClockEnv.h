#pragma once

#include "xbase/Env.h"

#include <cstdint>

// The real file system with a clock that stands still until a test moves
// it: what the engine trusts for a while (records read ahead, an index's
// change counter) ages only when the test says so, without waiting.
class HandClockEnv final : public xbase::EnvWrapper {
public:
    explicit HandClockEnv(xbase::Env* target = xbase::Env::standard()) : EnvWrapper(target) {}

    int64_t nowMillis() override { return m_now; }
    void advanceMillis(int64_t ms) { m_now += ms; }

private:
    int64_t m_now = 0;
};
