/*
 * Tests two dialogs. The calendar dialog fills itself from a date text, falling back to today when
 * the text is empty or unreadable. Through Cancel, Today, OK, a double-click, or a press in the
 * grid released on a button, it reports the outcome in m_bOK and the chosen short date in m_sDate.
 * The find dialog is one shared, non-modal instance that passes its text, options and direction to
 * an owner implementing FindTarget. It lets go of owners that were deleted, were closed, or cannot
 * find. The calendar fixture freezes the clock so "today" is always the same date.
 */
#include "../common/LocaleScope.h"
#include "ScriptedPrompts.h"
#include "common/Clock.h"
#include "common/ui/FindTarget.h"
#include "common/ui/frmCalendar.h"
#include "common/ui/frmFind.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// English dates on Saturday, 14 March 2026.
class Calendar : public ::testing::Test {
protected:
    // Freezing the clock makes "today" always 14 March 2026 at 9:30, which the Today button and
    // the empty-text cases depend on. The destructor clears it so later tests see real time.
    Calendar() { Clock::setFixed(QDateTime(QDate(2026, 3, 14), QTime(9, 30))); }
    ~Calendar() override { Clock::clearFixed(); }
    // As a member, the English locale lasts exactly as long as each test, so month names and the
    // M/D/YYYY format are fixed.
    LocaleScope english{LocaleScope::english()};
};

// Holds the arguments of one Find call, so a test can check each call after the clicks.
struct FindCall {
    QString text;
    bool wholePhrase;
    bool matchCase;
    bool upwards;
};

class RecordingOwner : public QWidget, public FindTarget {
public:
    // The direction arrives by reference but is only copied here, so the recording owner never
    // changes what the dialog passes.
    void Find(const QString& text, bool wholePhrase, bool matchCase, bool& upwards) override
    {
        calls.append({text, wholePhrase, matchCase, upwards});
    }
    QList<FindCall> calls;
};

// Refuses every close, so the find dialog must keep this owner after close() is called.
class StubbornOwner : public RecordingOwner {
protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

// Scans the calendar's internal table model row by row for the first cell whose text is the day
// number. It returns an invalid index when no cell matches, which the callers assert against.
QModelIndex dayCell(QTableView* view, int day)
{
    const QAbstractItemModel* model = view->model();
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->index(r, c).data().toString() == QString::number(day))
                return model->index(r, c);
    return {};
}

TEST_F(Calendar, InitShowsTheGivenDateOrTodayAndCaptionsOk)
{
    // Both an empty text and an unreadable one fall back to the frozen today. "3/5/2031" is read
    // month first under the English locale.
    const struct {
        const char* text;
        QDate shown;
        const char* label;
    } cases[] = {{"", QDate(2026, 3, 14), "Saturday, March 14, 2026"},
                 {"abc", QDate(2026, 3, 14), "Saturday, March 14, 2026"},
                 {"3/5/2031", QDate(2031, 3, 5), "Wednesday, March 5, 2031"}};
    for (const auto& c : cases) {
        frmCalendar dlg;
        // Set beforehand so the expectation proves that Init resets the flag to false.
        dlg.m_bOK = true;
        dlg.Init(QString::fromLatin1(c.text), QStringLiteral("OK"));
        EXPECT_FALSE(dlg.m_bOK) << c.text;
        EXPECT_EQ(dlg.Cal->selectedDate(), c.shown) << c.text;
        EXPECT_EQ(dlg.lblCurrdate->text(), QString::fromLatin1(c.label)) << c.text;
        EXPECT_EQ(dlg.OKButton->text(), QStringLiteral("OK"));
    }
}

TEST_F(Calendar, OkGivesTheShortDateWithFourDigitYearsAndCancelGivesNone)
{
    frmCalendar dlg;
    dlg.Init(QStringLiteral("12/24/2029"), QStringLiteral("OK"));
    dlg.show();
    // Changing the selection updates the long-date label at once, before any button is pressed.
    dlg.Cal->setSelectedDate(QDate(2029, 12, 31));
    EXPECT_EQ(dlg.lblCurrdate->text(), QStringLiteral("Monday, December 31, 2029"));
    QTest::mouseClick(dlg.CancelButton, Qt::LeftButton);
    EXPECT_FALSE(dlg.m_bOK);
    EXPECT_FALSE(dlg.isVisible());

    // Init is called again on the same dialog, so it must also clear the state left by the earlier
    // Cancel.
    dlg.Init(QStringLiteral("12/24/2029"), QStringLiteral("OK"));
    dlg.show();
    QTest::mouseClick(dlg.cmdToday, Qt::LeftButton);
    EXPECT_EQ(dlg.lblCurrdate->text(), QStringLiteral("Saturday, March 14, 2026"));
    QTest::mouseClick(dlg.OKButton, Qt::LeftButton);
    EXPECT_TRUE(dlg.m_bOK);
    EXPECT_EQ(dlg.m_sDate, QStringLiteral("3/14/2026"));
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(Calendar, ScriptedThroughThePromptService)
{
    ScriptedPrompts prompts;
    // The scripted answers are used in order: the first execDialog is accepted, the second
    // cancelled.
    prompts.accept().cancel();
    frmCalendar dlg;
    dlg.Init(QStringLiteral("7/4/2030"), QStringLiteral("OK"));
    EXPECT_TRUE(Prompts().execDialog(&dlg));
    EXPECT_TRUE(dlg.m_bOK);
    EXPECT_EQ(dlg.m_sDate, QStringLiteral("7/4/2030"));
    // Init with an empty text still prepares the dialog, which the second scripted answer then
    // cancels.
    dlg.Init(QString(), QStringLiteral("OK"));
    EXPECT_FALSE(Prompts().execDialog(&dlg));
    EXPECT_FALSE(dlg.m_bOK);
    // The prompt service records the dialog it ran, here under the title "Calendar".
    EXPECT_EQ(prompts.shown().first().title, QStringLiteral("Calendar"));
}

TEST_F(Calendar, DoubleClickingADayActsAsOk)
{
    frmCalendar dlg;
    dlg.Init(QStringLiteral("1/5/2030"), QStringLiteral("OK"));
    dlg.show();
    auto* view = dlg.Cal->findChild<QTableView*>();
    ASSERT_NE(view, nullptr);
    const QModelIndex cell = dayCell(view, 20);
    ASSERT_TRUE(cell.isValid());
    const QPoint at = view->visualRect(cell).center();
    // The single click selects day 20 first, so the double-click falls on the selected cell and is
    // taken as OK, giving "1/20/2030".
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(dlg.m_bOK);
    EXPECT_EQ(dlg.m_sDate, QStringLiteral("1/20/2030"));
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(Calendar, APressInTheCalendarReleasedOnAButtonClicksIt)
{
    frmCalendar dlg;
    dlg.Init(QString(), QStringLiteral("OK"));
    dlg.show();
    auto* view = dlg.Cal->findChild<QTableView*>();
    ASSERT_NE(view, nullptr);
    // The press lands on day 2 but does not change the selection: the date handed back is still
    // the frozen today, 3/14/2026.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, view->visualRect(dayCell(view, 2)).center());
    QTest::mouseRelease(dlg.OKButton, Qt::LeftButton);
    EXPECT_TRUE(dlg.m_bOK);
    EXPECT_EQ(dlg.m_sDate, QStringLiteral("3/14/2026"));
    EXPECT_FALSE(dlg.isVisible());

    // Without a press in the calendar a release alone clicks nothing.
    dlg.Init(QString(), QStringLiteral("OK"));
    dlg.show();
    // Releasing the button without an earlier press in the calendar leaves the dialog open.
    QTest::mouseRelease(dlg.CancelButton, Qt::LeftButton);
    EXPECT_TRUE(dlg.isVisible());
}

TEST(Find, FindNextIsEnabledOnlyForAText)
{
    // instance() always returns the same dialog, so its text, options and owner carry over between
    // tests. Each test therefore sets what it needs, and this one clears the text first.
    frmFind& dlg = frmFind::instance();
    EXPECT_EQ(&dlg, &frmFind::instance());
    EXPECT_FALSE(dlg.isModal());
    dlg.textFind->clear();
    EXPECT_FALSE(dlg.OKButton->isEnabled());
    // Find Next becomes enabled as soon as the text box holds one character, and disabled again
    // when it is emptied.
    QTest::keyClicks(dlg.textFind, QStringLiteral("a"));
    EXPECT_TRUE(dlg.OKButton->isEnabled());
    QTest::keyClick(dlg.textFind, Qt::Key_Backspace);
    EXPECT_FALSE(dlg.OKButton->isEnabled());
}

TEST(Find, FindNextHandsTheOwnerTextOptionsAndDirection)
{
    frmFind& dlg = frmFind::instance();
    RecordingOwner owner;
    dlg.setOwner(&owner);
    dlg.setTitle(QStringLiteral("Find in Report"));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Find in Report"));
    dlg.show();
    // Leading and trailing spaces are part of the search text; the owner receives " Smith "
    // unchanged.
    dlg.textFind->setText(QStringLiteral(" Smith "));
    dlg.optUp->setChecked(true);
    dlg.ckMatchCase->setChecked(true);
    dlg.ckWholeWordOnly->setChecked(false);
    QTest::mouseClick(dlg.OKButton, Qt::LeftButton);
    dlg.optDown->setChecked(true);
    dlg.ckWholeWordOnly->setChecked(true);
    dlg.ckMatchCase->setChecked(false);
    QTest::mouseClick(dlg.OKButton, Qt::LeftButton);
    // The dialog stays open after Find Next, so it can be used again and again.
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(owner.calls.size(), 2);
    EXPECT_EQ(owner.calls[0].text, QStringLiteral(" Smith "));
    EXPECT_TRUE(owner.calls[0].upwards);
    EXPECT_TRUE(owner.calls[0].matchCase);
    EXPECT_FALSE(owner.calls[0].wholePhrase);
    EXPECT_FALSE(owner.calls[1].upwards);
    EXPECT_FALSE(owner.calls[1].matchCase);
    EXPECT_TRUE(owner.calls[1].wholePhrase);

    // Cancel only hides the dialog. Showing it again brings back the last text and options.
    QTest::mouseClick(dlg.CancelButton, Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    dlg.show();
    EXPECT_EQ(dlg.textFind->text(), QStringLiteral(" Smith "));
    EXPECT_TRUE(dlg.optDown->isChecked());
    EXPECT_TRUE(dlg.ckWholeWordOnly->isChecked());
    EXPECT_FALSE(dlg.ckMatchCase->isChecked());
    // The owner is released and the dialog hidden, so the shared instance does not keep a pointer
    // to this test's local owner.
    dlg.setOwner(nullptr);
    dlg.hide();
}

TEST(Find, AnOwnerThatIsGoneOrCannotFindIsNeverCalled)
{
    frmFind& dlg = frmFind::instance();
    dlg.textFind->setText(QStringLiteral("x"));
    auto* owner = new RecordingOwner;
    dlg.setOwner(owner);
    EXPECT_EQ(dlg.owner(), owner);
    // After the owner is deleted, the dialog must notice on the next click: owner() turns null and
    // nothing is called.
    delete owner;
    QTest::mouseClick(dlg.OKButton, Qt::LeftButton); // would crash on a dangling owner
    EXPECT_EQ(dlg.owner(), nullptr);

    // A closed owner is let go; one that refuses to close is kept.
    RecordingOwner closing;
    closing.show();
    dlg.setOwner(&closing);
    closing.close();
    // Lets the close be processed before the click, so the dialog sees the owner as closed.
    QApplication::processEvents();
    QTest::mouseClick(dlg.OKButton, Qt::LeftButton);
    EXPECT_EQ(dlg.owner(), nullptr);
    EXPECT_TRUE(closing.calls.isEmpty());

    StubbornOwner stubborn;
    stubborn.show();
    dlg.setOwner(&stubborn);
    stubborn.close();
    QApplication::processEvents();
    // This owner ignored its close and stays open, so it is kept and called once.
    QTest::mouseClick(dlg.OKButton, Qt::LeftButton);
    EXPECT_EQ(dlg.owner(), &stubborn);
    EXPECT_EQ(stubborn.calls.size(), 1);
    dlg.setOwner(nullptr);

    QWidget plain;
    // A widget that is not a FindTarget is refused on the spot, and clicking with no owner does
    // nothing.
    dlg.setOwner(&plain);
    EXPECT_EQ(dlg.owner(), nullptr);
    QTest::mouseClick(dlg.OKButton, Qt::LeftButton);
}

} // namespace
