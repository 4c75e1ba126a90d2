#include "data/clsDB.h"

#include "common/PromptService.h"
#include "data/DbMessages.h"
#include "data/clsDB_internal.h"

#include <cerrno>
#include <cstring>

namespace {

// The file that a failed open names: the table's journal, index or memo
// file when the engine's message names one of them, else the table file.
QString failedFile(const QString& message, const QString& tablePath)
{
    const QString journal = tablePath + QLatin1String(".jnl");
    if (message.startsWith(journal + QLatin1String(": ")))
        return journal;
    const QString base = tablePath.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive) ? tablePath.chopped(4)
                                                                                        : tablePath;
    for (const QString& ext : {QStringLiteral(".cdx"), QStringLiteral(".fpt")}) {
        const qsizetype at = message.indexOf(base + ext, 0, Qt::CaseInsensitive);
        if (at >= 0)
            return message.mid(at, base.size() + ext.size());
    }
    return tablePath;
}

// What was wrong with the file, in a few plain words.
QString openFailureReason(const xbase::Status& status)
{
    const QString message = QString::fromLocal8Bit(status.message());
    const qsizetype colon = message.lastIndexOf(QLatin1String(": "));
    const QString detail = colon >= 0 ? message.mid(colon + 2) : message;
    if (status.isNotFound())
        return QStringLiteral("The file is missing.");
    if (status.isCorruption())
        return QStringLiteral("The file is damaged (") + detail + QStringLiteral(").");
    if (status.isLocked())
        return QStringLiteral("The file is locked by another program.");
    // The engine's own words on a journal it cannot play back or write:
    // whose it is and who can put it right.
    if (message.section(QLatin1String(": "), 0, 0).endsWith(QLatin1String(".jnl")))
        return detail.left(1).toUpper() + detail.mid(1) + QLatin1Char('.');
    if (detail == QString::fromLocal8Bit(std::strerror(EACCES))
        || detail == QString::fromLocal8Bit(std::strerror(EROFS)))
        return QStringLiteral("The file is read-only or may not be written to.");
    return QStringLiteral("The system reports: ") + detail + QLatin1Char('.');
}

} // namespace

DATA4* clsDB::OpenTable(const QString& path)
{
    // The report column catalogue ships in the program folder, which the
    // users of an installed program may not write: it is only ever read.
    const bool catalogue = m_engine && path == ReportColumnsTable();
    const int readOnly = catalogue ? code4readOnly(m_engine, 1) : 0;
    DATA4* table = m_engine ? d4open(m_engine, path.toLocal8Bit().constData()) : nullptr;
    if (catalogue)
        code4readOnly(m_engine, readOnly);
    if (!table) {
        QString file = path;
        QString reason;
        if (m_engine) {
            const xbase::Status& status = m_engine->lastError();
            file = failedFile(QString::fromLocal8Bit(status.message()), path);
            reason = openFailureReason(status);
        }
        MsgBox(DbMsg::unableToOpen(file, reason), MsgStyle::Critical | MsgStyle::OkOnly);
        if (m_engine)
            m_lastResult = code4errorCode(m_engine, 0);
    }
    return table;
}
