/*
 * Drives the customer record window through the main window and the fixture's helpers, checking
 * what it shows, what it writes to the customer table and which prompts it raises. Each test
 * builds rows with addCustomer, addCategory, addPS or addIssue, opens a window with open() or a
 * main-window command, acts on its widgets, then reads the stored row back with readCustomer or
 * mark(). Answers to prompts are queued through m_prompts before the click that asks, and the
 * prompts raised are read afterwards through shown(), last(), boxTexts() and windowTexts(). Some
 * tests swap in fake windows or editors through static hooks.
 */
#include "CustomerFixture.h"

#include "common/ui/ObjectTag.h"
#include "data/RecColl.h"
#include "data/clsDB.h"
#include "forms/EditModeCtl.h"
#include "forms/StatisticCtl.h"
#include "forms/WindowCreators.h"
#include "forms/WindowInterfaces.h"
#include "xbase/c4.h"

#include "common/ui/clsSystemUI.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

using RecordTest = CustomerFixture;

// The question asked before an edit-mode window closes; the close test expects it twice, once for
// each close attempt.
const QString kDiscard = QStringLiteral("Do you wish to discard your changes (if any)?");

// Reads the stored customer row into a fresh collection. A failed read is reported through
// EXPECT_TRUE, but the collection is still returned so the test goes on and fails on the values
// instead.
RecColl readCustomer(qint32 id)
{
    RecColl coll(DB().CustomerTable(), id, QStringLiteral("_customer"));
    EXPECT_TRUE(DB().ReadRecord(coll, true));
    return coll;
}

TEST_F(RecordTest, NewCustomerWithACompanyOnlyIsStoredAndOpensItsListTabs)
{
    // The F2 shortcut is only checked on the menu action; the window itself is opened by calling
    // NewCustomer directly.
    auto* newCustomer = m_main.findChild<QAction*>(QStringLiteral("mnuViewNewCustomer"));
    ASSERT_NE(newCustomer, nullptr);
    EXPECT_EQ(newCustomer->shortcut(), QKeySequence(Qt::Key_F2));
    m_main.NewCustomer();
    frmCustomer* w = nullptr;
    {
        QWidget* found = nullptr;
        // An unsaved window is tagged "C" plus its RowID of -1, giving C-1; after Apply the tag
        // becomes C plus the new id, as checked below.
        ASSERT_TRUE(SysUI().GetFormWithTag(QStringLiteral("C-1"), found));
        w = dynamic_cast<frmCustomer*>(found);
    }
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Customer Name"));
    EXPECT_TRUE(w->EM->InEditMode());
    // Tabs 2 and 3 hold the product/service and issue lists (lvPS and cmdNewIssue are reached
    // through them in later tests) and stay disabled until the row exists.
    EXPECT_FALSE(w->TabCtl->isTabEnabled(2));
    EXPECT_FALSE(w->TabCtl->isTabEnabled(3));
    EXPECT_FALSE(w->lblEdit->isVisibleTo(w));
    EXPECT_TRUE(w->lblNewCust->isVisibleTo(w));
    EXPECT_FALSE(w->lblCustomerID->isVisibleTo(w));
    EXPECT_FALSE(w->cmdRefresh->isEnabled());
    EXPECT_FALSE(w->cmdDelete->isEnabled());

    // Only the company is filled in: either a last name or a company is enough to pass validation.
    w->txtCoName->setText(QStringLiteral("Acme"));
    w->cmdApply->click();
    // The tests treat an id of 1000 or more as a saved row, against the -1 of an unsaved one.
    ASSERT_GE(w->RowID, 1000);
    const qint32 id = w->RowID;
    EXPECT_EQ(objectTag(w), QStringLiteral("C%1").arg(id));
    EXPECT_FALSE(w->EM->InEditMode());
    EXPECT_TRUE(w->TabCtl->isTabEnabled(2));
    EXPECT_TRUE(w->TabCtl->isTabEnabled(3));
    EXPECT_TRUE(w->lblEdit->isVisibleTo(w));
    EXPECT_EQ(w->lblEdit->text(), QStringLiteral("Edi&t Data"));
    EXPECT_EQ(w->lblCustomerID->text(), QStringLiteral("ID: %1").arg(id));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Customer: Acme @10:30:00 AM"));
    EXPECT_EQ(w->LE->ModifiedBy(), QStringLiteral("admin"));

    RecColl coll = readCustomer(id);
    EXPECT_EQ(coll.text(QStringLiteral("company")).trimmed(), QStringLiteral("Acme"));
    // Untouched combos are stored as -1, meaning no category, state or country.
    EXPECT_EQ(coll.value(QStringLiteral("custcat")).toInt(), -1);
    EXPECT_EQ(coll.value(QStringLiteral("state")).toInt(), -1);
    EXPECT_EQ(coll.value(QStringLiteral("country")).toInt(), -1);
    const QString contacts = coll.text(QStringLiteral("contacts"));
    // The contacts field is stored as a fixed block of 50 copies of one 5-character row, so 5 × 50
    // = 250 characters even with no contacts entered.
    EXPECT_EQ(contacts, QString(QStringLiteral("\u00FE\u00FE\u00FE\u00FE\r")).repeated(50));
    EXPECT_EQ(contacts.size(), 250);
    // After a save the edit mark is cleared: mark() joins underedit and the station, so "0|" is an
    // unmarked row with no station.
    EXPECT_EQ(mark(id), QStringLiteral("0|"));
    EXPECT_TRUE(m_prompts.shown().isEmpty());
}

TEST_F(RecordTest, ValidationStopsAtTheFirstFault)
{
    const QString noName = QStringLiteral("Customer's last name or company name must be specified!");
    const QString badDefault = QStringLiteral("Default email address entered is not a valid email address!");
    const QString badAlternate = QStringLiteral("Alternate email address entered is not a valid email address!");
    const struct {
        const char* last;
        const char* company;
        const char* mail;
        const char* mail2;
        QString fault; // empty: saved
    } cases[] = {
        {"", "  ", "a@@b", "x y", noName},
        {"Smith", "", "", "", QString()},
        {"", "Acme", "abc", "", QString()},
        {"", "Acme", "a@@b", "x y", badDefault},
        {"", "Acme", "a b", "", badDefault},
        {"", "Acme", "a@", "", badDefault},
        {"", "Acme", " a@b.com ", "x y", badAlternate},
        {"", "Acme", "", "b@", badAlternate},
    };
    for (const auto& c : cases) {
        frmCustomer* w = open(-1, true);
        ASSERT_NE(w, nullptr);
        // Cleared after open so that shown() holds only what this Apply raised.
        m_prompts.clear();
        w->txtLname->setText(QString::fromLatin1(c.last));
        w->txtCoName->setText(QString::fromLatin1(c.company));
        w->txtEmailName->setText(QString::fromLatin1(c.mail));
        w->txtEmailName2->setText(QString::fromLatin1(c.mail2));
        w->cmdApply->click();
        if (c.fault.isEmpty()) {
            EXPECT_GE(w->RowID, 1000) << c.mail;
            EXPECT_TRUE(windowTexts().isEmpty()) << c.mail;
        } else {
            EXPECT_EQ(w->RowID, -1) << c.mail;
            EXPECT_TRUE(w->EM->InEditMode());
            EXPECT_EQ(windowTexts(), QStringList{c.fault}) << c.mail;
            EXPECT_EQ(m_prompts.shown().first().style, 3);
            // Queues Yes for the discard question that close() raises next, because a refused save
            // leaves the window in edit mode.
            m_prompts.button(MsgAnswer::Yes);
        }
        w->close();
    }
}

TEST_F(RecordTest, DuplicateNumberIsAskedUnderTheCustomLabelOnEverySave)
{
    // The custom label for the custno field replaces the field's name in the duplicate question.
    ASSERT_TRUE(DB().SetParamValue(QStringLiteral("bcccust.dbf_custno"), QStringLiteral("Account")));
    addCustomer(
        {{QStringLiteral("company"), QStringLiteral("First")}, {QStringLiteral("custno"), QStringLiteral("A-1")}});
    const qint32 second = addCustomer({{QStringLiteral("company"), QStringLiteral("Second")}});
    frmCustomer* w = open(second);
    w->DoEditModeBtn();
    ASSERT_TRUE(w->EM->InEditMode());
    // The typed number carries a trailing space, yet it still matches the stored "A-1". The
    // question quotes the number as typed, with the space.
    w->txtCustNo->setText(QStringLiteral("A-1 "));

    // Cancel on the duplicate question leaves the window in edit mode with nothing saved, and
    // keeps this session's mark ("1000|testbox" from mark()).
    m_prompts.button(MsgAnswer::Cancel);
    w->cmdApply->click();
    const QString question = QStringLiteral(
        "There are 1 other customer(s) with the same Account 'A-1 ' in your database. Choose View | Lookup Customer "
        "to find the customers with the same Account. \r\n\r\nDo you want to add this customer with the duplicate "
        "Account anyways?");
    EXPECT_EQ(boxTexts(), QStringList{question});
    EXPECT_EQ(m_prompts.last().style, MsgStyle::YesNoCancel + MsgStyle::Question + MsgStyle::DefaultButton3);
    EXPECT_EQ(m_prompts.last().title, QStringLiteral("Brindlemark"));
    EXPECT_TRUE(w->EM->InEditMode());
    EXPECT_EQ(mark(second), QStringLiteral("1000|testbox"));

    m_prompts.clear();
    // Yes on the same question saves the duplicate and leaves edit mode.
    m_prompts.button(MsgAnswer::Yes);
    w->cmdApply->click();
    EXPECT_FALSE(w->EM->InEditMode());
    EXPECT_EQ(readCustomer(second).text(QStringLiteral("custno")).trimmed(), QStringLiteral("A-1"));

    // An empty number is never a duplicate, however many share it.
    m_prompts.clear();
    // A second new window with no number saves without any question.
    frmCustomer* n = open(-1, true);
    n->txtCoName->setText(QStringLiteral("Third"));
    n->cmdApply->click();
    EXPECT_GE(n->RowID, 1000);
    EXPECT_TRUE(m_prompts.shown().isEmpty());
}

// A custom label shows as typed: an "&" in it takes no Alt key.
TEST_F(RecordTest, CustomLabelsShowTheirAmpersandsAsTyped)
{
    // Each case sets a field label through a parameter. The label doubles every "&" so that QLabel
    // shows it literally: "R&D Code" becomes "R&&D Code:", and "Smith && Sons" becomes "Smith &&&&
    // Sons:", which shows as typed.
    const struct {
        const char* key;
        const char* typed;
        QLabel* frmCustomer::*label;
        QString caption; // the label's text, which shows the name as typed
    } cases[] = {
        {"bcccust.dbf_custom1", "R&D Code", &frmCustomer::lblCustom1, QStringLiteral("R&&D Code:")},
        {"bcccust.dbf_company", "Smith && Sons", &frmCustomer::lblCo, QStringLiteral("Smith &&&& Sons:")},
        {"bcccust.dbf_city", "Town", &frmCustomer::lblCity, QStringLiteral("Town:")},
    };
    // The parameters are set before the window opens, because the labels are read when it is
    // built.
    for (const auto& c : cases)
        ASSERT_TRUE(DB().SetParamValue(QString::fromLatin1(c.key), QString::fromLatin1(c.typed)));
    frmCustomer* w = open(addCustomer({{QStringLiteral("company"), QStringLiteral("Acme")}}));
    ASSERT_NE(w, nullptr);
    for (const auto& c : cases) {
        const QLabel* label = w->*c.label;
        EXPECT_EQ(label->text(), c.caption) << c.key;
        // An empty mnemonic proves that no "&" was taken as an Alt-key marker.
        EXPECT_TRUE(QKeySequence::mnemonic(label->text()).isEmpty()) << c.key;
    }
    // The information text names the fields as the window shows them.
    const QString text = w->FormContent();
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nSmith && Sons:      Acme\r\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nR&D Code:           \r\n"))) << text.toStdString();
}

TEST_F(RecordTest, CaptionNamesTheCompanyElseLastAndFirstName)
{
    const struct {
        const char* first;
        const char* last;
        const char* company;
        const char* caption;
    } cases[] = {
        {"Ann", "Lee", " Acme ", "Customer: Acme @10:30:00 AM"},
        {"Ann", "Lee", "", "Customer: Lee, Ann @10:30:00 AM"},
        {"", "Lee", "", "Customer: Lee @10:30:00 AM"},
        {"Ann", "", "", "Customer: New  @10:30:00 AM"},
    };
    for (const auto& c : cases) {
        const qint32 id = addCustomer({{QStringLiteral("firstname"), QString::fromLatin1(c.first)},
                                       {QStringLiteral("lastname"), QString::fromLatin1(c.last)},
                                       {QStringLiteral("company"), QString::fromLatin1(c.company)}});
        frmCustomer* w = open(id);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), QString::fromLatin1(c.caption));
    }
}

TEST_F(RecordTest, DeleteIsRefusedWhileRowsDependOnTheCustomer)
{
    const qint32 id = addCustomer({{QStringLiteral("company"), QStringLiteral("Acme")}});
    // One product/service row and one issue depend on the customer, so Delete must list both
    // reasons.
    addPS(id, 0, QString(), QString());
    addIssue(id);
    QPointer<frmCustomer> w = open(id);
    w->DoEditModeBtn();
    ASSERT_TRUE(w->cmdDelete->isEnabled());
    m_prompts.clear();
    w->cmdDelete->click();
    const QString caption = QStringLiteral("Customer: Acme @10:30:00 AM");
    // The refusal lists one reason per dependent kind, each quoting the caption, in one message;
    // the row and the window stay.
    EXPECT_EQ(windowTexts(),
              QStringList{QStringLiteral("Unable to delete customer because:\r\n\r\n  - '") + caption
                          + QStringLiteral("' has Product/Services associated (Cancel Edit & see Product/Services "
                                           "tab).\r\n\r\n  - '")
                          + caption
                          + QStringLiteral("' has Issues associated (Cancel Edit & see Issues tab).\r\n\r\n")});
    EXPECT_EQ(m_prompts.last().style, 2);
    // The QPointer is still set, so the refusal did not close the window.
    ASSERT_TRUE(w);
    EXPECT_TRUE(DB().CheckIfRecExists(DB().CustomerTable(), QStringLiteral("bcccust.dbf"), id, true));
}

TEST_F(RecordTest, DeleteAskedYesRemovesTheRowAndClosesTheWindow)
{
    const qint32 id = addCustomer({{QStringLiteral("lastname"), QStringLiteral("Lee")}});
    QPointer<frmCustomer> w = open(id);
    w->DoEditModeBtn();
    m_prompts.clear();
    // No on the first click leaves the row. Yes on the second deletes it and closes the window.
    // Both clicks ask the same question, hence two identical box texts.
    for (MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
        m_prompts.button(answer);
        w->cmdDelete->click();
    }
    // Runs the deferred deletion of the closed window so that the QPointer turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(boxTexts(),
              QStringList(2, QStringLiteral("Are you sure you want to *DELETE*  'Customer: Lee @10:30:00 AM'?")));
    EXPECT_EQ(m_prompts.last().title, QStringLiteral("DELETE Confirmation"));
    EXPECT_EQ(m_prompts.last().style, MsgStyle::YesNoCancel + MsgStyle::Question + MsgStyle::DefaultButton3);
    EXPECT_FALSE(w);
    EXPECT_FALSE(DB().CheckIfRecExists(DB().CustomerTable(), QStringLiteral("bcccust.dbf"), id, true));
}

TEST_F(RecordTest, FieldsAndCategoriesRoundTripAndAVanishedCategorySavesAsNone)
{
    const qint32 vip = addCategory(QStringLiteral("VIP"), 1);
    const qint32 ohio = addCategory(QStringLiteral("Ohio"), 3);
    const qint32 usa = addCategory(QStringLiteral("USA"), 4);
    // addCategory's second argument picks the list: 1 for categories, 3 for states, 4 for
    // countries and 200 for the custom 1 list, as the combos below show.
    addCategory(QStringLiteral("Gold"), 200);
    // custcat 4711 names no category, to show how a vanished category loads and saves.
    const qint32 id = addCustomer({{QStringLiteral("company"), QStringLiteral("Acme")},
                                   {QStringLiteral("custcat"), 4711},
                                   {QStringLiteral("state"), ohio},
                                   {QStringLiteral("country"), usa},
                                   {QStringLiteral("custom1"), QStringLiteral("Typed")},
                                   {QStringLiteral("salutation"), QStringLiteral("Dr.")},
                                   {QStringLiteral("notes"), QStringLiteral("line 1\r\nline 2")}});
    frmCustomer* w = open(id);
    // The unknown category leaves the combo with no selection rather than picking an entry.
    EXPECT_EQ(w->cboCategory->currentIndex(), -1);
    EXPECT_EQ(w->cboCategory->currentText(), QString());
    // Item 0 is the blank entry, so the first real category sits at item 1.
    EXPECT_EQ(w->cboCategory->itemText(0), QString());
    EXPECT_EQ(w->cboCategory->itemText(1), QStringLiteral("VIP"));
    EXPECT_EQ(w->cboStates->currentText(), QStringLiteral("Ohio"));
    EXPECT_EQ(w->cboCountry->currentText(), QStringLiteral("USA"));
    // Custom 1 shows its stored text even though it is not an entry of its list (whose item 0 is
    // "Gold").
    EXPECT_EQ(w->txtCust1->currentText(), QStringLiteral("Typed"));
    EXPECT_EQ(w->txtCust1->itemText(0), QStringLiteral("Gold"));
    EXPECT_EQ(w->cboSalutation->currentText(), QStringLiteral("Dr."));
    (void)vip;

    w->DoEditModeBtn();
    // An Apply with no changes rewrites every field: the vanished category becomes -1 while the
    // other values survive unchanged, including the CR-LF in the notes.
    w->cmdApply->click();
    ASSERT_FALSE(w->EM->InEditMode());
    RecColl coll = readCustomer(id);
    EXPECT_EQ(coll.value(QStringLiteral("custcat")).toInt(), -1);
    EXPECT_EQ(coll.value(QStringLiteral("state")).toInt(), ohio);
    EXPECT_EQ(coll.value(QStringLiteral("country")).toInt(), usa);
    EXPECT_EQ(coll.text(QStringLiteral("custom1")).trimmed(), QStringLiteral("Typed"));
    EXPECT_EQ(coll.text(QStringLiteral("salutation")).trimmed(), QStringLiteral("Dr."));
    EXPECT_EQ(coll.text(QStringLiteral("notes")), QStringLiteral("line 1\r\nline 2"));
}

TEST_F(RecordTest, AnotherUsersMarkBringsTheUnderEditDialog)
{
    const qint32 id = addCustomer({{QStringLiteral("company"), QStringLiteral("Acme")}});
    // The row is marked as under edit by station DESK7 behind the window's back.
    pokeField(DB().CustomerTable(), id, "underedit", 1);
    pokeField(DB().CustomerTable(), id, "edtstation", QStringLiteral("DESK7"));
    frmCustomer* w = open(id);
    // The edit switch finds another station's mark and asks through the login hook ("@DESK7")
    // instead of entering edit mode. The other station's mark stays.
    w->lblEdit->click();
    EXPECT_FALSE(w->EM->InEditMode());
    EXPECT_EQ(m_logins.underEditAsked, QStringList{QStringLiteral("@DESK7")});
    EXPECT_EQ(mark(id), QStringLiteral("1|DESK7"));
}

TEST_F(RecordTest, AFailedSaveKeepsEditModeAndTheMark)
{
    const qint32 id = addCustomer({{QStringLiteral("company"), QStringLiteral("Acme")}});
    frmCustomer* w = open(id);
    w->DoEditModeBtn();
    w->txtCoName->setText(QStringLiteral("Acme Ltd"));
    // A second CodeBase engine, separate from the one the window uses, locks record 1 of the
    // customer table so that the window's write fails.
    CODE4* other = d4init_v();
    DATA4* table = d4open(other, DB().CustomerTable().toLocal8Bit().constData());
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(d4lock(table, 1), 0);
    w->cmdApply->click();
    // Frees the second engine and its lock, after the save attempt but before the checks.
    d4initUndo(other);
    // A failed save keeps the typed text, edit mode and this session's mark, and shows an error
    // prompt.
    EXPECT_TRUE(w->EM->InEditMode());
    EXPECT_EQ(w->txtCoName->text(), QStringLiteral("Acme Ltd"));
    EXPECT_EQ(mark(id), QStringLiteral("1000|testbox"));
    EXPECT_FALSE(m_prompts.shown().isEmpty());
}

// --- Commands -----------------------------------------------------------------

TEST_F(RecordTest, CtrlEEntersEditModeOnlyFromViewModeWhereTheSwitchShows)
{
    const qint32 id = addCustomer({{QStringLiteral("company"), QStringLiteral("Acme")}});
    frmCustomer* w = open(id);
    // The main window must be shown and active for the key clicks below to reach the record
    // window's shortcuts.
    m_main.show();
    QApplication::setActiveWindow(&m_main);

    // Tab 2 is a list page: there Ctrl+E does nothing, the edit switch is hidden and the email
    // button is disabled.
    w->TabCtl->setCurrentIndex(2);
    QTest::keyClick(w->lvPS, Qt::Key_E, Qt::ControlModifier);
    EXPECT_FALSE(w->EM->InEditMode());
    EXPECT_FALSE(w->lblEdit->isVisibleTo(w));
    EXPECT_FALSE(w->cmdEmail->isEnabled());

    w->TabCtl->setCurrentIndex(0);
    EXPECT_TRUE(w->cmdEmail->isEnabled());
    QTest::keyClick(w->txtCoName, Qt::Key_E, Qt::ControlModifier);
    // Ctrl+E from a field on page 0 enters edit mode, which in turn disables the list tab.
    ASSERT_TRUE(w->EM->InEditMode());
    EXPECT_EQ(w->lblEdit->text(), QStringLiteral("Cancel Edi&t"));
    EXPECT_TRUE(w->lblEdit->isVisibleTo(w));
    EXPECT_FALSE(w->TabCtl->isTabEnabled(2));

    // In edit mode Ctrl+E asks nothing and changes nothing.
    QTest::keyClick(w->txtCoName, Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(w->EM->InEditMode());
    EXPECT_TRUE(m_prompts.shown().isEmpty());
}

TEST_F(RecordTest, CtrlEInALockedListEntersEditModeOfThatWindowOnly)
{
    const qint32 acme = addCustomer({{QStringLiteral("company"), QStringLiteral("Acme")}});
    const qint32 other = addCustomer({{QStringLiteral("company"), QStringLiteral("Other")}});
    frmCustomer* w = open(acme);
    frmCustomer* next = open(other);
    m_main.show();
    QApplication::setActiveWindow(&m_main);

    // A list in view mode refuses the keys that would change it, but not
    // the window's Ctrl+E; the other open window stays as it is.
    QTest::keyClick(w->cboCountry, Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(w->EM->InEditMode());
    EXPECT_FALSE(next->EM->InEditMode());
    EXPECT_TRUE(m_prompts.shown().isEmpty());
}

// After the edit switch the focus goes to the first field of the page shown,
// whatever field had it before: the customer number on the first page, the
// notes on the second.
TEST_F(RecordTest, TheFirstFieldOfThePageShownTakesTheFocusAfterTheEditSwitchInEitherMode)
{
    const qint32 id = addCustomer({{QStringLiteral("company"), QStringLiteral("Acme")}});
    frmCustomer* w = open(id);
    m_main.show();
    m_main.activateWindow();
    // hasFocus is only true in an active window, so the test waits for activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_main));

    w->txtCoName->setFocus();
    QTest::keyClick(w->txtCoName, Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(w->EM->InEditMode());
    EXPECT_TRUE(w->txtCustNo->hasFocus());

    // Changing pages in edit mode moves the focus to the notes, the first field of page 1.
    w->TabCtl->setCurrentIndex(1);
    EXPECT_TRUE(w->txtNote->hasFocus());
    // Queues Yes for the discard question asked when the switch leaves edit mode.
    m_prompts.button(MsgAnswer::Yes);
    QTest::mouseClick(w->lblEdit, Qt::LeftButton);
    ASSERT_FALSE(w->EM->InEditMode());
    EXPECT_TRUE(w->txtNote->hasFocus());
    w->TabCtl->setCurrentIndex(0);
    // Ctrl+E also works from the tab bar and again puts the focus on the customer number of page
    // 0.
    QTest::keyClick(w->TabCtl->tabBar(), Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(w->EM->InEditMode());
    EXPECT_TRUE(w->txtCustNo->hasFocus());
}

TEST_F(RecordTest, ClosingInEditModeAsksAndNoKeepsTheWindow)
{
    const qint32 id = addCustomer({{QStringLiteral("company"), QStringLiteral("Acme")}});
    QPointer<frmCustomer> w = open(id);
    w->DoEditModeBtn();
    m_prompts.button(MsgAnswer::No);
    // Closing the MDI frame asks the same discard question as closing the window; No keeps both
    // the window and the mark.
    m_main.mdiArea()->subWindowList().first()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->EM->InEditMode());
    EXPECT_EQ(mark(id), QStringLiteral("1000|testbox"));

    m_prompts.button(MsgAnswer::Yes);
    // Cancel asks again. Yes closes the window and clears the mark, so two discard questions are
    // recorded in all.
    w->CancelButton->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
    EXPECT_EQ(mark(id), QStringLiteral("0|"));
    EXPECT_EQ(boxTexts(), QStringList(2, kDiscard));
}

TEST_F(RecordTest, ModifyListKeepsTheSelectedEntryOrTheTypedText)
{
    const qint32 vip = addCategory(QStringLiteral("VIP"), 1);
    const qint32 old = addCategory(QStringLiteral("Old"), 1);
    addCategory(QStringLiteral("Gold"), 200);
    const qint32 id = addCustomer(
        {{QStringLiteral("company"), QStringLiteral("Acme")}, {QStringLiteral("custcat"), vip}});
    const qint32 other = addCustomer(
        {{QStringLiteral("company"), QStringLiteral("Beta")}, {QStringLiteral("custcat"), old}});
    QList<qint32> customLists;
    // Replaces the custom list editor with a recorder of the list type asked for; it captures a
    // local by reference, so it must be reset before the test ends.
    frmCustomer::customListEditor() = [&customLists](qint32 type) { customLists.append(type); };

    frmCustomer* w = open(id);
    w->DoEditModeBtn();
    // The category's name is changed behind the window, to show that the list button reloads the
    // list.
    pokeField(DB().CategoryTable(), vip, "desc", QStringLiteral("Very Important"));
    // After the reload the combo keeps the same category id and shows the new name.
    w->cboCatCategory->click();
    EXPECT_EQ(w->cboCategory->currentText(), QStringLiteral("Very Important"));
    EXPECT_EQ(SysUI().cboGetItemID(w->cboCategory), vip);

    w->txtCust1->setEditText(QStringLiteral("Not listed"));
    // The custom list button keeps the typed text, even though it is not an entry. The list is
    // reloaded with only "Gold", so the count is 1, and the editor is asked for list type 200.
    w->cmdCust1Cat->click();
    EXPECT_EQ(w->txtCust1->currentText(), QStringLiteral("Not listed"));
    EXPECT_EQ(w->txtCust1->count(), 1);
    EXPECT_EQ(customLists, QList<qint32>{200});

    // A category deleted meanwhile leaves the combo empty, saved as none.
    frmCustomer* b = open(other);
    b->DoEditModeBtn();
    // Deleting the selected category before the reload leaves the combo with no selection, and
    // that is then saved as -1.
    ASSERT_TRUE(DB().DeleteRecord(old, DB().CategoryTable()));
    b->cboCatCategory->click();
    EXPECT_EQ(b->cboCategory->currentIndex(), -1);
    b->cmdApply->click();
    EXPECT_EQ(readCustomer(other).value(QStringLiteral("custcat")).toInt(), -1);
    // Reset so that later tests do not call a lambda whose captured list is gone.
    frmCustomer::customListEditor() = nullptr;
}

TEST_F(RecordTest, DateTimeStampReplacesTheSelectionWithoutALineBreak)
{
    const qint32 id = addCustomer({{QStringLiteral("company"), QStringLiteral("Acme")},
                                   {QStringLiteral("notes"), QStringLiteral("before XXX after")}});
    frmCustomer* w = open(id);
    w->DoEditModeBtn();
    QTextCursor cursor = w->txtNote->textCursor();
    // Positions 7 to 10 select "XXX" in "before XXX after"; the stamp replaces exactly that text,
    // and the spaces around it stay.
    cursor.setPosition(7);
    cursor.setPosition(10, QTextCursor::KeepAnchor);
    w->txtNote->setTextCursor(cursor);
    w->cmdDTStamp_Notes->click();
    EXPECT_EQ(w->txtNote->toPlainText(), QStringLiteral("before 3/15/2024 @ 10:30:00 AM by admin after"));
}

// An issue window that only records how it was opened.
class FakeIssueWindow : public QWidget, public IssueWindow {
public:
    // One {customer id, template id} pair per opened window. It is appended in SetTemplateID, so a
    // window counts as opened only once its template is set, and the pair holds the right customer
    // only if SetCustID was called first.
    static inline QList<QList<qint32>> opened;
    qint32 cust = 0;
    void SetCustID(qint32 CustID) override { cust = CustID; }
    void SetTemplateID(qint32 TemplateID) override { opened.append({cust, TemplateID}); }
};

// A template choice that answers at once.
class FakeTemplatePicker : public QDialog, public SelectIssueTemplateDialog {
public:
    // Answers at once from m_ok, with no event loop, so the test needs no interaction.
    FakeTemplatePicker(QWidget* parent, bool ok) : QDialog(parent), m_ok(ok) {}
    int exec() override { return m_ok ? Accepted : Rejected; }
    bool OKPressed() const override { return m_ok; }
    // A fixed template id, so the issue window can be seen to receive the picker's choice.
    qint32 TemplateID() const override { return 77; }

private:
    bool m_ok;
};

TEST_F(RecordTest, NewIssueWithoutTemplatesOpensTheIssueWindowAtOnce)
{
    FakeIssueWindow::opened.clear();
    WindowCreators::set(WindowCreators::Kind::Issue, [](QWidget*) -> QWidget* { return new FakeIssueWindow; });
    const qint32 id = addCustomer({{QStringLiteral("company"), QStringLiteral("Acme")}});
    frmCustomer* w = open(id);
    w->TabCtl->setCurrentIndex(3);
    w->cmdNewIssue->click();
    // With templates off, the issue opens at once with template -1 and no prompt.
    EXPECT_EQ(FakeIssueWindow::opened, (QList<QList<qint32>>{{id, -1}}));
    EXPECT_TRUE(m_prompts.shown().isEmpty());

    // With templates on, the chosen template goes to the issue; Cancel in
    // the choice opens nothing.
    ASSERT_TRUE(DB().SetParamValue(QStringLiteral("ENABLE_ISSUE_TEMPLATES"), QStringLiteral("1")));
    for (bool ok : {true, false}) {
        WindowCreators::set(WindowCreators::Kind::SelectIssueTemplate,
                            [ok](QWidget* parent) -> QWidget* { return new FakeTemplatePicker(parent, ok); });
        FakeIssueWindow::opened.clear();
        w->cmdNewIssue->click();
        // Accepting passes template 77 to the issue; cancelling opens no issue at all.
        const QList<QList<qint32>> expected = ok ? QList<QList<qint32>>{{id, 77}} : QList<QList<qint32>>{};
        EXPECT_EQ(FakeIssueWindow::opened, expected) << ok;
        // Runs the deferred deletions before the next round.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(RecordTest, OKSavesAndClosesTheWindow)
{
    const qint32 id = addCustomer({{QStringLiteral("company"), QStringLiteral("Acme")}});
    QPointer<frmCustomer> w = open(id);
    w->DoEditModeBtn();
    w->txtCity->setText(QStringLiteral("Springfield"));
    // OK saves and closes in one step: the row is written, the mark is cleared and no prompt is
    // shown.
    w->OKButton->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
    EXPECT_EQ(readCustomer(id).text(QStringLiteral("city")).trimmed(), QStringLiteral("Springfield"));
    EXPECT_EQ(mark(id), QStringLiteral("0|"));
    EXPECT_TRUE(m_prompts.shown().isEmpty());
}

TEST_F(RecordTest, AWindowSmallerThanItsButtonBarGivesTheTabsNoHeight)
{
    const qint32 id = addCustomer({{QStringLiteral("company"), QStringLiteral("Acme")}});
    // Built directly, not through the main window, so its size is its own and not an MDI frame's.
    frmCustomer window;
    window.Init(id, false);
    frmCustomer* w = &window;
    w->show();
    w->resize(300, 10);
    QCoreApplication::processEvents();
    ASSERT_EQ(w->height(), 10);
    // At a height of 10, below the button bar's own height, the tabs get 0 rather than a negative
    // height, and the bar sits at the top.
    EXPECT_EQ(w->TabCtl->height(), 0);
    EXPECT_EQ(w->BtnBar->y(), 0);
    w->resize(900, 600);
    QCoreApplication::processEvents();
    // At a normal size the tabs take all the height left above the bar, and the bar starts right
    // where the tabs end.
    EXPECT_EQ(w->TabCtl->height(), 600 - w->BtnBar->height());
    EXPECT_EQ(w->BtnBar->y(), w->TabCtl->height());
}

// Tab from the row of tabs walks the pages in the order of their layout
// (only the shown page is reached), then the button bar.
TEST_F(RecordTest, TabFromTheTabsWalksTheFieldsThenTheButtons)
{
    const qint32 id = addCustomer({{QStringLiteral("company"), QStringLiteral("Acme")}});
    frmCustomer* w = open(id);
    // clang-format off
    const QList<QWidget*> expected{
        w->txtCustNo, w->cboSalutation, w->txtFname, w->txtLname, w->txtCoName, w->txtTitle, w->txtAddress1,
        w->txtAddress2, w->txtCity, w->cboStates, w->cmdCatStates, w->txtPostalCode, w->cboCountry,
        w->cboCatCountry, w->txtWorkPhone, w->txtHomePhone, w->txtMobilePhone, w->txtFaxphone, w->txtEmailName,
        w->cmdSendEmail, w->txtEmailName2, w->cmdSendEmail2, w->cboCategory, w->cboCatCategory, w->txtCust1,
        w->cmdCust1Cat, w->txtCust2, w->cmdCust2Cat, w->cmdDTStamp_Notes, w->txtNote, w->grdContacts, w->lvPS,
        w->cmdNewPS, w->cmdPropertiesPS, w->cmdPrintPS, w->lvIssues, w->cmdNewIssue, w->cmdPropertiesIssues,
        w->cmdPrintIssues, w->lblEdit, w->cmdLabel, w->cmdEmail, w->cmdPrint,
        w->cmdRefresh, w->cmdDelete, w->OKButton, w->CancelButton, w->cmdApply};
    // clang-format on
    QWidget* start = w->TabCtl->tabBar();
    // Walks the focus chain once from the tab bar, stopping when it comes back to the start or has
    // found every expected widget. Only the first visit of each listed widget is kept, so the
    // inner parts of combos and the tabs not shown are passed over.
    QList<QWidget*> walked;
    for (QWidget* next = start->nextInFocusChain(); next != start && walked.size() < expected.size();
         next = next->nextInFocusChain()) {
        if (expected.contains(next) && !walked.contains(next))
            walked.append(next);
    }
    EXPECT_EQ(walked, expected);
}

} // namespace
