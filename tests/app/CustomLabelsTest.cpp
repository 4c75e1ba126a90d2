/*
 * Checks how custom field labels are looked up and applied. A name stored as a database parameter
 * wins over the built-in name, and a trailing colon is added only on request and only when none is
 * there. SetLabels renames only QLabel widgets whose object tag names a field, and it doubles
 * ampersands for labels that have a buddy. The fixture constructor opens a new database, each test
 * stores its parameters through store(), and every lookup goes through m_labels.
 */
#include "AppFixture.h"

#include "common/ui/ObjectTag.h"
#include "data/clsDB.h"
#include "forms/clsCustomLabels.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace {

class CustomLabelsTest : public AppFixture {
protected:
    // Every test starts on a freshly created database, so no label parameter exists until a test
    // stores one.
    CustomLabelsTest() { openNewDatabase(); }

    void store(const char* key, const char* value)
    {
        // ASSERT_TRUE in a void helper leaves only this helper on failure; the calling test goes
        // on.
        ASSERT_TRUE(DB().SetParamValue(QString::fromLatin1(key), QString::fromLatin1(value)));
    }

    // Each test reads labels through this reference only after its store calls have run.
    const clsCustomLabels& m_labels = CustomLabels();
};

// Traced cases: "custom1" stored as "Region" gives "Region" and "Region:". "Firm:" already ends in
// a colon, so it is never doubled. "Tracking Number:" is a built-in name that keeps its colon in
// both forms. An unknown field, or "CUSTCAT" in upper case, gives an empty string.
TEST_F(CustomLabelsTest, StoredNamesWinOverBuiltInOnesAndGetOneColonAtMost)
{
    store("bcccust.dbf_custom1", "Region");
    // The key is stored in upper case, yet the company case below still finds it.
    store("BCCCUST.DBF_COMPANY", "Firm:");
    // A value of blanks only counts as no name, so "City" falls back to its built-in name.
    store("bcccust.dbf_city", "   ");
    const struct {
        const char* table;
        const char* field;
        const char* plain;
        const char* colon;
    } cases[] = {
        {"bcccust.dbf", "custcat", "Category", "Category:"},
        {"bcccust.dbf", "custom1", "Region", "Region:"},
        {"bcccust.dbf", "company", "Firm:", "Firm:"},
        {"bcccust.dbf", "city", "City", "City:"},
        {"bcccust_ps.dbf", "trackno", "Tracking Number:", "Tracking Number:"},
        {"bccissues.dbf", "issuecat", "Category", "Category:"},
        {"bccuser.dbf", "login", "", ""},
        {"bcccust.dbf", "CUSTCAT", "", ""},
    };
    for (const auto& c : cases) {
        const QString table = QString::fromLatin1(c.table);
        const QString field = QString::fromLatin1(c.field);
        // Streaming the field name tells which case failed, since the loop shares one assertion
        // line.
        EXPECT_EQ(m_labels.GetCurrentLabelName(table, field, false), QString::fromLatin1(c.plain)) << c.field;
        EXPECT_EQ(m_labels.GetCurrentLabelName(table, field, true), QString::fromLatin1(c.colon)) << c.field;
    }
    // The per-table getters must agree with GetCurrentLabelName, using built-in names where
    // nothing is stored.
    EXPECT_EQ(m_labels.GetCustomerLabelName(QStringLiteral("custom1"), true), QStringLiteral("Region:"));
    EXPECT_EQ(m_labels.GetPSLabelName(QStringLiteral("contdur"), false), QStringLiteral("Contract Duration"));
    EXPECT_EQ(m_labels.GetIssueLabelName(QStringLiteral("custom2"), false), QStringLiteral("Custom 2"));
}

// The tagged "city" label is rewritten to the built-in "City:", so its text stays the same.
// "login" is no field of this table and keeps its text, and so does the untagged label. The
// QLineEdit tagged "postalcode" keeps its typed text, because only labels are renamed.
TEST_F(CustomLabelsTest, SetLabelsRenamesOnlyLabelsTaggedWithAField)
{
    store("bcccust.dbf_postalcode", "ZIP");
    QWidget form;
    const auto label = [&form](const char* tag, const char* text) {
        // Each label is a child of form and is deleted with it.
        auto* l = new QLabel(QString::fromLatin1(text), &form);
        setObjectTag(l, QString::fromLatin1(tag));
        return l;
    };
    QLabel* postal = label("postalcode", "Postal Code:");
    QLabel* city = label("city", "City:");
    QLabel* other = label("login", "Login:");
    QLabel* plain = label("", "Notes:");
    auto* box = new QLineEdit(QStringLiteral("typed"), &form);
    setObjectTag(box, QStringLiteral("postalcode"));

    m_labels.SetLabels(&form, QStringLiteral("bcccust.dbf"));
    EXPECT_EQ(postal->text(), QStringLiteral("ZIP:"));
    EXPECT_EQ(city->text(), QStringLiteral("City:"));
    EXPECT_EQ(other->text(), QStringLiteral("Login:"));
    EXPECT_EQ(plain->text(), QStringLiteral("Notes:"));
    EXPECT_EQ(box->text(), QStringLiteral("typed"));
}

// A label with a buddy reads "&" as a mnemonic mark, so SetLabels doubles each ampersand there,
// while a label without one keeps the text as typed. Example: "Q&&A" becomes "Q&&&&A:" with a
// buddy and displays as "Q&&A:".
TEST_F(CustomLabelsTest, ANameWithAnAmpersandShowsAsTypedWhetherOrNotItsLabelHasABuddy)
{
    store("bcccust.dbf_custom1", "R&D Code");
    store("bcccust.dbf_custom2", "Q&&A");
    QWidget form;
    // This edit exists only as the buddy target.
    auto* box = new QLineEdit(&form);
    const struct {
        const char* field;
        bool buddy;
        QString text;  // what the label holds
        QString shown; // what it shows
    } cases[] = {
        {"custom1", true, QStringLiteral("R&&D Code:"), QStringLiteral("R&D Code:")},
        {"custom1", false, QStringLiteral("R&D Code:"), QStringLiteral("R&D Code:")},
        {"custom2", true, QStringLiteral("Q&&&&A:"), QStringLiteral("Q&&A:")},
        {"custom2", false, QStringLiteral("Q&&A:"), QStringLiteral("Q&&A:")},
    };
    // The labels are kept in case order, so labels[i] pairs with cases[i].
    QList<QLabel*> labels;
    for (const auto& c : cases) {
        auto* label = new QLabel(QStringLiteral("Custom:"), &form);
        setObjectTag(label, QString::fromLatin1(c.field));
        if (c.buddy)
            label->setBuddy(box);
        labels.append(label);
    }
    m_labels.SetLabels(&form, QStringLiteral("bcccust.dbf"));
    for (qsizetype i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(labels.at(i)->text(), cases[i].text);
        EXPECT_EQ(clsCustomLabels::shownText(labels.at(i)), cases[i].shown);
    }
}

} // namespace
