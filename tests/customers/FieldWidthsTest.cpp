/*
 * Checks how many characters the text boxes of the customer and product/service windows take, and
 * that a customer window's text survives a round trip through storage. Each test opens a new
 * window from the main window and finds it by its object tag with windowTagged. It then compares
 * box widths or typed text with the row that readCustomer reads back.
 */
#include "BoxWidths.h"
#include "CustomerFixture.h"

#include "common/ui/clsSystemUI.h"
#include "customers/frmPS.h"
#include "data/RecColl.h"
#include "data/clsDB.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// What the text boxes of the customer and product/service windows take, and
// that what a customer window shows is what it stores.

namespace {

using FieldWidthTest = CustomerFixture;

using Widths = std::map<std::string, int>;

// found starts null, and dynamic_cast gives null for a widget of another type, so callers assert
// non-null before using the result.
template <class W>
W* windowTagged(const QString& tag)
{
    QWidget* found = nullptr;
    SysUI().GetFormWithTag(tag, found);
    return dynamic_cast<W*>(found);
}

RecColl readCustomer(qint32 id)
{
    RecColl coll(DB().CustomerTable(), id, QStringLiteral("_customer"));
    EXPECT_TRUE(DB().ReadRecord(coll, true));
    return coll;
}

// The widths of the fields in the shipped table templates; the contract and
// tracking numbers are kept to 20 characters of their 40, and the dates are
// typed in the short date format.
TEST_F(FieldWidthTest, EveryBoxOfTheCustomerAndProductServiceWindowsTakesItsFieldsWidth)
{
    m_main.NewCustomer();
    // A new, unsaved customer has row -1, so its tag is C-1.
    auto* customer = windowTagged<frmCustomer>(QStringLiteral("C-1"));
    ASSERT_NE(customer, nullptr);
    // clang-format off
    EXPECT_EQ(bmtest::typingBoxWidths(customer),
              (Widths{{"txtCustNo", 20},     {"cboSalutation", 15},  {"txtFname", 30},       {"txtLname", 40},
                      {"txtCoName", 60},     {"txtTitle", 40},       {"txtAddress1", 60},    {"txtAddress2", 60},
                      {"txtCity", 40},       {"txtPostalCode", 15},  {"txtWorkPhone", 30},   {"txtHomePhone", 30},
                      {"txtMobilePhone", 30}, {"txtFaxphone", 30},   {"txtEmailName", 80},   {"txtEmailName2", 80},
                      {"txtCust1", 60},      {"txtCust2", 60}}));
    // clang-format on

    const qint32 cust = addCustomer({{QStringLiteral("company"), QStringLiteral("Acme")}});
    // Row -1 asks for a new product/service entry under the customer just stored, so its window is
    // tagged P-1.
    m_main.ShowPS(-1, cust, true);
    auto* ps = windowTagged<frmPS>(QStringLiteral("P-1"));
    ASSERT_NE(ps, nullptr);
    // clang-format off
    EXPECT_EQ(bmtest::typingBoxWidths(ps),
              (Widths{{"txtShortDesc", 80}, {"txtDateInitiated", 18}, {"txtDateTerminated", 18},
                      {"txtContractNumber", 20}, {"txtTrackNo", 20}, {"txtCust1", 60}, {"txtCust2", 60}}));
    // clang-format on
}

TEST_F(FieldWidthTest, SeventyCharactersTypedStopAtTheFieldAndTheSavedCustomerIsWhatWasShown)
{
    // Seventy characters overflow every box below: a 60-wide box keeps ABCDEFGHIJ six times, and a
    // 15-wide one keeps ABCDEFGHIJABCDE.
    const QString seventy = QStringLiteral("ABCDEFGHIJ").repeated(7);
    m_main.NewCustomer();
    frmCustomer* w = windowTagged<frmCustomer>(QStringLiteral("C-1"));
    ASSERT_NE(w, nullptr);
    const struct {
        QLineEdit* box;
        const char* field;
        int width;
    } boxes[] = {
        {w->txtCoName, "company", 60},
        {w->cboSalutation->lineEdit(), "salutation", 15},
        {w->txtCust1->lineEdit(), "custom1", 60},
        {w->txtPostalCode, "postalcode", 15},
    };
    // Typed key by key, as a user would, so the box's own limit cuts the text off.
    for (const auto& b : boxes) {
        QTest::keyClicks(b.box, seventy);
        EXPECT_EQ(b.box->text(), seventy.left(b.width)) << b.field;
    }
    // Apply saves the new customer, and RowID becomes a stored row; the first stored row is 1000.
    w->cmdApply->click();
    ASSERT_GE(w->RowID, 1000);
    const qint32 id = w->RowID;
    RecColl stored = readCustomer(id);
    // Stored text is compared trimmed, so only surrounding spaces may differ from what the box
    // shows.
    for (const auto& b : boxes)
        EXPECT_EQ(stored.text(QString::fromLatin1(b.field)).trimmed(), b.box->text()) << b.field;

    // Refresh reloads the window from the stored row, the reverse of the check above: the boxes
    // must now show what was stored.
    w->cmdRefresh->click();
    stored = readCustomer(id);
    for (const auto& b : boxes)
        EXPECT_EQ(b.box->text(), stored.text(QString::fromLatin1(b.field)).trimmed()) << b.field;
    EXPECT_TRUE(m_prompts.shown().isEmpty());
}

TEST_F(FieldWidthTest, ALetterTheTablesCannotHoldIsLeftOutSaidOnceAndNotStoredAsSomethingElse)
{
    m_main.NewCustomer();
    frmCustomer* w = windowTagged<frmCustomer>(QStringLiteral("C-1"));
    ASSERT_NE(w, nullptr);
    w->txtCoName->setText(QStringLiteral("Acme"));
    // Of these four letters only the middle two reach the box, and the message below names only
    // the first refused one, so it is said once.
    for (const QString& key :
         {QStringLiteral("\u0141"), QStringLiteral("\u00f3"), QStringLiteral("d"), QStringLiteral("\u017a")})
        QTest::sendKeyEvent(QTest::Click, w->txtCity, Qt::Key_unknown, key, Qt::NoModifier);
    EXPECT_EQ(w->txtCity->text(), QStringLiteral("\u00f3d"));
    EXPECT_TRUE(m_prompts.shown().isEmpty());
    // The refusal is not shown while typing; it appears only once pending events run.
    QCoreApplication::processEvents();
    EXPECT_EQ(
        boxTexts(),
        QStringList{QStringLiteral("The character '\u0141' can't be stored! The database can only hold the letters, "
                                   "digits and signs of Western European languages.")});
    EXPECT_EQ(m_prompts.last().style, 48);

    w->cmdApply->click();
    ASSERT_GE(w->RowID, 1000);
    // The saved city holds just the two accepted letters, with nothing put in place of the refused
    // ones.
    EXPECT_EQ(readCustomer(w->RowID).text(QStringLiteral("city")).trimmed(), QStringLiteral("\u00f3d"));
}

} // namespace
