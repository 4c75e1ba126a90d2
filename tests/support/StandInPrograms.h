#pragma once

#include "TestSupport.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace bmtest {

// Stand-ins for the desktop's helper programs (xdg-open, xdg-email), first
// on PATH while the object lives. Each is a shell script of the given body;
// its output goes nowhere, so that one left running holds no test runner's
// pipe open. Stand-ins of ours still running when the object goes (one that
// sleeps on, as an opener does while its viewer is open) are ended then,
// and the event loop is served until whoever started them has heard of
// their end: what the program makes of it (a message of a failed launch)
// comes within the test that started them, never in the next one.
class StandInPrograms {
public:
    StandInPrograms();
    ~StandInPrograms();
    StandInPrograms(const StandInPrograms&) = delete;
    StandInPrograms& operator=(const StandInPrograms&) = delete;

    // Writes the stand-in `name` running `body` (lines of sh).
    void add(const QString& name, const QByteArray& body);
    // The process numbers of the stand-ins started so far, in order (each
    // above 1).
    QList<qint64> started() const;
    QString file(const QString& name) const { return m_folder.file(name); }

private:
    TempFolder m_folder;
    QString m_pids = m_folder.file(QStringLiteral("started.pids"));
    QByteArray m_oldPath;
};

} // namespace bmtest
