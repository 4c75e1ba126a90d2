#include "reports/ReportWalk.h"

#include "common/PromptService.h"
#include "common/RunError.h"
#include "common/clsSystem.h"
#include "data/FieldText.h"
#include "data/Schema.h"
#include "data/TableWalk.h"
#include "data/clsDB.h"
#include "reports/RepNumber.h"

#include <algorithm>

namespace {

// A field of `table`; null when it has none (and the engine's error state,
// which looking up a missing field sets, cleared again).
FIELD4* fieldOf(DATA4* table, const QString& name)
{
    if (name.isEmpty())
        return nullptr;
    FIELD4* field = d4field(table, name.toLatin1().constData());
    if (!field)
        code4errorCode(&table->engine(), 0);
    return field;
}

RunError engineError(DATA4* table, int code)
{
    const xbase::Status& status = table->engine().lastError();
    return RunError::make(
        code, status.isOk() ? QStringLiteral("Database engine error") : QString::fromStdString(status.toString()));
}

} // namespace

ReportWalk::ReportWalk(const clsRepDefParser& definition, ReportGrid& grid) : m_definition(definition), m_grid(grid) {}

ReportWalk::~ReportWalk() = default;

void ReportWalk::release(Progress& progress)
{
    // Each step lets go of much memory: a table of a million rows its map
    // of the file, the lookups a hundred thousand texts. Each takes its own
    // wait, so that none adds to the next one's or to the walk's.
    progress.report(-1);
    m_categoryTexts = {};
    m_userTexts = {};
    m_customerTexts = {};
    std::vector<ListedText>().swap(m_categoryList);
    std::vector<quint32>().swap(m_productItems);
    std::vector<QString>().swap(m_productNames);
    std::vector<ProductSpan>().swap(m_productSpans);
    m_productsLoaded = false;
    progress.report(-1);
    m_issues = m_customers = m_users = m_categories = m_customerPs = m_main = nullptr;
    m_open.closeEach([&progress] { progress.report(-1); });
}

bool ReportWalk::open(const QString& reportType)
{
    clsDB& db = DB();
    // In this order, stopping at the first that cannot be opened.
    const std::pair<DATA4**, QString> tables[] = {{&m_issues, db.IssuesTable()},
                                                  {&m_customers, db.CustomerTable()},
                                                  {&m_users, db.UserTable()},
                                                  {&m_categories, db.CategoryTable()},
                                                  {&m_customerPs, db.Customers2PSTable()}};
    for (const auto& [handle, path] : tables) {
        *handle = m_open.open(path);
        if (!*handle)
            return false;
    }
    if (reportType == QLatin1String("C")) {
        m_main = m_customers;
        m_mainFile = Schema::dataFileName(Schema::Table::Cust);
        m_defaultTag = QStringLiteral("lastname");
    } else if (reportType == QLatin1String("I")) {
        m_main = m_issues;
        m_mainFile = Schema::dataFileName(Schema::Table::Issues);
        m_defaultTag = QStringLiteral("SUBMITDT");
    } else {
        MsgBox(QStringLiteral("Invalid report type!"), MsgStyle::Critical);
        return false;
    }
    resolveColumns();
    resolveCriteria();
    return true;
}

bool ReportWalk::mainHasTag(const QString& name) const
{
    if (!m_main)
        return false;
    const bool found = d4tag(m_main, name.toLatin1().constData()) != nullptr;
    if (!found)
        code4errorCode(&m_main->engine(), 0);
    return found;
}

void ReportWalk::resolveColumns()
{
    const QString customers = Schema::dataFileName(Schema::Table::Cust);
    const QString issues = Schema::dataFileName(Schema::Table::Issues);
    bool badTableShown = false;
    for (const clsRepDispCol& col : m_definition.DispCols) {
        Cell cell;
        if (col.tblname != customers && col.tblname != issues) {
            // Shown once for the run, not once per row.
            if (!badTableShown)
                MsgBox(QStringLiteral("Invalid table name found in the report column table!"), MsgStyle::Critical);
            badTableShown = true;
            m_cells.append(cell);
            continue;
        }
        // A column of the table that the walk does not position stays empty.
        if (col.tblname != m_mainFile) {
            m_cells.append(cell);
            continue;
        }
        cell.field = fieldOf(m_main, col.fldname);
        const QString& type = col.datatype;
        if (type == QLatin1String("X"))
            cell.kind = Kind::Products;
        else if (!cell.field)
            cell.kind = Kind::Empty;
        else if (type == QLatin1String("S"))
            cell.kind = Kind::Text;
        else if (type == QLatin1String("L"))
            cell.kind = Kind::Category;
        else if (type == QLatin1String("I"))
            cell.kind = Kind::Whole;
        else if (type == QLatin1String("C"))
            cell.kind = m_main == m_customers ? Kind::Empty : Kind::Customer;
        else if (type == QLatin1String("D"))
            cell.kind = Kind::Date;
        else if (type == QLatin1String("U"))
            cell.kind = Kind::User;
        m_cells.append(cell);
    }
}

void ReportWalk::resolveCriteria()
{
    for (const clsRepFilter& filter : m_definition.Filters) {
        Criterion c;
        const std::optional<qint32> value = repIdentifier(filter.Value);
        c.isNot = filter.Oper == QLatin1String("#");
        c.value = value.value_or(0);
        if (value && filter.Col.datatype == QLatin1String("L")) {
            c.field = fieldOf(m_main, filter.Col.fldname);
            c.test = c.field ? Test::Category : Test::None;
        } else if (value && filter.Col.datatype == QLatin1String("P")) {
            c.test = Test::Owns;
        }
        if (c.test != Test::None)
            m_criteria.append(c);
    }
}

bool ReportWalk::passes(qint32 rowid)
{
    for (const Criterion& c : std::as_const(m_criteria)) {
        const bool holds = c.test == Test::Category ? f4long(c.field) == c.value
                                                    : DB().CustomerHasPS(rowid, c.value, m_customerPs);
        if (holds == c.isNot)
            return false;
    }
    return true;
}

bool ReportWalk::walk(const QString& tag, std::optional<qint32> key, Progress& progress)
{
    m_walkedTag = tag;
    FIELD4* rowidField = fieldOf(m_main, QStringLiteral("rowid"));
    if (!rowidField) {
        Sys().ShowError(QStringLiteral("frmReportDisplay_DisplayRowData"), engineError(m_main, C4_ERR_ARGUMENT));
        return false;
    }
    TAG4* order = d4tag(m_main, tag.toLatin1().constData());
    if (!order) {
        code4errorCode(&m_main->engine(), 0);
        m_walkedTag.clear();
    }
    m_pace.restart();
    // A walk of every record asks for nearly every customer's products:
    // one pass over them in advance costs less than a seek for each.
    if (!key && std::any_of(m_cells.cbegin(), m_cells.cend(), [](const Cell& c) { return c.kind == Kind::Products; }))
        loadProducts(progress);
    if (!key && !m_cancelled)
        loadCustomers(progress);
    if (m_cancelled)
        return true;
    TableWalk walk(m_main);
    walk.selectTag(order);
    walk.pause(progress, m_pace);
    if (key)
        walk.seek(double(*key));
    else
        walk.top();
    for (; walk.valid(); walk.next()) {
        if (d4deleted(m_main))
            continue;
        ++m_visited;
        const qint32 rowid = qint32(f4long(rowidField));
        if (passes(rowid)) {
            addRow(rowid);
            if (m_grid.rowCount() == 1)
                walk.pauseNow();
        }
    }
    if (!walk.ok()) {
        Sys().ShowError(QStringLiteral("frmReportDisplay_DisplayRowData"), walk.status());
        return false;
    }
    if (walk.stopped())
        m_cancelled = true;
    return true;
}

void ReportWalk::addRow(qint32 rowid)
{
    // The customer's products/services, looked up by identifier in the
    // walk's order, are asked for early: their place is read from memory
    // while the cells before them are made.
    if (m_productsLoaded && rowid > 0 && size_t(rowid) < m_productSpans.size())
        __builtin_prefetch(&m_productSpans[size_t(rowid)]);
    m_grid.addRow(rowid);
    for (const Cell& cell : m_cells) {
        // Texts and numbers go straight into the grid; the rest are looked up.
        if (cell.kind == Kind::Text)
            m_grid.addCellBytes(trimmedFieldBytes(cell.field));
        else if (cell.kind == Kind::Whole)
            m_grid.addWholeCell(f4long(cell.field));
        else if (cell.kind == Kind::Products && m_productsLoaded)
            addLoadedProducts(rowid);
        else
            m_grid.addCell(cellText(cell, rowid));
    }
}

const QString& ReportWalk::cached(QHash<qint32, QString>& cache, qint32 id, Kind kind)
{
    auto it = cache.constFind(id);
    if (it != cache.constEnd())
        return it.value();
    clsDB& db = DB();
    QString text;
    if (kind == Kind::Category)
        text = db.GetCategoryDesc(id, m_categories);
    else if (kind == Kind::User)
        text = db.GetUsername2(id, m_users);
    else
        text = db.GetCustomerDetail(id, m_customers, m_categories);
    return cache.insert(id, text).value();
}

// A category's text from the run's cache; the small identifiers that
// categories have are kept in a list by identifier as well, so that the
// columns of every row find theirs without a hash look-up.
QStringView ReportWalk::categoryText(qint32 id)
{
    constexpr qint32 kListedIds = 4096;
    if (id < 0 || id >= kListedIds)
        return cached(m_categoryTexts, id, Kind::Category);
    if (size_t(id) < m_categoryList.size() && m_categoryList[size_t(id)].known)
        return m_categoryList[size_t(id)].text;
    if (size_t(id) >= m_categoryList.size())
        m_categoryList.resize(size_t(id) + 1);
    m_categoryList[size_t(id)] = {cached(m_categoryTexts, id, Kind::Category), true};
    return m_categoryList[size_t(id)].text;
}

// The customer's products/services as clsDB::CustomerPS gives them, with
// the category texts taken from the run's cache: all customers' products
// end to end as places in the short list of distinct texts, each
// customer's run found by its identifier, so that a row reads its text
// without a hash look-up, and the walk in another order reads a few bytes
// a customer rather than its whole text.
void ReportWalk::loadProducts(Progress& progress)
{
    const auto forget = [this] {
        m_productItems.clear();
        m_productNames.clear();
        m_productSpans.clear();
        m_productsLoaded = false;
    };
    forget();
    FIELD4* custid = d4field(m_customerPs, "custid");
    FIELD4* psid = d4field(m_customerPs, "psid");
    TAG4* tag = d4tag(m_customerPs, "custid");
    if (!custid || !psid || !tag) {
        code4errorCode(&m_customerPs->engine(), 0);
        return;
    }
    // Read in the file's order, which spares the index and reads the file
    // front to back, leaving out the deleted rows as the tag does. The tag
    // orders the rows of one customer as the file does (by key, then record
    // number), so that each customer's rows, gathered below in the order
    // read, are in the order a seek finds them.
    struct Read {
        qint32 customer;
        quint32 name;
    };
    std::vector<Read> rows;
    qint32 highest = 0;
    QHash<qint32, quint32> nameOf; // product/service -> its place in m_productNames
    TableWalk walk(m_customerPs);
    walk.selectTag(static_cast<TAG4*>(nullptr));
    // The pass yields as the walk does; stopped, it leaves no rows.
    walk.pause(progress, m_pace);
    bool readable = true;
    for (walk.top(); walk.valid(); walk.next()) {
        if (d4deleted(m_customerPs))
            continue;
        const qint32 id = qint32(f4long(custid));
        // An identifier the list cannot be indexed by: each row asks for itself.
        if (id <= 0 || id > kMaxProductsId) {
            readable = false;
            break;
        }
        const qint32 ps = qint32(f4long(psid));
        auto name = nameOf.constFind(ps);
        if (name == nameOf.constEnd()) {
            name = nameOf.insert(ps, quint32(m_productNames.size()));
            m_productNames.push_back(cached(m_categoryTexts, ps, Kind::Category));
        }
        rows.push_back({id, name.value()});
        highest = std::max(highest, id);
    }
    // Seeks of a row that asks for itself use the tag, as before the pass.
    (void)d4tagSelect(m_customerPs, tag);
    if (walk.stopped()) {
        forget();
        m_cancelled = true;
        return;
    }
    // After a failed read each row asks for itself, and a failure is
    // reported there.
    if (!readable || !walk.ok()) {
        forget();
        return;
    }
    // Each customer's run, by counting, and its rows placed in the order read.
    m_productSpans.assign(size_t(highest) + 1, ProductSpan{});
    for (const Read& r : rows)
        ++m_productSpans[size_t(r.customer)].end;
    quint32 at = 0;
    for (ProductSpan& span : m_productSpans) {
        const quint32 count = span.end;
        span.begin = span.end = at;
        at += count;
    }
    m_productItems.resize(rows.size());
    for (const Read& r : rows)
        m_productItems[m_productSpans[size_t(r.customer)].end++] = r.name;
    m_productsLoaded = true;
}

// Every customer's detail, read in one pass in advance for a walk of all
// issues that are at least as many as the customers: such a walk names
// nearly every customer, and the pass costs far less than a seek for each.
// Stopped, it leaves no rows; after a failed read each row asks for its
// customer as before.
void ReportWalk::loadCustomers(Progress& progress)
{
    if (m_main != m_issues
        || std::none_of(m_cells.cbegin(), m_cells.cend(), [](const Cell& c) { return c.kind == Kind::Customer; }))
        return;
    const long customers = d4recCountDo(m_customers);
    if (customers <= 0 || d4recCountDo(m_issues) < customers)
        return;
    bool stopped = false;
    const bool read = DB().CustomerDetails(
        m_customers, [this](qint32 id) { return cached(m_categoryTexts, id, Kind::Category); },
        [this](qint32 id, const QString& detail) {
            if (id > 0 && !m_customerTexts.contains(id))
                m_customerTexts.insert(id, detail);
        },
        [&] {
            stopped = m_pace.due() && !progress.report(-1);
            return !stopped;
        });
    if (!read)
        m_customerTexts.clear();
    m_cancelled = stopped;
}

// The customer's products/services read in advance, put together in the
// grid from the few distinct texts, which stay in the cache, where a text
// per customer would be read from all over memory.
void ReportWalk::addLoadedProducts(qint32 custId)
{
    m_parts.clear();
    if (custId > 0 && size_t(custId) < m_productSpans.size()) {
        const ProductSpan span = m_productSpans[size_t(custId)];
        for (quint32 i = span.begin; i < span.end; ++i)
            m_parts.push_back(m_productNames[m_productItems[i]]);
    }
    m_grid.addJoinedCell(m_parts.data(), qsizetype(m_parts.size()), u';');
}

// A customer's products/services sought for the row alone: a walk by key,
// or one whose pass in advance could not read them.
QStringView ReportWalk::productsText(qint32 custId)
{
    FIELD4* psid = d4field(m_customerPs, "psid");
    TAG4* tag = d4tag(m_customerPs, "custid");
    if (!psid || !tag || d4tagSelect(m_customerPs, tag) < 0) {
        m_scratch = DB().CustomerPS(custId, m_customerPs, m_categories);
        return m_scratch;
    }
    m_scratch.clear();
    bool first = true;
    TableWalk walk(m_customerPs);
    for (walk.seek(double(custId)); walk.valid(); walk.next()) {
        if (!first)
            m_scratch += QLatin1Char(';');
        first = false;
        m_scratch += cached(m_categoryTexts, qint32(f4long(psid)), Kind::Category);
    }
    // A failing read is reported as the shared lookup reports it.
    if (!walk.ok())
        m_scratch = DB().CustomerPS(custId, m_customerPs, m_categories);
    return m_scratch;
}

QStringView ReportWalk::cellText(const Cell& cell, qint32 rowid)
{
    switch (cell.kind) {
    case Kind::Empty: return {};
    case Kind::Text:
    case Kind::Whole: return {}; // added by addRow itself
    case Kind::Category: return categoryText(qint32(f4long(cell.field)));
    case Kind::User: return cached(m_userTexts, qint32(f4long(cell.field)), cell.kind);
    case Kind::Customer: return cached(m_customerTexts, qint32(f4long(cell.field)), cell.kind);
    case Kind::Date: return m_dates.of(cell.field).text;
    case Kind::Products: return productsText(rowid);
    }
    return {};
}
