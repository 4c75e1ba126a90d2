/*
 * Builds each customer test's world: a fresh database, registered customer windows and a fixed
 * locale, with helpers that write rows through DB() and read them back. The constructor must
 * register windows before the database opens, and the destructor undoes both the registration and
 * the locale. addCustomer starts from the record NewCustomerRecColl prepares. addPS and addIssue
 * go through saveRow, which builds a record from a blank column list. open shows a customer
 * through the main window and finds its form by tag. mark reads the customer's lock columns as one
 * string.
 */
#include "CustomerFixture.h"

#include "common/ui/clsSystemUI.h"
#include "customers/CustomerWindows.h"
#include "data/RecColl.h"
#include "data/clsDB.h"
#include "forms/WindowCreators.h"
#include "xbase/IndexC4.h"
#include "xbase/c4.h"

CustomerFixture::CustomerFixture()
{
    // US English is the default so that dates, times and numbers the tests compare come out the
    // same on any host.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    registerCustomerWindows();
    openNewDatabase();
}

CustomerFixture::~CustomerFixture()
{
    // Drops the creators registered in the constructor, so the next fixture's registration starts
    // from none.
    WindowCreators::clear();
    QLocale::setDefault(m_locale);
}

// Every field name given overrides what NewCustomerRecColl put in the record. The returned id is
// read from "_rowid" after the save. A failed save is reported as a test failure, but the id is
// still read and returned.
qint32 CustomerFixture::addCustomer(const QList<std::pair<QString, QVariant>>& fields)
{
    RecColl coll;
    DB().NewCustomerRecColl(coll);
    for (const auto& [name, value] : fields)
        coll.set(name, value);
    EXPECT_TRUE(DB().SaveRecord(coll, false));
    return coll.value(QStringLiteral("_rowid")).toInt();
}

qint32 CustomerFixture::addCategory(const QString& text, qint32 type)
{
    // Opens its own handle to the category table and closes it at once, so no handle stays open
    // between calls.
    DATA4* table = DB().OpenTable(DB().CategoryTable());
    const qint32 id = DB().AddCategory(text, type, table);
    d4close(table);
    // An id below 1 means AddCategory did not add the category.
    EXPECT_GE(id, 1);
    return id;
}

namespace {

// Each name in blanks is first added as an empty string, so the record carries every listed
// column. The given fields then overwrite the ones they name. The id comes back from "_rowid" as
// in addCustomer.
qint32 saveRow(const QString& path, const QString& rectype, const QList<std::pair<QString, QVariant>>& fields,
               const QStringList& blanks)
{
    RecColl coll(path, -1, rectype);
    for (const QString& name : blanks)
        coll.add(name, QString());
    for (const auto& [name, value] : fields)
        coll.set(name, value);
    EXPECT_TRUE(DB().SaveRecord(coll, false));
    return coll.value(QStringLiteral("_rowid")).toInt();
}

} // namespace

qint32 CustomerFixture::addPS(qint32 custId, qint32 psid, const QString& dateInit, const QString& dateTerm)
{
    // The dates are stored as the strings given, with no parsing here.
    return saveRow(DB().Customers2PSTable(), QStringLiteral("_ps"),
                   {{QStringLiteral("custid"), custId},
                    {QStringLiteral("psid"), psid},
                    {QStringLiteral("dateinit"), dateInit},
                    {QStringLiteral("dateterm"), dateTerm}},
                   {QStringLiteral("custid"), QStringLiteral("psid"), QStringLiteral("shortdesc"),
                    QStringLiteral("custom1"), QStringLiteral("custom2"), QStringLiteral("dateinit"),
                    QStringLiteral("dateterm"), QStringLiteral("contno"), QStringLiteral("trackno"),
                    QStringLiteral("conttype"), QStringLiteral("contdur"), QStringLiteral("notes")});
}

qint32 CustomerFixture::addIssue(qint32 custId, const QString& shortDesc)
{
    // The submit date is the same fixed string for every issue.
    return saveRow(DB().IssuesTable(), QStringLiteral("_issue"),
                   {{QStringLiteral("custid"), custId},
                    {QStringLiteral("shortdesc"), shortDesc},
                    {QStringLiteral("submitdt"), QStringLiteral("3/1/2024")}},
                   {QStringLiteral("custid"), QStringLiteral("psid"), QStringLiteral("shortdesc"),
                    QStringLiteral("custom1"), QStringLiteral("custom2"), QStringLiteral("assignedto"),
                    QStringLiteral("priority"), QStringLiteral("status"), QStringLiteral("issuecat"),
                    QStringLiteral("submitdt"), QStringLiteral("responsedt"), QStringLiteral("resolvedt"),
                    QStringLiteral("desc"), QStringLiteral("resolution")});
}

// The window is looked up by the tag "C" plus the id, so 1001 gives "C1001". The result is null if
// no window has that tag or the one found is not an frmCustomer.
frmCustomer* CustomerFixture::open(qint32 custId, bool editMode)
{
    m_main.ShowCustomer(custId, editMode);
    QWidget* window = nullptr;
    SysUI().GetFormWithTag(QStringLiteral("C%1").arg(custId), window);
    return dynamic_cast<frmCustomer*>(window);
}

// Answers "underedit|edtstation", both trimmed, so a record with neither set gives "|". A failed
// read gives "?".
QString CustomerFixture::mark(qint32 custId)
{
    RecColl coll(DB().CustomerTable(), custId, QStringLiteral("_lockinfo"));
    if (!DB().ReadRecord(coll, true))
        return QStringLiteral("?");
    return coll.text(QStringLiteral("underedit")).trimmed() + QLatin1Char('|')
        + coll.text(QStringLiteral("edtstation")).trimmed();
}
