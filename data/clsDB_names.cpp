#include "data/clsDB.h"

#include "common/Win1252.h"
#include "common/clsSystem.h"
#include "data/FieldText.h"
#include "data/ParamFlags.h"
#include "data/clsDB_internal.h"

using namespace dbdetail;

namespace {

// Positions the table on the row with that identifier: 0 when found.
int seekRowid(DATA4* table, qint32 rowid)
{
    selectTag(table, "rowid");
    return check(&table->engine(), d4seekDouble(table, rowid));
}

QString text(DATA4* table, const char* field) { return trimBlanks(fieldText(needField(table, field))); }

// The fields of a customer's display name, looked up once for many rows.
struct NameFields {
    explicit NameFields(DATA4* table)
        : firstname(needField(table, "firstname")), lastname(needField(table, "lastname")),
          company(needField(table, "company"))
    {
    }
    FIELD4* firstname;
    FIELD4* lastname;
    FIELD4* company;
};

// The display name of the customer on the current row: by the person, or by
// the company with the person beside it; a customer who is only a company or
// only a person keeps a name either way.
QString displayName(const NameFields& fields, long byPerson)
{
    const QString name = Sys().MakeFullName(trimmedFieldText(fields.firstname), trimmedFieldText(fields.lastname));
    const QString company = trimmedFieldText(fields.company);
    if (byPerson == 1 || company.isEmpty())
        return name.isEmpty() ? company : name;
    return name.isEmpty() ? company : company + QStringLiteral(" (") + name + QLatin1Char(')');
}

QString displayName(DATA4* table, long byPerson) { return displayName(NameFields(table), byPerson); }

// The fields of a customer's detail line, looked up once for many rows.
struct DetailFields {
    explicit DetailFields(DATA4* table)
        : names(table), state(needField(table, "state")), country(needField(table, "country"))
    {
        for (size_t i = 0; i < std::size(kTexts); ++i)
            texts[i] = needField(table, kTexts[i]);
    }
    // In the order of the line; the state follows the city, the country
    // the postal code.
    static constexpr const char* kTexts[] = {"address1",  "address2",  "city",       "postalcode",
                                             "workphone", "homephone", "mobilphone", "faxphone"};
    NameFields names;
    FIELD4* state;
    FIELD4* country;
    FIELD4* texts[std::size(kTexts)] = {};
};

// The detail line of the current customer row: name, company, address,
// state, postal code, country and phones joined by ", ", empty parts left
// out; `category` gives the state's and the country's texts.
QString detailLine(const DetailFields& f, const std::function<QString(qint32)>& category)
{
    QString result = Sys().MakeFullNameNoComma(trimmedFieldText(f.names.firstname), trimmedFieldText(f.names.lastname));
    const auto append = [&result](const QString& part) {
        if (part.isEmpty())
            return;
        if (!result.isEmpty())
            result += QStringLiteral(", ");
        result += part;
    };
    append(trimmedFieldText(f.names.company));
    for (size_t i = 0; i < 3; ++i)
        append(trimmedFieldText(f.texts[i]));
    append(category(qint32(f4long(f.state))));
    append(trimmedFieldText(f.texts[3]));
    append(category(qint32(f4long(f.country))));
    for (size_t i = 4; i < std::size(f.texts); ++i)
        append(trimmedFieldText(f.texts[i]));
    return result;
}

} // namespace

QString clsDB::readById(qint32 rowid, DATA4* handle, const QString& path, const char* label,
                        const std::function<QString(DATA4*)>& read)
{
    QString result;
    try {
        HeldTable table(handle, handle ? nullptr : OpenTable(path));
        if (!table)
            return result;
        // The identifier is sought as a number: the tag keys numbers.
        m_lastResult = seekRowid(table.get(), rowid);
        if (m_lastResult == 0)
            result = read(table.get());
        m_lastResult = table.close();
    } catch (const Fault& f) {
        Sys().ShowError(QLatin1String(label), f.error);
    }
    return result;
}

QString clsDB::GetUsername2(qint32 userId, DATA4* users)
{
    return readById(userId, users, UserTable(), "clsDB_GetUsername2", [](DATA4* table) {
        const QString login = text(table, "login");
        const QString name = Sys().MakeFullName(text(table, "firstname"), text(table, "lastname"));
        return name.isEmpty() ? login : name + QStringLiteral(" (") + login + QLatin1Char(')');
    });
}

QString clsDB::GetCustomername(qint32 custId, DATA4* customers)
{
    return customerName(custId, customers, std::nullopt);
}

QString clsDB::GetCustomername(qint32 custId, DATA4* customers, long nameDisplayFlag)
{
    return customerName(custId, customers, nameDisplayFlag);
}

// The display name; the parameter is read only for a row that is found,
// unless the caller has read it already.
QString clsDB::customerName(qint32 custId, DATA4* customers, std::optional<long> nameDisplayFlag)
{
    if (custId < 1)
        return {};
    return readById(custId, customers, CustomerTable(), "clsDB_GetCustomerName", [nameDisplayFlag](DATA4* table) {
        return displayName(table, nameDisplayFlag ? *nameDisplayFlag : CustomerNameDisplayFlag());
    });
}

bool clsDB::CustomerNames(DATA4* customers, long nameDisplayFlag, const std::function<bool(qint32)>& wanted,
                          const std::function<void(qint32, const QString&)>& found,
                          const std::function<bool()>& keepGoing)
{
    return eachCustomerRow(customers, "clsDB_GetCustomerName", keepGoing, [&](DATA4* table, FIELD4* rowid) {
        const NameFields fields(table);
        return [&, fields, rowid] {
            if (d4deleted(customers))
                return;
            const qint32 id = qint32(f4long(rowid));
            if (wanted(id))
                found(id, displayName(fields, nameDisplayFlag));
        };
    });
}

bool clsDB::CustomerDetails(DATA4* customers, const std::function<QString(qint32)>& category,
                            const std::function<void(qint32, const QString&)>& found,
                            const std::function<bool()>& keepGoing)
{
    return eachCustomerRow(customers, "clsDB_GetCustomerDetail", keepGoing, [&](DATA4* table, FIELD4* rowid) {
        const DetailFields fields(table);
        return [&, fields, rowid] {
            if (!d4deleted(customers))
                found(qint32(f4long(rowid)), detailLine(fields, category));
        };
    });
}

// Visits every row of the customer table in record order: `prepare` is
// called once the table's fields can be looked up and gives what is done
// at each row.
bool clsDB::eachCustomerRow(DATA4* customers, const char* label, const std::function<bool()>& keepGoing,
                            const std::function<std::function<void()>(DATA4*, FIELD4*)>& prepare)
{
    try {
        d4tagSelect(customers, nullptr);
        const std::function<void()> visit = prepare(customers, needField(customers, "rowid"));
        TableWalk walk(customers);
        if (keepGoing)
            walk.tick(kRowsPerCustomerAsk, keepGoing);
        for (walk.top(); walk.valid(); walk.next())
            visit();
        raiseIfFailed(walk);
        if (walk.stopped())
            return false;
    } catch (const Fault& f) {
        Sys().ShowError(QLatin1String(label), f.error);
        return false;
    }
    return true;
}

QString clsDB::GetCustomerDetail(qint32 custId, DATA4* customers, DATA4* categories)
{
    QString result;
    if (custId < 1)
        return result;
    try {
        HeldTable table(customers, customers ? nullptr : OpenTable(CustomerTable()));
        if (!table)
            return result;
        HeldTable cats(categories, categories ? nullptr : OpenTable(CategoryTable()));
        if (!cats)
            return result;
        m_lastResult = seekRowid(table.get(), custId);
        if (m_lastResult == 0)
            result = detailLine(DetailFields(table.get()), [&](qint32 id) { return GetCategoryDesc(id, cats.get()); });
        m_lastResult = cats.close();
        m_lastResult = table.close();
    } catch (const Fault& f) {
        Sys().ShowError(QStringLiteral("clsDB_GetCustomerDetail"), f.error);
    }
    return result;
}

QString clsDB::GetCustomerEmail(qint32 custId, DATA4* customers)
{
    if (custId < 1)
        return {};
    return readById(custId, customers, CustomerTable(), "clsDB_GetCustomerEmail",
                    [](DATA4* table) { return text(table, "emailname"); });
}

qint32 clsDB::GetLoginID(const QString& login)
{
    qint32 result = 0;
    try {
        HeldTable table(nullptr, OpenTable(UserTable()));
        if (!table)
            return 0;
        selectTag(table.get(), "login");
        m_lastResult = seekExact(table.get(), upperWin1252(login), needField(table.get(), "login"));
        if (m_lastResult == 0)
            result = qint32(f4long(needField(table.get(), "rowid")));
        m_lastResult = table.close();
    } catch (const Fault& f) {
        Sys().ShowError(QStringLiteral("clsDB_GetLoginID"), f.error);
    }
    return result;
}
