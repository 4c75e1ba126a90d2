#include "ProgramWindowsFixture.h"

#include "app/frmUser.h"
#include "issues/frmIssueAction.h"

#include "FaceColour.h"

#include <QImage>
#include <QListWidget>

#include <map>

namespace {

const QColor kLightYellow(0xFF, 0xFF, 0xC0);

QImage look(QWidget* w) { return w->grab().toImage(); }

// The darkest grey of the middle of a button, where its icon stands.
int darkestOfIcon(QPushButton* button)
{
    const QImage image = look(button);
    const QRect middle(QPoint(0, 0), button->iconSize());
    int darkest = 255;
    for (int y = 0; y < middle.height(); ++y)
        for (int x = 0; x < middle.width(); ++x)
            darkest = std::min(darkest,
                               qGray(image.pixel(middle.translated(image.rect().center() - middle.center()).topLeft()
                                                 + QPoint(x, y))));
    return darkest;
}

// Whether the focus of `field`, which has it, shows: the field looks
// otherwise without it. The focus stays.
bool focusShows(QWidget* field)
{
    if (!field->hasFocus())
        return false;
    const QImage focused = look(field);
    field->clearFocus();
    const QImage unfocused = look(field);
    field->setFocus();
    return focused != unfocused;
}

// Waits for a dialog just shown modally to be the active window: on a busy
// machine its platform window is active some time before the application
// makes it its active window and hands its focus widget the focus.
bool activeNow(QWidget* dialog)
{
    return QTest::qWaitForWindowActive(dialog) && QTest::qWaitFor([dialog] { return dialog->isActiveWindow(); });
}

std::string focusName()
{
    const QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName().toStdString() : std::string("(none)");
}

// The record windows and dialogs as a user finds them by keyboard: where
// the focus is when they open and after the edit switch, and how their
// locked controls look.
class FirstFieldAndLockedLookTest : public ProgramWindowsTest {
protected:
    void activateMain()
    {
        m_main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_main));
    }

    // Opens a window from the main window and returns it.
    QWidget* open(const std::function<void()>& command)
    {
        activateMain();
        const QList<QWidget*> forms = m_main.openForms();
        command();
        settle();
        return opened(forms);
    }

    // An action of the seeded issue, stored.
    qint32 addAction()
    {
        return reporttest::save(DB().IssuesActionsTable(), QStringLiteral("_issueaction"),
                                {{QStringLiteral("issueid"), QString::number(m_issue)},
                                 {QStringLiteral("date"), QStringLiteral("20240310")},
                                 {QStringLiteral("desc"), QStringLiteral("Called back")},
                                 {QStringLiteral("duration"), QStringLiteral("1.5")}});
    }
};

// Each record window opens with the focus, drawn, on its first field, which
// holds it read-only in view mode; the edit switch (Ctrl+E) leaves it there,
// editable now, so that what is typed next goes into that field, and
// leaving edit mode keeps it there again.
TEST_F(FirstFieldAndLockedLookTest, RecordWindowsFocusTheirFirstFieldOnOpenAndAfterEachEditSwitch)
{
    const struct {
        const char* name;
        std::function<void()> open;
        const char* first;
        bool typedText; // the first field is a text box
    } records[] = {
        {"customer", [this] { m_main.ShowCustomer(m_cust, false); }, "txtCustNo", true},
        {"product/service", [this] { m_main.ShowPS(m_ps, m_cust, false); }, "cboPS", false},
        {"issue", [this] { m_main.ShowIssue(m_issue, -1, false, -1); }, "cboPS", false},
        {"issue template", [this] { m_main.ShowIssueTemplate(m_template, false); }, "cboPS", false},
        {"report definition", [this] { m_main.ShowReportDef(m_report, QStringLiteral("C"), false); }, "txtRptTitle",
         true},
    };
    for (const auto& r : records) {
        SCOPED_TRACE(r.name);
        QWidget* window = open(r.open);
        auto* form = dynamic_cast<RecordForm*>(window);
        ASSERT_NE(form, nullptr);
        auto* first = window->findChild<QWidget*>(QString::fromLatin1(r.first));
        ASSERT_NE(first, nullptr);

        EXPECT_FALSE(form->EM->InEditMode());
        EXPECT_EQ(focusName(), r.first) << "on open";
        EXPECT_TRUE(focusShows(first)) << "on open";

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier);
        ASSERT_TRUE(form->EM->InEditMode());
        EXPECT_EQ(focusName(), r.first) << "after Edit Data";
        EXPECT_TRUE(focusShows(first)) << "after Edit Data";
        if (r.typedText) {
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Q7"));
            EXPECT_TRUE(qobject_cast<QLineEdit*>(first)->text().endsWith(QStringLiteral("Q7")));
        }

        m_prompts.button(MsgAnswer::Yes);
        form->lblEdit->click();
        ASSERT_FALSE(form->EM->InEditMode());
        EXPECT_EQ(focusName(), r.first) << "after Cancel Edit";
        m_main.closeChildren();
        settle();
    }
}

// F2 makes a new customer; what the user types next is its customer number.
TEST_F(FirstFieldAndLockedLookTest, KeysTypedAfterF2LandInTheNewCustomersFirstField)
{
    activateMain();
    const QList<QWidget*> forms = m_main.openForms();
    QTest::keyClick(&m_main, Qt::Key_F2);
    settle();
    auto* customer = dynamic_cast<frmCustomer*>(opened(forms));
    ASSERT_NE(customer, nullptr);
    ASSERT_TRUE(customer->EM->InEditMode());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4711"));
    EXPECT_EQ(customer->txtCustNo->text(), QStringLiteral("4711"));
    EXPECT_TRUE(focusShows(customer->txtCustNo));
    m_prompts.button(MsgAnswer::Yes);
}

// User Properties, a dialog: a new user's login name takes what is typed at
// once; a stored user's holds the focus read-only until Edit Data.
TEST_F(FirstFieldAndLockedLookTest, UserPropertiesOpensOnTheLoginNameAndTakesWhatIsTyped)
{
    addUser(QStringLiteral("olaf"), QString(30, QLatin1Char('0')));
    const qint32 olaf = DB().GetLoginID(QStringLiteral("olaf"));
    struct Seen {
        std::string onOpen, afterEdit;
        QString typed;
        bool shown = false;
    };
    const auto run = [this](qint32 row, bool editMode) {
        Seen seen;
        frmUser user(&m_main);
        user.Init(row, editMode);
        bmtest::whenModal<frmUser>([&seen](frmUser* w) {
            ASSERT_TRUE(activeNow(w));
            seen.onOpen = focusName();
            seen.shown = focusShows(w->txtLogin);
            if (!w->EM->InEditMode())
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier);
            seen.afterEdit = focusName();
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
            seen.typed = w->txtLogin->text();
            w->EM->ViewMode();
        });
        user.exec();
        return seen;
    };

    const Seen added = run(-1, true);
    EXPECT_EQ(added.onOpen, "txtLogin");
    EXPECT_TRUE(added.shown);
    EXPECT_EQ(added.typed, QStringLiteral("x"));

    const Seen stored = run(olaf, false);
    EXPECT_EQ(stored.onOpen, "txtLogin");
    EXPECT_TRUE(stored.shown);
    EXPECT_EQ(stored.afterEdit, "txtLogin");
    EXPECT_EQ(stored.typed, QStringLiteral("olafx"));
}

// The issue action dialog opens on its date in every mode; its calendar
// button takes clicks only where the action may change, and looks so.
TEST_F(FirstFieldAndLockedLookTest, TheIssueActionOpensOnItsDateAndItsCalendarFollowsTheMode)
{
    const qint32 action = addAction();
    const struct {
        const char* name;
        qint32 id;
        int mode;
        bool changes;
    } modes[] = {
        {"add", -1, frmIssueAction::AddMode, true},
        {"edit", action, frmIssueAction::EditMode, true},
        {"view", action, frmIssueAction::ViewMode, false},
        {"delete", action, frmIssueAction::DeleteMode, false},
    };
    std::map<bool, int> darkest;
    for (const auto& m : modes) {
        SCOPED_TRACE(m.name);
        frmIssueAction dialog(&m_main);
        dialog.Init(m.id, m_issue, m.mode);
        std::string focus;
        bool shown = false;
        bmtest::whenModal<QDialog>([&](QDialog* modal) {
            auto* d = dynamic_cast<frmIssueAction*>(modal);
            ASSERT_NE(d, nullptr);
            ASSERT_TRUE(activeNow(d));
            focus = focusName();
            shown = focusShows(d->txtDate);
            darkest[m.changes] = darkestOfIcon(d->cmdCalendar);
            EXPECT_EQ(d->cmdCalendar->isEnabled(), m.changes);
            EXPECT_EQ(bmtest::faceColour(d->cboAction) == kLightYellow, !m.changes);
            if (m.changes) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("9"));
                EXPECT_TRUE(d->txtDate->text().endsWith(QLatin1Char('9')));
            }
        });
        dialog.exec();
        EXPECT_EQ(focus, "txtDate");
        EXPECT_TRUE(shown);
    }
    EXPECT_GT(darkest[false], darkest[true] + 100) << "the disabled calendar looks like the enabled one";
}

// In view mode the pick lists of the record windows look locked as their
// text boxes do, light yellow, and in edit mode as any list of the window
// that never was locked.
TEST_F(FirstFieldAndLockedLookTest, LockedCombosPaintLightYellowInViewModeAndAsUsualInEditMode)
{
    const struct {
        const char* name;
        std::function<void()> open;
        QStringList combos;
    } records[] = {
        {"customer",
         [this] { m_main.ShowCustomer(m_cust, false); },
         {QStringLiteral("cboStates"), QStringLiteral("cboCountry"), QStringLiteral("cboCategory"),
          QStringLiteral("cboSalutation"), QStringLiteral("txtCust1")}},
        {"product/service",
         [this] { m_main.ShowPS(m_ps, m_cust, false); },
         {QStringLiteral("cboPS"), QStringLiteral("cboContractType"), QStringLiteral("cboContractDuration"),
          QStringLiteral("txtCust1")}},
        {"issue",
         [this] { m_main.ShowIssue(m_issue, -1, false, -1); },
         {QStringLiteral("cboPS"), QStringLiteral("cboAssignedTo"), QStringLiteral("cboPriority"),
          QStringLiteral("cboStatus"), QStringLiteral("cboIssueCategory"), QStringLiteral("txtCust2")}},
        {"issue template",
         [this] { m_main.ShowIssueTemplate(m_template, false); },
         {QStringLiteral("cboPS"), QStringLiteral("cboAssignedTo"), QStringLiteral("cboPriority")}},
    };
    for (const auto& r : records) {
        SCOPED_TRACE(r.name);
        QWidget* window = open(r.open);
        auto* form = dynamic_cast<RecordForm*>(window);
        ASSERT_NE(form, nullptr);
        std::map<QString, QComboBox*> combos;
        for (const QString& name : r.combos) {
            combos[name] = window->findChild<QComboBox*>(name);
            ASSERT_NE(combos[name], nullptr) << name.toStdString();
        }
        for (const auto& [name, cbo] : combos)
            EXPECT_EQ(bmtest::faceColour(cbo), kLightYellow) << name.toStdString() << " in view mode";

        form->lblEdit->click();
        ASSERT_TRUE(form->EM->InEditMode());
        for (const auto& [name, cbo] : combos) {
            // A list of the same kind beside it that was never locked.
            QComboBox plain(cbo->parentWidget());
            plain.setEditable(cbo->isEditable());
            plain.addItem(cbo->currentText());
            plain.setGeometry(cbo->geometry());
            plain.show();
            EXPECT_EQ(bmtest::faceColour(cbo), bmtest::faceColour(&plain)) << name.toStdString() << " in edit mode";
            EXPECT_NE(bmtest::faceColour(cbo), kLightYellow) << name.toStdString() << " in edit mode";
        }
        m_prompts.button(MsgAnswer::Yes);
        m_main.closeChildren();
        settle();
    }
}

// The calendar buttons beside the dates of a product/service and an issue:
// disabled in view mode and looking it, their icon faded; enabled in edit
// mode.
TEST_F(FirstFieldAndLockedLookTest, CalendarButtonsAreDisabledAndLookItInViewModeOnly)
{
    const struct {
        const char* name;
        std::function<void()> open;
        QStringList buttons;
    } records[] = {
        {"product/service",
         [this] { m_main.ShowPS(m_ps, m_cust, false); },
         {QStringLiteral("cmdCalendar0"), QStringLiteral("cmdCalendar1")}},
        {"issue",
         [this] { m_main.ShowIssue(m_issue, -1, false, -1); },
         {QStringLiteral("cmdCalendar0"), QStringLiteral("cmdCalendar1"), QStringLiteral("cmdCalendar2")}},
    };
    for (const auto& r : records) {
        SCOPED_TRACE(r.name);
        QWidget* window = open(r.open);
        auto* form = dynamic_cast<RecordForm*>(window);
        ASSERT_NE(form, nullptr);
        std::map<QString, int> viewed;
        for (const QString& name : r.buttons) {
            auto* button = window->findChild<QPushButton*>(name);
            ASSERT_NE(button, nullptr) << name.toStdString();
            EXPECT_FALSE(button->isEnabled()) << name.toStdString();
            viewed[name] = darkestOfIcon(button);
        }
        form->lblEdit->click();
        ASSERT_TRUE(form->EM->InEditMode());
        for (const QString& name : r.buttons) {
            auto* button = window->findChild<QPushButton*>(name);
            EXPECT_TRUE(button->isEnabled()) << name.toStdString();
            EXPECT_GT(viewed[name], darkestOfIcon(button) + 100) << name.toStdString() << " looks alike in both modes";
        }
        m_prompts.button(MsgAnswer::Yes);
        m_main.closeChildren();
        settle();
    }
}

// Every window a user opens from the main window has the focus on its first
// field: the first box of a form, the list of a list window, the first
// control of a step or page; Lookup Customer, whose type is remembered, on
// the text to search for.
TEST_F(FirstFieldAndLockedLookTest, EveryWindowOpensWithTheFocusOnItsFirstField)
{
    using FirstOf = std::function<QWidget*(QWidget*)>;
    const auto named = [](const char* name) -> FirstOf {
        return [name](QWidget* window) { return window->findChild<QWidget*>(QString::fromLatin1(name)); };
    };
    // A window is known by its name, or by its caption up to a colon or a
    // blank.
    const std::map<QString, FirstOf> firstOf = {
        {QStringLiteral("Customer"), named("txtCustNo")},
        {QStringLiteral("Product/Service"), named("cboPS")},
        {QStringLiteral("Issue"), named("cboPS")},
        {QStringLiteral("Issue Template"), named("cboPS")},
        {QStringLiteral("frmReportDef"), named("txtRptTitle")},
        {QStringLiteral("frmReportDisplay"), named("grd")},
        {QStringLiteral("frmProductReportDisplay"), named("grd")},
        {QStringLiteral("frmReportList"), named("lv")},
        {QStringLiteral("All Customers"), named("lv")},
        {QStringLiteral("Issues (Search"), named("lv")},
        {QStringLiteral("My Issues"), named("cboAssignedTo")},
        {QStringLiteral("Purge (Delete) Old Issues Wizard"), named("lblBackup")},
        {QStringLiteral("frmDataImport"),
         [](QWidget* w) -> QWidget* { return dynamic_cast<frmDataImport*>(w)->grdImport; }},
        {QStringLiteral("frmWelcome"), named("txtDatabase")},
        {QStringLiteral("Lookup Customer"),
         [](QWidget* w) -> QWidget* { return dynamic_cast<frmLookupCustomer*>(w)->txtSearch; }},
        {QStringLiteral("Search Issues"), named("txtSearch")},
        {QStringLiteral("frmEditIssueTemplates"), named("lv")},
        {QStringLiteral("frmSelectIssueTemplate"), named("lv")},
        {QStringLiteral("frmUsers"), named("lv")},
        {QStringLiteral("frmPreferences"), named("cboWindow")},
        {QStringLiteral("frmEditCategories"), named("lv")},
        {QStringLiteral("frmOptions"), named("optEmail_0")},
        {QStringLiteral("frmChangePWD"), named("txtPassword")},
    };
    int checked = 0;
    withEveryWindow(
        [&](QWidget* window) {
            const QString caption = window->windowTitle();
            const QWidget* expected = nullptr;
            for (const auto& [key, first] : firstOf) {
                if (window->objectName() == key || caption == key || caption.startsWith(key + QLatin1Char(':'))
                    || caption.startsWith(key + QLatin1Char(' ')))
                    expected = first(window);
            }
            ASSERT_NE(expected, nullptr) << "no first field known for " << caption.toStdString();
            EXPECT_EQ(window->focusWidget(), expected) << caption.toStdString();
            // The wait window of a list being filled takes the keyboard for
            // a while; with no window manager here, nobody hands it back.
            if (window->isWindow())
                ASSERT_TRUE(activeNow(window));
            else if (!window->isActiveWindow())
                activateMain();
            EXPECT_EQ(QApplication::focusWidget(), expected) << caption.toStdString() << ": " << focusName();
            ++checked;
        },
        [this] { activateMain(); });
    EXPECT_EQ(checked, int(openings().size()));
}

} // namespace
