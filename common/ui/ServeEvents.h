#pragma once

#include "common/Progress.h"

#include <QCoreApplication>

// The progress of long work in a window that shows no wait dialog of its
// own: each report serves the window's events. The work may go on until
// `stop` is set (a close asked for meanwhile); without one, always.
class ServeEvents final : public Progress {
public:
    explicit ServeEvents(const bool* stop = nullptr) : m_stop(stop) {}
    bool report(int) override
    {
        QCoreApplication::processEvents();
        return !(m_stop && *m_stop);
    }
    void setMessage(const QString&) override {}

private:
    const bool* m_stop;
};
