#include "DataFixture.h"
#include "ScriptedDbWindows.h"

#include "data/CategoryTypes.h"
#include "xbase/IndexCheck.h"
#include "xbase/Journal.h"

#include <QFile>

#include <chrono>
#include <functional>

namespace bmtest {
namespace {

using namespace std::chrono;

QString withExtension(const QString& tablePath, const char* ext) { return tablePath.chopped(4) + QLatin1String(ext); }

class LockBudgetTest : public DataTest {
protected:
    static constexpr milliseconds kBudget{1000};
    // How late a loaded machine may run a process whose wait has ended.
    static constexpr milliseconds kSlack{1500};
    // A holder that is never let go is let go by the watchdog after this:
    // a wait that outlasts it waited past the budget.
    static constexpr milliseconds kWatchdog = kBudget + kSlack + milliseconds(2000);

    void SetUp() override
    {
        DataTest::SetUp();
        if (IsSkipped())
            return;
        m_db.CBEngine()->settings().lockBudgetMs = int(kBudget.count());
    }

    // What a table's data, index and memo files hold. The index's change
    // counter is left out: a save that is put back moves it, so that
    // readers read its pages again.
    QList<QByteArray> filesOf(const QString& tablePath) const
    {
        QList<QByteArray> all;
        for (const char* ext : {".dbf", ".cdx", ".fpt"}) {
            QFile f(withExtension(tablePath, ext));
            QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            if (QLatin1String(ext) == QLatin1String(".cdx") && bytes.size() >= 12)
                bytes.replace(8, 4, QByteArray(4, '\0'));
            all.append(bytes);
        }
        return all;
    }

    // The record number of the row `rowid` of a table.
    long recordOf(const QString& tablePath, qint32 rowid, const char* tag = "rowid")
    {
        DATA4* t = m_db.OpenTable(tablePath);
        if (!t)
            return 0;
        long recno = 0;
        if (d4tagSelect(t, d4tag(t, tag)) == 0 && d4seekDouble(t, rowid) == 0)
            recno = d4recNo(t);
        d4close(t);
        return recno;
    }

    bool saveCustomer(qint32 rowid, const QString& company)
    {
        RecColl coll = newColl(m_db.CustomerTable(), QStringLiteral("_customer"), rowid);
        coll.set(QStringLiteral("company"), company);
        coll.set(QStringLiteral("notes"), company + QStringLiteral(" keeps its notes in the memo file"));
        return m_db.SaveRecord(coll, false);
    }
};

// A program stopped while it holds a lock of a table keeps every other
// user's save of that table waiting. The save gives up within the
// session's lock budget (the row's own lock after its few tries), says
// which lock refused it with the message of its kind, writes nothing, and
// goes through once the holder has gone on. A wait that lasts a moment is
// told to the windows with the table's name.
TEST_F(LockBudgetTest, ASaveBesideAStoppedLockHolderGivesUpWithinTheBudgetAndLaterGoesThrough)
{
    const qint32 acme = saveNew(m_db.CustomerTable(), QStringLiteral("_customer"),
                                {{QStringLiteral("company"), QStringLiteral("Acme")}});
    ASSERT_GE(acme, 1000);
    DATA4* cat = m_db.OpenTable(m_db.CategoryTable());
    ASSERT_NE(cat, nullptr);
    ASSERT_GE(m_db.AddCategory(QStringLiteral("Utah"), CatType::State, cat), 1000);
    const QString customers = m_db.CustomerTable();
    const QString ids = m_db.LastIDTable();
    const long acmeRecord = recordOf(customers, acme);
    const long catIdRow = idRowOf(QStringLiteral("bcccat.dbf"));
    ASSERT_GT(acmeRecord, 0);
    ASSERT_GT(catIdRow, 0);

    const QString updateLocked = QStringLiteral("RECORD LOCKED: Unable to update record!");
    const QString idLocked = QStringLiteral("RECORD LOCKED: Unable to get next id (locked)!");
    const QString deleteLocked = QStringLiteral("RECORD LOCKED: Unable to Delete from ") + customers
        + QStringLiteral("(id=%1) !").arg(acme);
    const uint64_t appendLock = xbase::Table::kHeaderLockOffset;
    const uint64_t journalLock = xbase::Journal::kLockOffset;
    const uint64_t indexLock = 0x7FFFFFFE; // of the .cdx
    int n = 0;
    struct Case {
        const char* held;
        QString file;
        uint64_t offset;
        const char* what;
        std::function<bool()> run;
        QString message;
        QString unchanged; // the table whose files stay as they were
        milliseconds waits;
        QString waitedFor; // told to the windows; empty: too short to tell
    };
    const Case cases[] = {
        {"the customers' append lock", customers, appendLock, "new customer",
         [&] { return saveCustomer(-1, QStringLiteral("New %1").arg(++n)); }, updateLocked, customers, kBudget,
         QStringLiteral("bcccust.dbf")},
        {"the identifiers' journal lock", ids, journalLock, "new customer",
         [&] { return saveCustomer(-1, QStringLiteral("New %1").arg(++n)); }, idLocked, ids, kBudget,
         QStringLiteral("bccid.dbf")},
        {"the customers' journal lock", customers, journalLock, "customer changed",
         [&] { return saveCustomer(acme, QStringLiteral("Acme %1").arg(++n)); }, updateLocked, customers, kBudget,
         QStringLiteral("bcccust.dbf")},
        {"the customer's row", customers, xbase::Table::recordLockOffset(uint32_t(acmeRecord)), "customer changed",
         [&] { return saveCustomer(acme, QStringLiteral("Acme %1").arg(++n)); }, updateLocked, customers,
         milliseconds(45), QString()},
        {"the customers' index lock", withExtension(customers, ".cdx"), indexLock, "customer changed",
         [&] { return saveCustomer(acme, QStringLiteral("Acme %1").arg(++n)); },
         QStringLiteral("Unable to open: ") + withExtension(customers, ".cdx")
             + QStringLiteral("\r\n\r\nThe file is locked by another program."),
         customers, kBudget, QStringLiteral("bcccust.dbf")},
        {"the customers' memo lock", withExtension(customers, ".fpt"), 0, "new customer",
         [&] { return saveCustomer(-1, QStringLiteral("New %1").arg(++n)); }, updateLocked, customers, kBudget,
         QStringLiteral("bcccust.dbf")},
        {"the identifier row of the categories (waited for without a count of tries)", ids,
         xbase::Table::recordLockOffset(uint32_t(catIdRow)), "new category",
         [&] { return m_db.AddCategory(QStringLiteral("State %1").arg(++n), CatType::State, cat) >= 1000; }, idLocked,
         ids, kBudget, QStringLiteral("bccid.dbf")},
        {"the customers' journal lock", customers, journalLock, "customer deleted",
         [&] { return m_db.DeleteRecord(acme, customers); }, deleteLocked, customers, kBudget,
         QStringLiteral("bcccust.dbf")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.held) + " held, " + c.what);
        ScriptedDbWindows windows;
        const auto before = filesOf(c.unchanged);
        StoppedProcess holder(holdingLock(c.file, c.offset), kWatchdog);
        ASSERT_TRUE(holder.stopped());
        m_prompts.clear();
        const steady_clock::time_point start = steady_clock::now();
        EXPECT_FALSE(c.run());
        const auto waited = steady_clock::now() - start;
        EXPECT_GE(waited, c.waits);
        EXPECT_LT(waited, c.waits + kSlack);
        EXPECT_EQ(shownTexts(), QStringList{c.message});
        EXPECT_EQ(filesOf(c.unchanged), before) << "the refused write left part of itself behind";
        const QStringList heard = windows.takeWaitsHeard();
        if (c.waitedFor.isEmpty())
            EXPECT_TRUE(heard.isEmpty()) << heard.join(QLatin1Char(',')).toStdString();
        else
            EXPECT_EQ(heard,
                      (QStringList{QStringLiteral("on ") + c.waitedFor, QStringLiteral("ended ") + c.waitedFor}));

        ASSERT_TRUE(holder.resume());
        m_prompts.clear();
        EXPECT_TRUE(c.run());
        EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join(QLatin1Char(',')).toStdString();
    }
    d4close(cat);
    DATA4* cust = m_db.OpenTable(customers);
    ASSERT_NE(cust, nullptr);
    std::vector<std::string> problems;
    ASSERT_TRUE(xbase::checkIndex(*cust, &problems).isOk());
    EXPECT_TRUE(problems.empty()) << problems.front();
    d4close(cust);
}

// Every save of a table locks the table's identifier row for the moment of
// one write. A writer that a busy machine keeps from running holds it for
// longer than a row's tries (10 of 100 ms): the save waits it out. A program
// stopped while it holds the row refuses the save within the budget, with
// the message of its kind and nothing written.
TEST_F(LockBudgetTest, ASaveWaitsOutAnIdentifierRowHolderWithinTheBudget)
{
    ASSERT_GE(saveNew(m_db.CustomerTable(), QStringLiteral("_customer"),
                      {{QStringLiteral("company"), QStringLiteral("Acme")}}),
              1000);
    const QString customers = m_db.CustomerTable();
    const QString ids = m_db.LastIDTable();
    const long idRow = idRowOf(QStringLiteral("bcccust.dbf"));
    ASSERT_GT(idRow, 0);
    code4lockDelay(m_db.CBEngine(), 100);
    struct Case {
        const char* holder;
        milliseconds budget;
        milliseconds lettingGoAfter;
        bool saved;
    };
    const Case cases[] = {
        {"a writer that lets go after 1.8 s", seconds(10), milliseconds(1800), true},
        {"a stopped program", kBudget, kWatchdog, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holder);
        m_db.CBEngine()->settings().lockBudgetMs = int(c.budget.count());
        const int next = lastId(QStringLiteral("bcccust.dbf"));
        const auto idsBefore = filesOf(ids);
        const auto customersBefore = filesOf(customers);
        StoppedProcess holder(holdingLock(ids, xbase::Table::recordLockOffset(uint32_t(idRow))), c.lettingGoAfter);
        ASSERT_TRUE(holder.stopped());
        m_prompts.clear();
        const steady_clock::time_point start = steady_clock::now();
        EXPECT_EQ(saveCustomer(-1, QStringLiteral("New %1").arg(++n)), c.saved);
        const auto waited = steady_clock::now() - start;
        if (c.saved) {
            EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join(QLatin1Char(',')).toStdString();
            EXPECT_GE(waited, c.lettingGoAfter - milliseconds(100));
            EXPECT_EQ(lastId(QStringLiteral("bcccust.dbf")), next + 1);
        } else {
            EXPECT_GE(waited, c.budget);
            EXPECT_LT(waited, c.budget + kSlack);
            EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("RECORD LOCKED: Unable to get next id (locked)!")});
            EXPECT_EQ(filesOf(ids), idsBefore) << "the refused save left part of itself behind";
            EXPECT_EQ(filesOf(customers), customersBefore) << "the refused save left part of itself behind";
        }
        ASSERT_TRUE(holder.resume());
    }
    m_prompts.clear();
    EXPECT_TRUE(saveCustomer(-1, QStringLiteral("After")));
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join(QLatin1Char(',')).toStdString();
}

// The waits of one save end together within one budget from its start (its
// identifier's wait and its append's alike): a save that waited most of the
// budget for the identifiers' journal lock gives up on a stopped holder of
// the customers' append lock when that budget is spent, not a budget later.
TEST_F(LockBudgetTest, TheWaitsOfOneSaveEndTogetherWithinOneBudget)
{
    const milliseconds budget(3000);
    const milliseconds journalLetGoAfter(2500);
    m_db.CBEngine()->settings().lockBudgetMs = int(budget.count());
    const QString customers = m_db.CustomerTable();
    const auto before = filesOf(customers);
    StoppedProcess append(holdingLock(customers, xbase::Table::kHeaderLockOffset), budget + kWatchdog);
    ASSERT_TRUE(append.stopped());
    StoppedProcess journal(holdingLock(m_db.LastIDTable(), xbase::Journal::kLockOffset), journalLetGoAfter);
    ASSERT_TRUE(journal.stopped());
    const steady_clock::time_point start = steady_clock::now();
    EXPECT_FALSE(saveCustomer(-1, QStringLiteral("Waiting Inc")));
    const auto waited = steady_clock::now() - start;
    EXPECT_GE(waited, budget);
    EXPECT_LT(waited, budget + kSlack);
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("RECORD LOCKED: Unable to update record!")});
    EXPECT_EQ(filesOf(customers), before);
}

// A program stopped half-way through its own save of a row: another user's
// save of the same table waits for it no longer than the budget, fails
// without writing, and succeeds once the stopped one has finished; both
// rows are there, every tag in step.
TEST_F(LockBudgetTest, ASaveBesideAProgramStoppedInsideItsOwnSaveFailsWithinTheBudget)
{
    const QString customers = m_db.CustomerTable();
    StoppedProcess other(stoppedInsideASave(customers,
                                            [](xbase::Table& t) {
                                                return t.appendStart().isOk()
                                                    && t.field("company")->assignText("Stopped Ltd").isOk()
                                                    && t.field("rowid")->assignLong(999).isOk() && t.append().isOk();
                                            }),
                         kWatchdog);
    ASSERT_TRUE(other.stopped());
    const auto before = filesOf(customers);
    const steady_clock::time_point start = steady_clock::now();
    EXPECT_FALSE(saveCustomer(-1, QStringLiteral("Waiting Inc")));
    const auto waited = steady_clock::now() - start;
    EXPECT_GE(waited, kBudget);
    EXPECT_LT(waited, kBudget + kSlack);
    // The table cannot even be opened while the stopped program's save is
    // under way: the opener names it.
    EXPECT_EQ(shownTexts(),
              QStringList{QStringLiteral("Unable to open: ") + customers
                          + QStringLiteral("\r\n\r\nThe file is locked by another program.")});
    EXPECT_EQ(filesOf(customers), before);

    ASSERT_TRUE(other.resume());
    m_prompts.clear();
    EXPECT_TRUE(saveCustomer(-1, QStringLiteral("Waiting Inc")));
    EXPECT_TRUE(shownTexts().isEmpty());
    DATA4* cust = m_db.OpenTable(customers);
    ASSERT_NE(cust, nullptr);
    EXPECT_EQ(d4recCountDo(cust), 2);
    std::vector<std::string> problems;
    ASSERT_TRUE(xbase::checkIndex(*cust, &problems).isOk());
    EXPECT_TRUE(problems.empty()) << problems.front();
    d4close(cust);
}

} // namespace
} // namespace bmtest
