/*
 * Builds one unsaved RecColl per generated row for Seeder: customers with their contacts memo,
 * product/service rows, issues and actions. Every value is stored as text, including category and
 * row identifiers, which come from the lists Seeder gathered before. Each call draws from m_rng in
 * a fixed order of fields, so adding or moving a draw changes every row generated after it for the
 * same seed.
 */
#include "Seeder.h"

#include "SeedWords.h"
#include "data/clsDB.h"

#include <QLocale>

RecColl Seeder::customerRow(int number)
{
    const QString first = any(SeedWords::firstNames());
    const QString last = any(SeedWords::lastNames());
    // About 70 in 100 customers are businesses; company, title and fax depend on this flag.
    const bool business = chance(70);
    const QString company = business
        ? any(SeedWords::companyWords()) + QLatin1Char(' ') + any(SeedWords::companySuffixes())
        : QString();
    // For example "Cedar Inc." gives cedar.example; private customers get mail.example.
    const QString domain = (business ? company.section(QLatin1Char(' '), 0, 0) : QStringLiteral("mail")).toLower()
        + QStringLiteral(".example");
    const auto phone = [this] {
        // The area code runs from 200 to 999 and the line number is padded to four digits: a pick
        // of 42 gives "(350) 555-0042" when the area pick is 150.
        return QStringLiteral("(%1) 555-%2").arg(200 + pick(800)).arg(pick(10000), 4, 10, QLatin1Char('0'));
    };
    RecColl c(clsDB::instance().CustomerTable(), -1, QStringLiteral("_customer"));
    // Six digits padded with zeros: customer 42 gets "C000042".
    c.add(QStringLiteral("custno"), QStringLiteral("C%1").arg(number, 6, 10, QLatin1Char('0')));
    c.add(QStringLiteral("firstname"), first);
    c.add(QStringLiteral("lastname"), last);
    c.add(QStringLiteral("company"), company);
    // Category fields hold the item's identifier as text, not the item's name.
    c.add(QStringLiteral("custcat"), QString::number(anyId(1)));
    c.add(QStringLiteral("salutation"), any(SeedWords::salutations()));
    c.add(QStringLiteral("title"), business ? any(SeedWords::jobTitles()) : QString());
    // The house number runs from 1 to 9999.
    c.add(QStringLiteral("address1"), QStringLiteral("%1 %2").arg(1 + pick(9999)).arg(any(SeedWords::streets())));
    c.add(QStringLiteral("address2"), chance(20) ? QStringLiteral("Suite %1").arg(100 + pick(900)) : QString());
    c.add(QStringLiteral("city"), any(SeedWords::cities()));
    c.add(QStringLiteral("state"), QString::number(anyId(3)));
    // Five digits padded with zeros, from 00000 to 99999.
    c.add(QStringLiteral("postalcode"), QStringLiteral("%1").arg(pick(100000), 5, 10, QLatin1Char('0')));
    // About 80 in 100 customers get the first identifier of type 4; the rest get any of them.
    c.add(QStringLiteral("country"), QString::number(chance(80) ? m_categories[4].front() : anyId(4)));
    c.add(QStringLiteral("workphone"), phone());
    c.add(QStringLiteral("homephone"), chance(40) ? phone() : QString());
    c.add(QStringLiteral("mobilphone"), chance(60) ? phone() : QString());
    c.add(QStringLiteral("faxphone"), business && chance(30) ? phone() : QString());
    c.add(QStringLiteral("emailname"),
          QStringLiteral("%1.%2@%3").arg(first, last, domain).toLower().remove(QLatin1Char('\'')));
    c.add(QStringLiteral("emailname2"), chance(20) ? QStringLiteral("info@") + domain : QString());
    c.add(QStringLiteral("notes"), chance(30) ? sentences(1 + pick(3)) : QString());
    c.add(QStringLiteral("contacts"), contactsMemo());
    // These fields hold the item's text, not its identifier.
    c.add(QStringLiteral("custom1"), chance(30) ? any(SeedWords::categoryLists()[8].items) : QString());
    c.add(QStringLiteral("custom2"), chance(30) ? any(SeedWords::categoryLists()[9].items) : QString());
    return c;
}

// Fifty rows of five cells joined by the character 254, each row ended by CR.
QString Seeder::contactsMemo()
{
    const QChar sep(0xFE);
    // Half the customers get 0 to 3 filled contact rows; the rest get none.
    const int filled = chance(50) ? pick(4) : 0;
    QString memo;
    for (int row = 0; row < 50; ++row) {
        // Starts as five empty cells, so rows that are not filled are still written and the memo
        // always has 50 rows.
        QStringList cells(5);
        if (row < filled) {
            const QString first = any(SeedWords::firstNames());
            const QString last = any(SeedWords::lastNames());
            cells = {first + QLatin1Char(' ') + last, any(SeedWords::jobTitles()), QString(),
                     QStringLiteral("(555) 555-%1").arg(pick(10000), 4, 10, QLatin1Char('0')),
                     (first + QLatin1Char('@') + QStringLiteral("mail.example")).toLower()};
        }
        // A blank row is four separators followed by a CR.
        memo += cells.join(sep) + QLatin1Char('\r');
    }
    return memo;
}

RecColl Seeder::psRow(int custid)
{
    // The start date lies 0 to 1824 days before baseDate.
    const QDate start = baseDate().addDays(-pick(5 * 365));
    RecColl p(clsDB::instance().Customers2PSTable(), -1, QStringLiteral("_ps"));
    p.add(QStringLiteral("custid"), QString::number(custid));
    p.add(QStringLiteral("psid"), QString::number(anyId(2)));
    p.add(QStringLiteral("shortdesc"), QStringLiteral("Contract for ") + any(SeedWords::issueObjects()));
    p.add(QStringLiteral("custom1"), chance(50) ? any(SeedWords::categoryLists()[12].items) : QString());
    p.add(QStringLiteral("custom2"), chance(50) ? any(SeedWords::categoryLists()[13].items) : QString());
    p.add(QStringLiteral("dateinit"), isoDate(start));
    // About 80 in 100 rows get an end date 1 to 3 years after the start.
    p.add(QStringLiteral("dateterm"), chance(80) ? isoDate(start.addYears(1 + pick(3))) : QString());
    p.add(QStringLiteral("contno"), QStringLiteral("CN-%1").arg(pick(1000000), 6, 10, QLatin1Char('0')));
    p.add(QStringLiteral("trackno"), chance(40) ? QStringLiteral("TR%1").arg(pick(100000000)) : QString());
    p.add(QStringLiteral("conttype"), QString::number(anyId(103)));
    p.add(QStringLiteral("contdur"), QString::number(anyId(104)));
    p.add(QStringLiteral("notes"), chance(20) ? sentences(1) : QString());
    return p;
}

RecColl Seeder::issueRow(QDate* submitted, QDate* resolved)
{
    constexpr int kClosed = 405; // the shipped status "Closed"
    // One index serves both m_customers and m_customerPs.
    const size_t who = size_t(pick(int(m_customers.size())));
    // When m_closedPercent is -1, chance is not called, so one draw per issue is skipped compared
    // with a set percentage. Types 101 and 102 have no generated list, so their identifiers come
    // only from the shipped categories.
    const int status = m_closedPercent >= 0 && chance(m_closedPercent) ? kClosed : anyId(101);
    // Submission lies 0 to 1094 days before baseDate; a resolved or closed issue is resolved 0 to
    // 29 days after it.
    const bool done = status >= 404; // Resolved and Closed
    *submitted = baseDate().addDays(-pick(3 * 365));
    *resolved = done ? submitted->addDays(pick(30)) : QDate();
    // The response date falls 0 to 2 days after submission.
    const QDate responded = status != 400 ? submitted->addDays(pick(3)) : QDate();
    RecColl i(clsDB::instance().IssuesTable(), -1, QStringLiteral("_issue"));
    i.add(QStringLiteral("custid"), QString::number(m_customers[who]));
    // Uses the customer's latest product, or any type 2 identifier when the customer has none.
    i.add(QStringLiteral("psid"), QString::number(m_customerPs[who] ? m_customerPs[who] : anyId(2)));
    i.add(QStringLiteral("shortdesc"),
          any(SeedWords::issueSubjects()) + QLatin1Char(' ') + any(SeedWords::issueObjects()));
    i.add(QStringLiteral("custom1"), chance(30) ? any(SeedWords::categoryLists()[10].items) : QString());
    i.add(QStringLiteral("custom2"), chance(30) ? any(SeedWords::categoryLists()[11].items) : QString());
    // Any user can be drawn, the shipped administrator included.
    i.add(QStringLiteral("assignedto"), QString::number(m_users[size_t(pick(int(m_users.size())))]));
    i.add(QStringLiteral("priority"), QString::number(anyId(102)));
    i.add(QStringLiteral("status"), QString::number(status));
    i.add(QStringLiteral("issuecat"), QString::number(anyId(105)));
    i.add(QStringLiteral("submitdt"), isoDate(*submitted));
    i.add(QStringLiteral("responsedt"), responded.isValid() ? isoDate(responded) : QString());
    i.add(QStringLiteral("resolvedt"), done ? isoDate(*resolved) : QString());
    i.add(QStringLiteral("desc"), sentences(1 + pick(3)));
    i.add(QStringLiteral("resolution"), done ? sentences(1) : QString());
    return i;
}

RecColl Seeder::actionRow(int issueid, const QDate& from, const QDate& to)
{
    // The span is clamped at 0, so an end date before the start gives span 0; pick(1) then returns
    // 0 and the date is the start date.
    const qint64 span = std::max<qint64>(0, from.daysTo(to));
    RecColl a(clsDB::instance().IssuesActionsTable(), -1, QStringLiteral("_issueaction"));
    a.add(QStringLiteral("issueid"), QString::number(issueid));
    // From Jan 1 to Jan 11 the span is 10, and pick(11) gives a date from Jan 1 to Jan 11
    // inclusive.
    a.add(QStringLiteral("date"), isoDate(from.addDays(pick(int(span) + 1))));
    a.add(QStringLiteral("action"), QString::number(anyId(106)));
    a.add(QStringLiteral("perfby"), QString::number(m_users[size_t(pick(int(m_users.size())))]));
    a.add(QStringLiteral("desc"), any(SeedWords::sentences()));
    // The duration is 1 to 16 quarter hours (0.25 to 4.00), formatted by the default QLocale, so
    // the decimal separator follows the locale.
    a.add(QStringLiteral("duration"), QLocale().toString((1 + pick(16)) * 0.25, 'f', 2));
    a.add(QStringLiteral("notes"), chance(20) ? sentences(1) : QString());
    return a;
}
