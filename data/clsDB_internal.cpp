/*
 * Helpers shared by clsDB's members: raising faults from error numbers or negative engine codes,
 * reading required collection entries, converting field text through Windows-1252, and seeking an
 * exact key. LockAttempts and AppendLock are scope guards. The first changes the engine's lock
 * attempts and delay and puts them back on destruction; the second holds the table's header lock
 * byte until it is released. LockBudget records the engine's refused-lock count at its start, so
 * that a later fault can be recognised as a refused lock, and WriteFault carries that flag to the
 * message shown.
 */
#include "data/clsDB_internal.h"

#include "common/Win1252.h"
#include "common/clsSystem.h"
#include "data/Schema.h"

#include <algorithm>
#include <vector>

namespace dbdetail {

void raise(long number, const QString& description) { throw Fault{RunError::make(number, description)}; }

void raiseEngine(CODE4* engine, int code) { throw Fault{engineError(engine, code)}; }

int check(CODE4* engine, int code)
{
    // Only negative codes raise; zero and positive results, such as a seek's not-found codes, pass
    // through for the caller to test.
    if (code < 0)
        raiseEngine(engine, code);
    return code;
}

namespace {

const QVariant& needEntry(const RecColl& coll, const QString& key)
{
    const QVariant* v = coll.find(key);
    // An entry that is present but holds an invalid QVariant counts as missing.
    if (!v || !v->isValid())
        raise(5, QStringLiteral("Invalid procedure call or argument: no entry '") + key + QLatin1Char('\''));
    return *v;
}

} // namespace

QVariant need(const RecColl& coll, const QString& key) { return needEntry(coll, key); }

QString needText(const RecColl& coll, const QString& key) { return needEntry(coll, key).toString(); }

const QStringList& writeKeys(const Schema::RecordType& rt)
{
    // Built once on the first call, with one list per record type in allRecordTypes order, so the
    // index below lines up with it.
    static const std::vector<QStringList> keys = [] {
        std::vector<QStringList> all;
        for (const Schema::RecordType& type : Schema::allRecordTypes()) {
            QStringList names;
            for (const Schema::KindField& f : type.writes)
                names.append(QLatin1String(f.name));
            all.push_back(names);
        }
        return all;
    }();
    const std::span<const Schema::RecordType> types = Schema::allRecordTypes();
    // The index is rt's position in the span, so rt must be an element of Schema::allRecordTypes()
    // itself, not a copy of one.
    return keys[size_t(&rt - types.data())];
}

qint32 needLong(const RecColl& coll, const QString& key)
{
    const QVariant& v = needEntry(coll, key);
    // A whole number is its own value; its text would read back the same.
    if (v.typeId() == QMetaType::Int)
        return v.toInt();
    bool ok = false;
    // Any other value goes through its text: e.g. " 12.6 " reads 12.6 and rounds to 13, while
    // "abc" raises 13.
    const double d = v.toString().trimmed().toDouble(&ok);
    if (!ok)
        raise(13, QStringLiteral("Type mismatch: '") + key + QLatin1Char('\''));
    // Checked before rounding and casting, so the cast cannot overflow: 2147483647.4 passes and
    // rounds to 2147483647, while 2147483647.6 raises 6.
    if (d < -2147483648.0 || d > 2147483647.0)
        raise(6, QStringLiteral("Overflow: '") + key + QLatin1Char('\''));
    return qint32(qRound64(d));
}

void addEntry(RecColl& coll, const QString& key, const QVariant& value)
{
    if (!coll.add(key, value))
        raise(457, QStringLiteral("This key is already associated with an element of this collection: ") + key);
}

FIELD4* needField(DATA4* table, const QString& name) { return needField(table, name.toLatin1().constData()); }

QString fieldText(FIELD4* field) { return fromWin1252(f4ptr(field), f4len_v(field)); }

QString memoText(FIELD4* field)
{
    const char* text = f4memoPtr(field);
    // A null memo pointer is treated as an I/O error of the field's engine.
    if (!text)
        raiseEngine(&field->table().engine(), C4_ERR_IO);
    return fromWin1252(text, qsizetype(f4memoLenVB(field)));
}

void assignText(FIELD4* field, const QString& text)
{
    const std::string bytes = toWin1252(text);
    check(&field->table().engine(), f4assignNVB(field, bytes.data(), int(bytes.size())));
}

QString trimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Only the space character is stripped; tabs and other white space count as text.
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

namespace {

constexpr int kWriteAttempts = 10;

// The delay between attempts that makes them last the whole budget.
int delayCovering(const CODE4* engine)
{
    const int budget = std::max(0, engine->settings().lockBudgetMs);
    // Spreads the budget over the 9 gaps between 10 attempts, rounded up: a budget of 1000 ms
    // gives (1000+8)/9 = 112 ms per delay. A negative budget counts as 0 and gives 0.
    return (budget + kWriteAttempts - 2) / (kWriteAttempts - 1);
}

} // namespace

// The attempts count before is what the setter returns, and the delay before is read before the
// body changes it, so the destructor can restore both.
LockAttempts::LockAttempts(CODE4* engine, Delay delay)
    : m_engine(engine), m_attemptsBefore(code4lockAttempts(engine, kWriteAttempts)),
      m_delayBefore(engine->settings().lockDelayMs)
{
    if (delay == Delay::WholeBudget)
        code4lockDelay(engine, delayCovering(engine));
}

LockAttempts::~LockAttempts()
{
    // Restored in the reverse order of the constructor's changes.
    code4lockDelay(m_engine, m_delayBefore);
    code4lockAttempts(m_engine, m_attemptsBefore);
}

LockBudget::LockBudget(CODE4* engine) : m_engine(engine)
{
    // Without an engine no deadline is set, and refused() stays false.
    if (!engine)
        return;
    m_refusedBefore = engine->locksRefused();
    m_deadline.emplace(*engine);
}

// Any rise in the engine's refused-lock count since construction means a lock was refused.
bool LockBudget::refused() const { return m_engine && m_engine->locksRefused() != m_refusedBefore; }

void WriteFault::tell(const QString& locked, const QString& label, int style) const
{
    if (refused)
        MsgBox(locked, style);
    else
        Sys().ShowError(label, error);
}

} // namespace dbdetail

namespace dbdetail {

AppendLock::AppendLock(CODE4* engine, DATA4* table)
    : m_table(table), m_status(engine->waitFileLock(table->dataFile(), xbase::Table::kHeaderLockOffset))
{
    // m_held follows the wait's status, so release unlocks only a lock that was actually taken.
    m_held = m_status.isOk();
}

void AppendLock::release()
{
    // Clearing m_held makes release idempotent, so the destructor may call it again after an
    // explicit release.
    if (m_held)
        (void)m_table->dataFile().unlock(xbase::Table::kHeaderLockOffset, 1);
    m_held = false;
}

} // namespace dbdetail

namespace dbdetail {

void raiseIfFailed(const TableWalk& walk)
{
    if (!walk.ok())
        throw Fault{walk.status()};
}

FIELD4* needField(DATA4* table, const char* name)
{
    TableWalk walk(table);
    // The walk records a failure instead of throwing; raiseIfFailed turns that failure into a
    // Fault.
    FIELD4* f = walk.field(name);
    raiseIfFailed(walk);
    return f;
}

void selectTag(DATA4* table, const char* name)
{
    TableWalk walk(table);
    walk.selectTag(name);
    raiseIfFailed(walk);
}

void selectTag(DATA4* table, const QString& name) { selectTag(table, name.toLatin1().constData()); }

QStringView withoutTrailingBlanks(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == QLatin1Char(' '))
        --n;
    return QStringView(text).left(n);
}

int seekExact(DATA4* table, const QString& key, FIELD4* keyField)
{
    // Trailing blanks of the key are dropped, so a padded key and its trimmed form seek alike.
    const QString sought = withoutTrailingBlanks(key).toString();
    const int rc = check(&table->engine(), d4seek(table, toWin1252(sought).c_str()));
    if (rc != 0)
        return rc;
    // The seek matched the key's beginning; an equal key is as long.
    return withoutTrailingBlanks(fieldText(keyField)).size() == sought.size() ? 0 : C4_AFTER;
}

} // namespace dbdetail
