/*
 * Builds and tears down the data-store test environment. makeDatabase copies each table's template
 * files into a fresh folder, and DataTest::SetUp opens an administrator session on that folder
 * with a fixed clock and computer name, which TearDown clears again. LockHolder forks a child
 * process that opens a table through the engine, takes one lock, reports the outcome over a pipe
 * and keeps the lock until the parent closes the second pipe. The other helpers read rows and the
 * identifier table through the session's engine, and each closes the table it opens.
 */
#include "DataFixture.h"

#include "common/Clock.h"
#include "common/ProgramEnv.h"
#include "data/Schema.h"

#include <QDir>
#include <QFile>

#include <sys/wait.h>
#include <unistd.h>

namespace bmtest {

QString templatesDir() { return programDir(); }

// Each table gets its .dbf and .cdx, and its .fpt too when it has memo fields. Copying stops at
// the first failure and leaves the files already copied in place. QFile::copy refuses to
// overwrite, so the folder must not already hold these names.
bool makeDatabase(const QString& folder)
{
    const QDir program(templatesDir());
    for (Schema::Table t : Schema::allTables()) {
        QStringList exts{QStringLiteral(".dbf"), QStringLiteral(".cdx")};
        if (Schema::table(t).hasMemo())
            exts.append(QStringLiteral(".fpt"));
        for (const QString& ext : exts) {
            const QString name = Schema::tableName(t) + ext;
            if (!QFile::copy(program.filePath(Schema::templateName(name)), QDir(folder).filePath(name)))
                return false;
        }
    }
    return true;
}

// `ready` carries one byte from child to parent, '1' when the lock was taken. The child blocks on
// `release` until the parent closes its write end, then exits and so drops the lock. If a pipe
// cannot be made, m_pid stays -1 and holding() is false.
LockHolder::LockHolder(const QString& tablePath, long recno)
{
    int ready[2];
    int release[2];
    if (pipe(ready) != 0 || pipe(release) != 0)
        return;
    const std::string path = tablePath.toStdString();
    m_pid = fork();
    if (m_pid == 0) {
        // The child touches only the engine, never Qt.
        close(ready[0]);
        close(release[1]);
        CODE4* c4 = d4init_v();
        DATA4* table = c4 ? d4open(c4, path.c_str()) : nullptr;
        bool ok = false;
        // Record 0 takes the lock at the engine's header-lock offset instead of a record lock.
        if (table && recno == 0)
            ok = c4->waitLock(table->dataFile(), xbase::Table::kHeaderLockOffset).isOk();
        else if (table)
            ok = d4lock(table, recno) == 0;
        const char answer = ok ? '1' : '0';
        (void)!write(ready[1], &answer, 1);
        char done;
        (void)!read(release[0], &done, 1);
        // _exit runs no atexit handlers or static destructors inherited from the test process.
        _exit(0);
    }
    // The parent closes its copies of the child's ends. A child that dies without writing then
    // gives end of file on `ready` instead of a hang, and a failed fork ends the same way.
    close(ready[1]);
    close(release[0]);
    char answer = '0';
    m_holding = read(ready[0], &answer, 1) == 1 && answer == '1';
    close(ready[0]);
    m_release = release[1];
}

// Closing `release` ends the child's blocking read, and waitpid reaps it. The lock is therefore
// gone before the destructor returns.
LockHolder::~LockHolder()
{
    if (m_release >= 0)
        close(m_release);
    if (m_pid > 0)
        waitpid(m_pid, nullptr, 0);
}

void DataTest::SetUp()
{
    // GTEST_SKIP in SetUp skips the test body. A failed assertion below ends the test before it
    // runs.
    if (!makeDatabase(m_folder.path()))
        GTEST_SKIP() << "the table templates are not built in " << programDir().toStdString();
    ASSERT_TRUE(m_db.startSession(m_folder.path(), 1000, QStringLiteral("admin")));
    code4lockDelay(m_db.CBEngine(), 5);
    m_db.CBEngine()->settings().lockBudgetMs = 1000;
    Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(14, 5, 9)));
    ProgramEnv::setComputerName(QStringLiteral("DESK1"));
}

void DataTest::TearDown()
{
    m_db.endSession();
    Clock::clearFixed();
    ProgramEnv::setComputerName(std::nullopt);
}

RecColl DataTest::newColl(const QString& path, const QString& rectype, int rowid)
{
    return blankRow(path, rectype, rowid);
}

int DataTest::saveNew(const QString& path, const QString& rectype, const QList<std::pair<QString, QString>>& fields)
{
    return saveBlankRow(path, rectype, fields);
}

// A failed read returns the collection cleared, so callers test for emptiness.
RecColl DataTest::read(const QString& path, int rowid, const QString& rectype)
{
    RecColl coll(path, rowid, rectype);
    if (!m_db.ReadRecord(coll, true))
        coll.clear();
    return coll;
}

// Scans every row and keeps the lastid of the last row whose tblname matches, or -1. The character
// field is read over its full padded width and trimmed before comparing.
int DataTest::lastId(const QString& tableName)
{
    DATA4* ids = m_db.OpenTable(m_db.LastIDTable());
    if (!ids)
        return -1;
    int result = -1;
    for (int rc = d4top(ids); rc == 0; rc = d4skip(ids, 1)) {
        FIELD4* name = d4field(ids, "tblname");
        if (QString::fromLatin1(f4ptr(name), f4len_v(name)).trimmed() == tableName)
            result = int(f4long(d4field(ids, "lastid")));
    }
    d4close(ids);
    return result;
}

// Unlike lastId, this stops at the first match. Record numbers start at 1, so 0 means no match or
// that the table did not open.
long DataTest::idRowOf(const QString& tableName)
{
    DATA4* ids = m_db.OpenTable(m_db.LastIDTable());
    if (!ids)
        return 0;
    long recno = 0;
    for (int rc = d4top(ids); rc == 0 && recno == 0; rc = d4skip(ids, 1)) {
        FIELD4* name = d4field(ids, "tblname");
        if (QString::fromLatin1(f4ptr(name), f4len_v(name)).trimmed() == tableName)
            recno = d4recNo(ids);
    }
    d4close(ids);
    return recno;
}

// Covers prompts of every kind, not only message boxes.
QStringList DataTest::shownTexts() const
{
    QStringList texts;
    for (const ShownPrompt& p : m_prompts.shown())
        texts.append(p.text);
    return texts;
}

} // namespace bmtest
