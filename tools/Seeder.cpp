/*
 * Drives the seeding in a fixed order: category lists, then users, then customers with their
 * product rows, then issues with their actions, each step stopping at its first failure. Later
 * steps draw on identifiers that earlier ones gathered in m_categories, m_users, m_customers and
 * m_customerPs, so the order in run cannot change. All randomness comes from m_rng, so the same
 * seed and counts give the same sequence of draws. Every row except the category items goes
 * through save, which counts it and times the database object's SaveRecord.
 */
#include "Seeder.h"

#include "SeedWords.h"
#include "common/Win1252.h"
#include "data/Schema.h"
#include "data/ShippedData.h"
#include "data/clsDB.h"

#include <QElapsedTimer>

#include <algorithm>
#include <ostream>

// Only a reference to the log is kept, so the stream must outlive the Seeder.
Seeder::Seeder(uint64_t seed, std::ostream& log) : m_rng(seed), m_log(log) {}

bool Seeder::run(int customers, int issues)
{
    // The user count follows the customer count: 10000 customers give 5 users, 1000 give 0 clamped
    // up to 3, and 100000 give 50 clamped down to 25. && stops at the first step that fails.
    return seedCategories() && seedUsers(std::clamp(customers / 2000, 3, 25)) && seedCustomers(customers)
        && seedIssues(issues);
}

namespace {

// Appends one item of a category list under the identifier `id`.
xbase::Status appendItem(DATA4* table, qint32 id, int type, const std::string& text)
{
    // The fields are looked up by name, and a missing one fails before any append is started.
    FIELD4* rowid = table->field("rowid");
    FIELD4* kind = table->field("type");
    FIELD4* desc = table->field("desc");
    if (!rowid || !kind || !desc)
        return xbase::Status::invalidArgument(table->path() + ": no rowid, type or desc field");
    // Each step returns its error at once, so after a failure the later fields are not assigned
    // and append is not called.
    XB_RETURN_IF_ERROR(table->appendStart());
    XB_RETURN_IF_ERROR(table->blank());
    XB_RETURN_IF_ERROR(rowid->assignLong(id));
    XB_RETURN_IF_ERROR(kind->assignLong(type));
    XB_RETURN_IF_ERROR(desc->assignText(text));
    return table->append();
}

} // namespace

int Seeder::anyId(int type)
{
    // operator[] creates an empty list for a type never seen. Then 0 is returned, and the field
    // gets identifier 0.
    const std::vector<int>& ids = m_categories[type];
    return ids.empty() ? 0 : ids[size_t(pick(int(ids.size())))];
}

// Category items have no record type: they are appended to bcccat under
// identifiers of the database object, as the list editor does.
bool Seeder::seedCategories()
{
    // Shipped items go first in each type's list, so front() of a type is a shipped item whenever
    // one exists; customerRow relies on this for type 4.
    for (const ShippedData::Category& c : ShippedData::categories())
        m_categories[c.type].push_back(c.rowid);
    clsDB& db = clsDB::instance();
    DATA4* table = db.OpenTable(db.CategoryTable());
    if (!table)
        return false;
    const std::string path = table->path();
    // The first item that cannot be written ends the lists: an identifier
    // refused (GetNextID has said why) would be refused again to every
    // item after a wait of its own.
    auto appendAll = [&]() -> bool {
        for (const SeedWords::CategoryList& list : SeedWords::categoryLists()) {
            for (const char* item : list.items) {
                // Each item gets its own identifier from the counter of the category data file; a
                // value of zero or less means it was refused.
                const qint32 id = db.GetNextID(Schema::dataFileName(Schema::Table::Cat));
                if (id <= 0)
                    return false;
                const xbase::Status s = appendItem(table, id, list.type, toWin1252(QLatin1String(item)));
                if (!s.isOk()) {
                    m_log << "bmtool seed: a category list item could not be appended to " << path << ": "
                          << s.toString() << '\n';
                    return false;
                }
                // Stored so that anyId can draw this item for the rows generated later.
                m_categories[list.type].push_back(id);
                ++m_saved;
            }
        }
        return true;
    };
    const bool ok = appendAll();
    // The table is closed even when appending stopped early. A failed close fails the step even if
    // every item was written.
    if (d4close(table) != 0) {
        m_log << "bmtool seed: " << path << " could not be closed: " << db.CBEngine()->lastError().toString() << '\n';
        return false;
    }
    return ok;
}

bool Seeder::seedUsers(int count)
{
    clsDB& db = clsDB::instance();
    // The shipped administrator heads m_users, so issues and actions can be assigned to it as well
    // as to generated users.
    m_users.push_back(ShippedData::admin().rowid);
    for (int i = 0; i < count; ++i) {
        const QString first = any(SeedWords::firstNames());
        const QString last = any(SeedWords::lastNames());
        RecColl coll(db.UserTable(), -1, QStringLiteral("_userinfo"));
        // First initial plus last name, lower-cased, without apostrophes, plus a running number:
        // Mary O'Brien as the first user gives "mobrien1". The number keeps logins distinct when
        // names repeat.
        coll.add(QStringLiteral("login"),
                 (first.left(1) + last).toLower().remove(QLatin1Char('\'')) + QString::number(i + 1));
        coll.add(QStringLiteral("password"), QString());
        coll.add(QStringLiteral("firstname"), first);
        coll.add(QStringLiteral("lastname"), last);
        coll.add(QStringLiteral("dept"), any(SeedWords::departments()));
        // About 90 in 100 users are active.
        coll.add(QStringLiteral("useractive"), chance(90) ? QStringLiteral("T") : QStringLiteral("F"));
        // Only the first generated user gets usertype 1.
        coll.add(QStringLiteral("usertype"), i == 0 ? QStringLiteral("1") : QStringLiteral("0"));
        // 30 characters: four '1's followed by 26 '0's.
        coll.add(QStringLiteral("perm"), QStringLiteral("1111") + QString(26, QLatin1Char('0')));
        coll.add(QStringLiteral("note"), QString());
        if (!save(coll, nullptr))
            return false;
        // The new user's identifier is read back from coll after the save.
        m_users.push_back(coll.value(QStringLiteral("_rowid")).toInt());
    }
    return true;
}

bool Seeder::save(RecColl& coll, DATA4* table)
{
    QElapsedTimer clock;
    clock.start();
    const bool saved = clsDB::instance().SaveRecord(coll, false, table);
    // Only the time inside SaveRecord is counted, not the time spent building rows.
    m_saveNanos += clock.nsecsElapsed();
    // A save that fails has said why (a refused lock, a table it could not
    // open): once is enough.
    if (!saved)
        return false;
    // Only successful saves are counted.
    ++m_saved;
    return true;
}

QString Seeder::sentences(int count)
{
    QStringList parts;
    for (int i = 0; i < count; ++i)
        parts.append(any(SeedWords::sentences()));
    // A count of 0 gives an empty string.
    return parts.join(QLatin1Char(' '));
}

bool Seeder::seedCustomers(int count)
{
    clsDB& db = clsDB::instance();
    DATA4* customers = db.OpenTable(db.CustomerTable());
    // The product table is opened only when the customer table is; if either fails, ok is false
    // and the loop never runs.
    DATA4* products = customers ? db.OpenTable(db.Customers2PSTable()) : nullptr;
    bool ok = customers && products;
    for (int i = 0; ok && i < count; ++i) {
        RecColl coll = customerRow(i + 1);
        ok = save(coll, customers);
        // Both vectors get one entry per customer at the same index, and issueRow pairs them by
        // that index.
        const int custid = coll.value(QStringLiteral("_rowid")).toInt();
        m_customers.push_back(custid);
        m_customerPs.push_back(0);
        // Each customer gets 0, 1 or 2 product rows.
        for (int n = pick(3); ok && n > 0; --n) {
            RecColl ps = psRow(custid);
            // Keeps the psid of the customer's latest product row, for issues to reuse.
            m_customerPs.back() = ps.value(QStringLiteral("psid")).toInt();
            ok = save(ps, products);
        }
    }
    // Tables are closed in reverse order of opening; the results of the close calls are not
    // checked.
    if (products)
        d4close(products);
    if (customers)
        d4close(customers);
    return ok;
}

bool Seeder::seedIssues(int count)
{
    // A count of 0 passes even when there are no customers.
    if (count > 0 && m_customers.empty()) {
        m_log << "bmtool seed: issues need customers\n";
        return false;
    }
    clsDB& db = clsDB::instance();
    DATA4* issues = db.OpenTable(db.IssuesTable());
    DATA4* actions = issues ? db.OpenTable(db.IssuesActionsTable()) : nullptr;
    bool ok = issues && actions;
    for (int i = 0; ok && i < count; ++i) {
        QDate submitted, resolved;
        RecColl coll = issueRow(&submitted, &resolved);
        ok = save(coll, issues);
        const int issueid = coll.value(QStringLiteral("_rowid")).toInt();
        for (int n = pick(3); ok && n > 0; --n) {
            // An action is dated between submission and resolution; for an unresolved issue the
            // range runs to baseDate.
            RecColl action = actionRow(issueid, submitted, resolved.isValid() ? resolved : baseDate());
            ok = save(action, actions);
        }
    }
    if (actions)
        d4close(actions);
    if (issues)
        d4close(issues);
    return ok;
}
