/*
 * Tests the Lookup Customer dialog: its labels and defaults, how the remembered type and text
 * preselect the list and box, and the checks Search makes on the text. It also covers what Cancel
 * and the View menu command do. The search helper builds a dialog, chooses a list row, types text
 * and clicks Search. The tests then read OKPressed, SearchType, SearchStr and the preferences
 * LastCustSearchType and LastCustSearchStr. List rows and stored type numbers differ: row 1 is
 * type 2, row 4 is type 6 and row 5 is type 5.
 */
#include "CustomerTestSupport.h"

#include "common/mdlRegistry.h"
#include "common/ui/HelpContext.h"
#include "customers/frmCustomerList.h"
#include "customers/frmLookupCustomer.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

using bmtest::whenModal;

// Given for a Customer ID search whose text is refused, including an empty one even for users who
// may search with empty text.
const QString kNotNumeric = QStringLiteral("Customer ID must be numeric!");
// Given when a text search is empty and the user lacks the reports permission.
const QString kNeedsText = QStringLiteral(
    "'Search String:' must be entered. Request 'Edit Report' permission from your administrator to enable "
    "query without search string.");

class LookupCustomerTest : public CustomerSearchFixture {
protected:
    // The dialog as the user sees it, with the entry at `row` chosen and
    // `text` typed, accepted with the Search button.
    std::unique_ptr<frmLookupCustomer> search(int row, const QString& text)
    {
        // Parented to the main window and returned alive, so the test can read its results and
        // visibility after the click.
        auto dialog = std::make_unique<frmLookupCustomer>(&m_main);
        dialog->cboType->setCurrentRow(row);
        dialog->txtSearch->setText(text);
        dialog->OKButton->click();
        return dialog;
    }

    // The type list's texts in row order.
    static QStringList entries(const frmLookupCustomer& dialog)
    {
        QStringList texts;
        for (int i = 0; i < dialog.cboType->count(); ++i)
            texts.append(dialog.cboType->item(i)->text());
        return texts;
    }
};

TEST_F(LookupCustomerTest, ShowsTheSixTypesUnderTheCurrentLabels)
{
    frmLookupCustomer first(&m_main);
    EXPECT_EQ(first.windowTitle(), QStringLiteral("Lookup Customer"));
    EXPECT_EQ(HelpContext::of(&first), 1210);
    EXPECT_EQ(entries(first),
              (QStringList{
                  QStringLiteral("Primary Contact's Last Name starts with or is:"),
                  QStringLiteral("Company starts with or is:"),
                  QStringLiteral("Customer Number starts with or is:"),
                  QStringLiteral("Work Phone starts with or is:"),
                  QStringLiteral("Phone/Address/City/Zip contains:"),
                  QStringLiteral("Customer ID is:"),
              }));
    // First use: nothing typed, the first entry chosen.
    EXPECT_EQ(first.txtSearch->text(), QString());
    // With nothing remembered, the first row is chosen.
    EXPECT_EQ(first.cboType->currentRow(), 0);
    // The buddies tie each label's mnemonic to its control.
    EXPECT_EQ(first.Label1->buddy(), first.cboType);
    EXPECT_EQ(first.Label2->buddy(), first.txtSearch);
    EXPECT_EQ(first.cmdClear->text(), QStringLiteral("C&lear"));
    EXPECT_EQ(first.OKButton->text(), QStringLiteral("&Search"));
    EXPECT_TRUE(first.OKButton->isDefault());

    // The entries are built from field labels stored as parameters, so a dialog made after
    // renaming shows the new names.
    ASSERT_TRUE(DB().SetParamValue(QStringLiteral("bcccust.dbf_lastname"), QStringLiteral("Surname")));
    ASSERT_TRUE(DB().SetParamValue(QStringLiteral("bcccust.dbf_workphone"), QStringLiteral("Office")));
    frmLookupCustomer renamed(&m_main);
    EXPECT_EQ(renamed.cboType->item(0)->text(), QStringLiteral("Primary Contact's Surname starts with or is:"));
    EXPECT_EQ(renamed.cboType->item(3)->text(), QStringLiteral("Office starts with or is:"));
}

TEST_F(LookupCustomerTest, TheRememberedTypeChoosesItsEntryAndClearEmptiesOnlyTheText)
{
    const struct {
        const char* stored;
        int row;
    } cases[] = {{"6", 4}, {"5", 5}, {"2", 1}, {"7", 0}, {"", 0}};
    for (const auto& c : cases) {
        SavePrefString(QStringLiteral("LastCustSearchType"), QString::fromLatin1(c.stored));
        SavePrefString(QStringLiteral("LastCustSearchStr"), QStringLiteral("Miller"));
        frmLookupCustomer dialog(&m_main);
        EXPECT_EQ(dialog.cboType->currentRow(), c.row) << c.stored;
        EXPECT_EQ(dialog.txtSearch->text(), QStringLiteral("Miller"));
        // Clear empties the text but keeps the chosen type.
        dialog.cmdClear->click();
        EXPECT_EQ(dialog.txtSearch->text(), QString());
        EXPECT_EQ(dialog.cboType->currentRow(), c.row);
    }
}

TEST_F(LookupCustomerTest, AcceptsATrimmedTextInItsCaseAndRemembersIt)
{
    // Row 1 is the company search, type 2; the spaces around the text are dropped and the case is
    // kept.
    const auto dialog = search(1, QStringLiteral("  Acme Tools  "));
    EXPECT_TRUE(dialog->OKPressed());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->SearchStr(), QStringLiteral("Acme Tools"));
    EXPECT_EQ(dialog->SearchType(), 2);
    EXPECT_EQ(GetPrefString(QStringLiteral("LastCustSearchStr")), QStringLiteral("Acme Tools"));
    EXPECT_EQ(GetPrefString(QStringLiteral("LastCustSearchType")), QStringLiteral("2"));

    // Row 4, the contains search, is type 6.
    const auto contains = search(4, QStringLiteral("elm"));
    EXPECT_EQ(contains->SearchType(), 6);
    // Row 5, Customer ID, is type 5, and its text is trimmed too.
    const auto id = search(5, QStringLiteral(" 1005 "));
    EXPECT_TRUE(id->OKPressed());
    EXPECT_EQ(id->SearchType(), 5);
    EXPECT_EQ(id->SearchStr(), QStringLiteral("1005"));
    EXPECT_EQ(GetPrefString(QStringLiteral("LastCustSearchType")), QStringLiteral("5"));
    // No message for any of these searches.
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_F(LookupCustomerTest, ACustomerIdIsOneToNineDigitsWorthAtLeastOne)
{
    // These remembered values must survive every refused search.
    SavePrefString(QStringLiteral("LastCustSearchType"), QStringLiteral("3"));
    SavePrefString(QStringLiteral("LastCustSearchStr"), QStringLiteral("C-1"));
    // Refused texts: a letter, empty or blank text, zero in any form, signs, a decimal, an inner
    // space, and more than nine digits; nine digits pass below.
    for (const char* typed : {"12a", "", "  ", "0", "000", "-5", "+5", "1.5", "1 5", "1234567890123", "1234567890"}) {
        m_prompts.clear();
        const auto dialog = search(5, QString::fromLatin1(typed));
        EXPECT_FALSE(dialog->OKPressed()) << typed;
        // A refused dialog stays open, or at least is not accepted.
        EXPECT_TRUE(dialog->isVisible() || dialog->result() != QDialog::Accepted) << typed;
        // The text stays exactly as typed, untrimmed, for the user to correct.
        EXPECT_EQ(dialog->txtSearch->text(), QString::fromLatin1(typed));
        EXPECT_EQ(boxes(), QStringList{kNotNumeric}) << typed;
        EXPECT_EQ(m_prompts.last().style, MsgStyle::Exclamation);
        EXPECT_EQ(GetPrefString(QStringLiteral("LastCustSearchType")), QStringLiteral("3"));
        EXPECT_EQ(GetPrefString(QStringLiteral("LastCustSearchStr")), QStringLiteral("C-1"));
    }
    const auto nine = search(5, QStringLiteral("123456789"));
    EXPECT_TRUE(nine->OKPressed());
    EXPECT_EQ(nine->SearchStr(), QStringLiteral("123456789"));
}

TEST_F(LookupCustomerTest, AnEmptyTextNeedsTheReportsPermission)
{
    // The administrator holds it.
    const auto admin = search(0, QStringLiteral("   "));
    EXPECT_TRUE(admin->OKPressed());
    EXPECT_EQ(admin->SearchStr(), QString());

    // A second user whose permissions leave out the reports one, as the assertion after the new
    // login confirms.
    addUser(QStringLiteral("clerk"), QStringLiteral("111") + QString(27, QLatin1Char('0')));
    // The database is reopened under the clerk's login.
    DB().CloseDB();
    m_logins.login(QStringLiteral("clerk"), QStringLiteral("clerk"));
    ASSERT_TRUE(DB().OpenDB(m_folder));
    ASSERT_FALSE(DB().Perm_ReportsNoMsg());
    SavePrefString(QStringLiteral("LastCustSearchStr"), QStringLiteral("kept"));
    // Every text search row is refused when its text is empty.
    for (int row : {0, 1, 2, 3, 4}) {
        m_prompts.clear();
        const auto refused = search(row, QString());
        EXPECT_FALSE(refused->OKPressed()) << row;
        EXPECT_EQ(boxes(), QStringList{kNeedsText}) << row;
    }
    EXPECT_EQ(GetPrefString(QStringLiteral("LastCustSearchStr")), QStringLiteral("kept"));
    m_prompts.clear();
    // An empty ID gets the numeric message, not the permission one.
    EXPECT_FALSE(search(5, QString())->OKPressed());
    EXPECT_EQ(boxes(), QStringList{kNotNumeric});
}

TEST_F(LookupCustomerTest, CancelStoresNothing)
{
    SavePrefString(QStringLiteral("LastCustSearchType"), QStringLiteral("1"));
    SavePrefString(QStringLiteral("LastCustSearchStr"), QStringLiteral("Old"));
    frmLookupCustomer dialog(&m_main);
    dialog.cboType->setCurrentRow(2);
    dialog.txtSearch->setText(QStringLiteral("New"));
    // Cancel writes neither preference, even with a new type and text chosen.
    dialog.CancelButton->click();
    EXPECT_FALSE(dialog.OKPressed());
    EXPECT_EQ(GetPrefString(QStringLiteral("LastCustSearchType")), QStringLiteral("1"));
    EXPECT_EQ(GetPrefString(QStringLiteral("LastCustSearchStr")), QStringLiteral("Old"));
}

// Opened from the View menu, the dialog takes what is typed at once into
// Search String, in place of the text remembered, with the remembered type
// chosen; Tab follows the layout from top to bottom and left to right, and
// from Cancel back round to the list.
TEST_F(LookupCustomerTest, TypingGoesIntoTheSearchStringAndTabFollowsTheLayout)
{
    SavePrefString(QStringLiteral("LastCustSearchType"), QStringLiteral("2"));
    SavePrefString(QStringLiteral("LastCustSearchStr"), QStringLiteral("Miller"));
    QString focusedFirst;
    QString typed;
    QStringList stops;
    // whenModal runs this handler once the dialog opened by LookupCustomer below runs modally, so
    // it is armed before the command.
    whenModal<frmLookupCustomer>([&](frmLookupCustomer* d) {
        // Activation lets focus and key clicks land in the dialog; the wait's result is ignored.
        d->activateWindow();
        (void)QTest::qWaitForWindowActive(d);
        // Names the focused control, or gives its class name if it is none of the five, so an
        // unexpected stop shows up in the failure.
        const auto focused = [d] {
            const std::pair<QWidget*, const char*> names[] = {{d->cboType, "Search Type"},
                                                              {d->txtSearch, "Search String"},
                                                              {d->cmdClear, "Clear"},
                                                              {d->OKButton, "Search"},
                                                              {d->CancelButton, "Cancel"}};
            for (const auto& [control, name] : names) {
                if (d->focusWidget() == control)
                    return QString::fromLatin1(name);
            }
            return d->focusWidget() ? QString::fromLatin1(d->focusWidget()->metaObject()->className()) : QString();
        };
        focusedFirst = focused();
        // Typed into whatever has focus, so Acme landing in txtSearch alone proves focus started
        // there and the remembered Miller was replaced.
        QTest::keyClicks(d->focusWidget(), QStringLiteral("Acme"));
        typed = d->txtSearch->text();
        // Six Tabs go round the five stops once and one step further, which checks the wrap from
        // Cancel back to the list.
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(d->focusWidget(), Qt::Key_Tab);
            stops.append(focused());
        }
        d->OKButton->click();
    });
    m_main.LookupCustomer();
    EXPECT_EQ(focusedFirst.toStdString(), "Search String");
    EXPECT_EQ(typed.toStdString(), "Acme");
    EXPECT_EQ(stops.join(QStringLiteral(", ")).toStdString(),
              "Clear, Search, Cancel, Search Type, Search String, Clear");
    EXPECT_EQ(GetPrefString(QStringLiteral("LastCustSearchStr")).toStdString(), "Acme");
    // The type stays 2 because the list row was never changed.
    EXPECT_EQ(GetPrefString(QStringLiteral("LastCustSearchType")).toStdString(), "2");
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('|')).toStdString();
}

// The View menu's command: a customer identifier opens that customer, any
// other type a new list window.
TEST_F(LookupCustomerTest, TheCommandOpensTheCustomerOrANewList)
{
    // Six customers, Smith0 to Smith5, stored as rows 1000 to 1005.
    for (int i = 0; i < 6; ++i)
        addCustomer({{"lastname", QStringLiteral("Smith%1").arg(i)}});
    whenModal<frmLookupCustomer>([](frmLookupCustomer* d) {
        d->cboType->setCurrentRow(5);
        d->txtSearch->setText(QStringLiteral("1005"));
        d->OKButton->click();
    });
    // An ID search opens that customer through the stub, in view mode.
    m_main.LookupCustomer();
    EXPECT_EQ(m_opened, QStringList{QStringLiteral("C1005 view")});

    // The same lowercase last-name search twice, each of which must open a list window of its own.
    for (int round = 0; round < 2; ++round) {
        whenModal<frmLookupCustomer>([](frmLookupCustomer* d) {
            d->cboType->setCurrentRow(0);
            d->txtSearch->setText(QStringLiteral("smith"));
            d->OKButton->click();
        });
        m_main.LookupCustomer();
    }
    int lists = 0;
    for (QMdiSubWindow* sub : subWindows()) {
        if (auto* list = qobject_cast<frmCustomerList*>(sub->widget())) {
            ++lists;
            // Each list finds all six, so the lowercase text matches the capitalised names.
            EXPECT_EQ(list->lblCust->text(), QStringLiteral("6 Customer(s)"));
        }
    }
    EXPECT_EQ(lists, 2);
}

} // namespace
