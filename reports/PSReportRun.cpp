#include "reports/PSReportRun.h"

#include "common/RunError.h"
#include "common/clsSystem.h"
#include "data/FieldText.h"
#include "data/ParamFlags.h"
#include "data/TableWalk.h"
#include "data/clsDB.h"
#include "reports/OpenTables.h"
#include "reports/ShownDates.h"
#include "xbase/IndexC4.h"
#include "xbase/c4.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace {

const QString kShortDate = QStringLiteral("Short Date");

// The bcccust_ps fields that the walk reads, in the order of the grid's
// columns where they are shown.
// clang-format off
enum Field { RowId, PsId, CustId, DateInit, DateTerm, Custom1, Custom2, ContNo, TrackNo, ContType, ContDur,
             ShortDesc, FieldCount };
constexpr std::array<const char*, FieldCount> kFieldNames{"rowid",   "psid",    "custid",  "dateinit",
                                                          "dateterm", "custom1", "custom2", "contno",
                                                          "trackno", "conttype", "contdur", "shortdesc"};
// clang-format on

// The three tables of one walk, each closed once it ends; after the
// database was closed under the walk the handles died with its engine.
class WalkTables {
public:
    WalkTables() : m_engine(DB().CBEngine()) {}
    bool open()
    {
        clsDB& db = DB();
        categories = m_held.open(db.CategoryTable());
        customers = categories ? m_held.open(db.CustomerTable()) : nullptr;
        customerPs = customers ? m_held.open(db.Customers2PSTable()) : nullptr;
        return customerPs != nullptr;
    }
    bool databaseStillOpen() const { return DB().IsOpen() && DB().CBEngine() == m_engine; }

    DATA4* categories = nullptr;
    DATA4* customers = nullptr;
    DATA4* customerPs = nullptr;

private:
    OpenTables m_held;
    CODE4* m_engine = nullptr;
};

// The texts that many rows repeat, looked up once per walk.
class Lookups {
public:
    explicit Lookups(const WalkTables& tables) : m_tables(tables), m_nameFlag(CustomerNameDisplayFlag()) {}
    const QString& category(qint32 id)
    {
        auto it = m_categories.constFind(id);
        if (it == m_categories.constEnd())
            it = m_categories.insert(id, DB().GetCategoryDesc(id, m_tables.categories));
        return it.value();
    }
    const QString& customer(qint32 id)
    {
        if (m_allCustomersRead && id > 0 && size_t(id) < m_names.size())
            return m_names[size_t(id)];
        auto it = m_customers.constFind(id);
        if (it != m_customers.constEnd())
            return it.value();
        // Every customer was read in advance: one not found has no name.
        if (m_allCustomersRead)
            return m_noName;
        return m_customers.insert(id, DB().GetCustomername(id, m_tables.customers, m_nameFlag)).value();
    }
    // Every customer's name read in one pass, for a walk that names most of
    // them: far cheaper than a seek for each. False when `keepGoing` stopped
    // it; after a failed read each row seeks its customer as before.
    bool readAllCustomers(const std::function<bool()>& keepGoing)
    {
        bool stopped = false;
        m_allCustomersRead = DB().CustomerNames(
            m_tables.customers, m_nameFlag, [](qint32 id) { return id > 0; },
            [this](qint32 id, const QString& name) { keepName(id, name); },
            [&] {
                stopped = !keepGoing();
                return !stopped;
            });
        if (!m_allCustomersRead) {
            m_customers.clear();
            m_names.clear();
        }
        return !stopped;
    }
    ShownDates dates;

private:
    // The first name read for an identifier stays, as a seek finds the first.
    // Identifiers up to kMaxListedId are kept in a list by identifier (read
    // without a hash look-up), any others in the hash.
    void keepName(qint32 id, const QString& name)
    {
        if (id > 0 && id <= kMaxListedId) {
            if (size_t(id) >= m_names.size()) {
                const size_t size = std::max(size_t(id) + 1, m_names.size() * 2);
                m_names.resize(size);
                m_listed.resize(size, false);
            }
            if (m_listed[size_t(id)])
                return;
            m_listed[size_t(id)] = true;
            m_names[size_t(id)] = name;
        } else if (!m_customers.contains(id)) {
            m_customers.insert(id, name);
        }
    }

    static constexpr qint32 kMaxListedId = 1 << 22;
    const WalkTables& m_tables;
    long m_nameFlag = 0;
    bool m_allCustomersRead = false;
    const QString m_noName;
    QHash<qint32, QString> m_categories, m_customers;
    std::vector<QString> m_names;
    std::vector<bool> m_listed;
};

// Whether a walk over the rows will name most customers: every row is
// shown (no filter but the active state) and the rows are at least half as
// many as the customers.
bool namesMostCustomers(const PSReportFilters& filters, DATA4* customerPs, DATA4* customers)
{
    if (filters.PSID > 0 || !filters.Custom1.isEmpty() || !filters.Custom2.isEmpty())
        return false;
    const long rows = d4recCountDo(customerPs);
    const long named = d4recCountDo(customers);
    return named > 0 && rows * 2 >= named;
}

// The shown text decides what is a date, so that an empty cell always goes
// with "Yes".
bool activeFor(const QString& shownEnd, const QString& dateterm, const QDate& today)
{
    if (shownEnd.isEmpty())
        return true;
    const QDate ends = QDate::fromString(Sys().trimBlanks(dateterm), QStringLiteral("yyyyMMdd"));
    return !ends.isValid() || ends >= today;
}

} // namespace

const QStringList& PSReportRun::labelledFields()
{
    static const QStringList fields{
        QStringLiteral("dateinit"), QStringLiteral("dateterm"), QStringLiteral("custom1"),
        QStringLiteral("custom2"),  QStringLiteral("contno"),   QStringLiteral("trackno"),
        QStringLiteral("conttype"), QStringLiteral("contdur"),  QStringLiteral("shortdesc")};
    return fields;
}

bool PSReportRun::IsActive(const QString& dateterm, const QDate& today)
{
    return activeFor(Sys().DBDateToDislayDate(dateterm, kShortDate), dateterm, today);
}

bool PSReportRun::FiltersPassed(const PSReportFilters& filters, qint32 psid, bool isActive, const QString& custom1,
                                const QString& custom2)
{
    if (filters.PSID > 0 && filters.PSID != psid)
        return false;
    if ((filters.Active == 1 && !isActive) || (filters.Active == 0 && isActive))
        return false;
    const auto lacks = [](const QString& wanted, const QString& field) {
        return !wanted.isEmpty() && (field.isEmpty() || !field.contains(wanted, Qt::CaseInsensitive));
    };
    return !lacks(filters.Custom1, custom1) && !lacks(filters.Custom2, custom2);
}

void PSReportRun::InitGrid(const QStringList& labels)
{
    QList<ReportGrid::Column> columns{
        {QStringLiteral("Row"), ReportGrid::kRowColumnData, QStringLiteral("R"), true},
        {QStringLiteral("Product/Service"), 0, QString()},
        {QStringLiteral("Cust Id"), 0, QStringLiteral("I"), true},
        {QStringLiteral("Customer"), 0, QString()},
        {QStringLiteral("Is Active?"), 0, QString()},
    };
    for (int i = 0; i < labelledFields().size(); ++i) {
        const QString mark = i < 2 ? QStringLiteral("D") : QString();
        columns.append({labels.value(i), 0, mark});
    }
    m_grid.reset(columns);
}

QString PSReportRun::GetColumnDataType(int column) const
{
    if (column < 1 || column >= m_grid.columnCount())
        return {};
    const QString& mark = m_grid.column(column).sortType;
    return mark == QLatin1String("I") || mark == QLatin1String("D") ? mark : QString();
}

bool PSReportRun::DisplayRowData(const PSReportFilters& filters, const QDate& today, Progress& progress)
{
    WalkTables tables;
    if (!tables.open())
        return false;
    DATA4* ps = tables.customerPs;
    TableWalk walk(ps);
    std::array<FIELD4*, FieldCount> field{};
    for (int i = 0; i < FieldCount && walk.ok(); ++i)
        field[size_t(i)] = walk.field(kFieldNames[size_t(i)]);
    walk.selectTag("PSID");

    Lookups lookups(tables);
    ProgressPace pace;
    bool stopped = false;
    if (walk.ok() && namesMostCustomers(filters, ps, tables.customers))
        stopped = !lookups.readAllCustomers(
            [&] { return !pace.due(false) || (progress.report(-1) && tables.databaseStillOpen()); });
    // The custom fields are decoded for the filter only when it looks at them.
    const auto filterText = [](const QString& wanted, FIELD4* f) {
        return wanted.isEmpty() ? QString() : trimmedFieldText(f);
    };
    // Each report to the window also asks whether the database is still open.
    struct StillOpen final : Progress {
        Progress& window;
        const WalkTables& tables;
        StillOpen(Progress& w, const WalkTables& t) : window(w), tables(t) {}
        bool report(int percent) override { return window.report(percent) && tables.databaseStillOpen(); }
        void setMessage(const QString& message) override { window.setMessage(message); }
    } stillOpen(progress, tables);
    walk.pause(stillOpen, pace);
    if (!stopped)
        walk.top();
    for (; walk.valid(); walk.next()) {
        if (d4deleted(ps))
            continue;
        const qint32 psid = qint32(f4long(field[PsId]));
        const ShownDates::Shown& ends = lookups.dates.of(field[DateTerm]);
        const bool active = ends.text.isEmpty() || ends.date >= today;
        if (FiltersPassed(filters, psid, active, filterText(filters.Custom1, field[Custom1]),
                          filterText(filters.Custom2, field[Custom2]))) {
            const qint32 custId = qint32(f4long(field[CustId]));
            m_grid.addRow(qint32(f4long(field[RowId])));
            m_grid.addCell(lookups.category(psid));
            m_grid.addWholeCell(custId);
            m_grid.addCell(lookups.customer(custId));
            m_grid.addCell(active ? u"Yes" : u"NO");
            m_grid.addCell(lookups.dates.of(field[DateInit]).text);
            m_grid.addCell(lookups.dates.of(field[DateTerm]).text);
            for (const Field text : {Custom1, Custom2, ContNo, TrackNo})
                m_grid.addCellBytes(trimmedFieldBytes(field[text]));
            m_grid.addCell(lookups.category(qint32(f4long(field[ContType]))));
            m_grid.addCell(lookups.category(qint32(f4long(field[ContDur]))));
            m_grid.addCellBytes(trimmedFieldBytes(field[ShortDesc]));
            if (m_grid.rowCount() == 1)
                walk.pauseNow();
        }
    }
    if (!walk.ok()) {
        Sys().ShowError(QStringLiteral("frmProductReportDisplay_DisplayRowData"), walk.status());
        return false;
    }
    return true;
}

void PSReportRun::SortAndNumber(Progress* progress)
{
    if (m_grid.rowCount() < 1 || m_grid.columnCount() < 2)
        return;
    m_grid.sortBy(1, progress);
    m_grid.numberRows();
}
