/*
 * Starts and ends sessions of the clsDB singleton and builds its table file paths. startSession
 * refuses while a Busy hold is kept, ends any earlier session, then starts the engine before
 * recording the login, so a failed start leaves the session closed. Data and index paths come from
 * the database folder and template paths from the program folder, all joined by MakePath.
 */
#include "data/clsDB.h"

#include "common/ProgramEnv.h"
#include "data/Schema.h"

#include <QDir>

clsDB& clsDB::instance()
{
    // Built on the first call and destroyed at program exit, when the destructor ends any open
    // session.
    static clsDB db;
    return db;
}

clsDB::~clsDB() { endSession(); }

bool clsDB::startSession(const QString& folder, qint32 loginId, const QString& loginName)
{
    if (IsBusy())
        return false;
    // The earlier session's engine is shut down before a new one starts, so only one engine is
    // held at a time.
    endSession();
    if (!startEngine(folder))
        return false;
    // The login is recorded only after the engine has started; a failed start returns with the
    // session already ended.
    m_loginId = loginId;
    m_loginName = loginName;
    m_isOpen = true;
    return true;
}

void clsDB::endSession()
{
    if (IsBusy())
        return;
    KeepIdTableOpen(false);
    m_isOpen = false;
    m_dbPath.clear();
    m_loginName.clear();
    m_loginId = -1;
    if (m_engine) {
        (void)d4initUndo(m_engine);
        // A shut-down engine is never used again: null instead of a dangling handle.
        m_engine = nullptr;
    }
}

QString clsDB::MakePath(const QString& folder, const QString& name) const
{
    if (folder.isEmpty())
        return name;
    // Example: "/db" with "bcccust.dbf" and "/db/" with "bcccust.dbf" both give "/db/bcccust.dbf".
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QString clsDB::DBDefaultPath() const { return MakePath(QDir::homePath(), QStringLiteral("BMKData")); }

QString clsDB::programPath(const QString& name) const { return MakePath(ProgramEnv::programFolder(), name); }

QString clsDB::dataPath(int table, const char* ext) const
{
    return MakePath(m_dbPath, Schema::tableName(Schema::Table(table)) + QLatin1String(ext));
}

QString clsDB::sourcePath(int table) const
{
    // The template copied in for a missing table file: the table name with ".cd_", in the program
    // folder.
    return programPath(Schema::tableName(Schema::Table(table)) + QLatin1String(".cd_"));
}

QString clsDB::ReportColumnsTable() const { return programPath(Schema::reportColumnsFileName()); }
QString clsDB::MailMergeTable() const { return programPath(Schema::mailMergeFileName()); }

QList<clsDBFile> clsDB::DataFilePaths() const
{
    QList<clsDBFile> files;
    for (Schema::Table t : Schema::allTables()) {
        const int i = int(t);
        // One entry per table, in allTables order: its data file, its index file and its template.
        files.append(clsDBFile{dataPath(i, ".dbf"), dataPath(i, ".cdx"), sourcePath(i)});
    }
    return files;
}
