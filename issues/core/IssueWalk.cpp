/*
 * Turns the ids and stored dates of issue rows into indexes of the model's text pool, caching each
 * so that a text many rows repeat is made and shared once per fill. Category descriptions are read
 * at once through the fill's categories table. Customers only get a reserved pool entry, which
 * finish() fills after the walk, either by seeking each customer or by one pass through the
 * customer table, before telling the views. Dates go through a DateCache: eight-digit days from
 * 1900 to 2155 in a flat array indexed by day, any other text by its characters packed into a
 * 64-bit key.
 */
#include "issues/core/IssueWalk.h"

#include "common/Win1252.h"
#include "common/clsSystem.h"
#include "data/ParamFlags.h"
#include "data/TableWalk.h"
#include "data/clsDB.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

namespace IssueWalk {

namespace {

// Up to eight characters, none of them NUL, packed into one number that no
// other such text packs into; false for other texts.
bool dateKey(std::string_view stored, quint64* key)
{
    // The padding after the characters is zero and no character may be NUL, so texts of different
    // lengths keep distinct keys: "AB" and "ABC" differ in the third byte.
    if (stored.size() > sizeof(quint64))
        return false;
    for (const char c : stored)
        if (c == '\0')
            return false;
    *key = 0;
    std::memcpy(key, stored.data(), stored.size());
    return true;
}

// The pool index of `stored` made into a text by `make`, looked up in
// `cache` first.
template <typename Make>
quint32 cachedDate(Lookups::DateCache& cache, std::string_view stored, Make make)
{
    // The text is made only on a cache miss, reading the stored bytes as Latin-1.
    const auto text = [&] { return make(QString::fromLatin1(stored.data(), qsizetype(stored.size()))); };
    // The day's place: years from 1900, twelve months of 31 days each.
    constexpr int kFirstYear = 1900;
    // 256 years cover 1900 to 2155; the array holds 256 * 12 * 31 = 95232 entries.
    constexpr int kYears = 256;
    int digits[8];
    bool isDay = stored.size() == 8;
    for (size_t i = 0; isDay && i < 8; ++i) {
        digits[i] = stored[i] - '0';
        // The loop stops at the first byte that is not a digit, and isDay stays false.
        isDay = digits[i] >= 0 && digits[i] <= 9;
    }
    if (isDay) {
        const int year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3] - kFirstYear;
        const int month = digits[4] * 10 + digits[5] - 1;
        const int day = digits[6] * 10 + digits[7] - 1;
        // For example, "20240315" gives year 124, month 2 and day 14, hence slot (124 * 12 + 2) *
        // 31 + 14 = 46204; each month has 31 slots, so "20240231" gets one too, while month 13 or
        // day 00 falls to the packed key.
        if (year >= 0 && year < kYears && month >= 0 && month < 12 && day >= 0 && day < 31) {
            // The array is allocated on the first day met, so fills without dates never allocate
            // it.
            if (cache.byDay.empty())
                cache.byDay.resize(size_t(kYears) * 12 * 31);
            quint32& at = cache.byDay[(size_t(year) * 12 + size_t(month)) * 31 + size_t(day)];
            if (at == 0)
                at = text() + 1;
            return at - 1;
        }
    }
    quint64 key = 0;
    // A text too long to pack, or one holding a NUL, is made anew at each call; share() still
    // keeps one pool entry for it.
    if (!dateKey(stored, &key))
        return text();
    const auto found = cache.others.constFind(key);
    return found != cache.others.constEnd() ? found.value() : cache.others.insert(key, text()).value();
}

} // namespace

// m_engine keeps the engine that the fill read, so that finish() can tell when the database has
// been closed or replaced.
Lookups::Lookups(IssueListModel& model, DATA4* categories, DATA4* customers)
    : m_model(model), m_categories(categories), m_customers(customers), m_engine(DB().CBEngine()),
      m_nameDisplay(CustomerNameDisplayFlag())
{
}

quint32 Lookups::category(qint32 id)
{
    const auto found = m_categoryText.constFind(id);
    if (found != m_categoryText.constEnd())
        return found.value();
    // The handle is the fill's: GetCategoryDesc never opens a table here.
    const quint32 text = m_model.share(id > 0 ? DB().GetCategoryDesc(id, m_categories) : QString());
    m_categoryText.insert(id, text);
    return text;
}

quint32 Lookups::customer(qint32 id)
{
    // Every id below 1 uses one shared empty entry, made on first need, since no name is ever
    // looked up for it.
    if (id < 1) {
        if (!m_noCustomer)
            m_noCustomer = m_model.share(QString());
        return *m_noCustomer;
    }
    const auto found = m_customerText.constFind(id);
    if (found != m_customerText.constEnd())
        return found.value();
    // Reserved, not shared: share() never hands this entry out, so each customer keeps its own
    // entry until finish() sets its name.
    const quint32 text = m_model.reserveText();
    m_customerText.insert(id, text);
    return text;
}

void Lookups::finish(const Yield& yield)
{
    // Nothing to read without named customers or a customers table, which the purge walk does not
    // pass.
    if (m_customerText.isEmpty() || !m_customers)
        return;
    bool yielding = bool(yield);
    // Once the yield answers false it is no longer called, but reading goes on while the same
    // database stays open.
    const auto keepGoing = [&] {
        if (yielding && !yield())
            yielding = false;
        return DB().IsOpen() && DB().CBEngine() == m_engine;
    };
    if (!keepGoing())
        return;
    // A read through the whole table costs about as much as seeking one
    // customer in every thirty or so.
    if (m_customerText.size() < std::max<qint64>(16, d4recCountDo(m_customers) / 32)) {
        long sought = 0;
        for (auto it = m_customerText.cbegin(); it != m_customerText.cend(); ++it) {
            m_model.setText(it.value(), DB().GetCustomername(it.key(), m_customers, m_nameDisplay));
            if (++sought % kRecordsBetweenYields == 0 && !keepGoing())
                break;
        }
    } else {
        quint32 text = 0;
        // For each record the first callback says whether its id was named and keeps its entry in
        // `text`; the second sets that entry to the record's name.
        DB().CustomerNames(
            m_customers, m_nameDisplay,
            [&](qint32 id) {
                const auto found = m_customerText.constFind(id);
                if (found == m_customerText.constEnd())
                    return false;
                text = found.value();
                return true;
            },
            [&](qint32, const QString& name) { m_model.setText(text, name); }, keepGoing);
    }
    // Also reached when the reading stopped early, so the names set so far reach the views.
    m_model.textsChanged();
}

quint32 Lookups::shownDate(std::string_view stored)
{
    return cachedDate(m_shownDate, stored, [this](const QString& date) {
        // Each distinct stored date is converted to the short date format once per fill.
        return m_model.share(Sys().DBDateToDislayDate(date, QStringLiteral("Short Date")));
    });
}

quint32 Lookups::sortDate(std::string_view stored)
{
    // The stored digits, in year-month-day order, are shared as they are, so their text order is
    // date order.
    return cachedDate(m_sortDate, stored, [this](const QString& date) { return m_model.share(date); });
}

} // namespace IssueWalk
