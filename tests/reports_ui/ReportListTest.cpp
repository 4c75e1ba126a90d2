/*
 * Tests of the report list window, each run on a fresh database opened as the administrator, with
 * the report windows registered so that opening a report can build its window. A test adds report
 * records straight to the report table, opens the list through the main window's Reports command
 * and reads back the tree's columns, the count label, the enabled commands and the prompts that
 * were recorded. The list's answers to copy, to keyboard use, to a damaged index and to a notice
 * from the main window are each checked.
 */
#include "AppFixture.h"

#include "app/frmMain.h"
#include "common/ui/ObjectTag.h"
#include "common/ui/clsSystemUI.h"
#include "data/RecColl.h"
#include "data/clsDB.h"
#include "forms/WindowCreators.h"
#include "reports/ui/ReportWindows.h"
#include "reports/ui/frmReportDef.h"
#include "reports/ui/frmReportList.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// Builds the expected column texts from UTF-8 literals, in the given order, so that they compare
// directly with the output of column().
QStringList texts(std::initializer_list<const char*> list)
{
    QStringList result;
    for (const char* t : list)
        result.append(QString::fromUtf8(t));
    return result;
}

class ReportListTest : public AppFixture {
protected:
    // The report windows are registered before the database opens, so that a Return or a double
    // click in the list has a window to open.
    ReportListTest()
    {
        registerReportWindows();
        openNewDatabase();
    }
    // Empties the window creators again so that registrations do not carry over into the next
    // test.
    ~ReportListTest() override { WindowCreators::clear(); }

    // Saves one report record and returns its row id, read from the record once the save has run;
    // the test fails but goes on if the save fails.
    qint32 addReport(const QString& title, const QString& type, const QString& def = QString(),
                     const QString& notes = QString())
    {
        RecColl coll(DB().ReportTable(), -1, QStringLiteral("_rptdef"));
        coll.add(QStringLiteral("title"), title);
        coll.add(QStringLiteral("type"), type);
        coll.add(QStringLiteral("def"), def);
        coll.add(QStringLiteral("notes"), notes);
        EXPECT_TRUE(DB().SaveRecord(coll, false));
        return coll.value(QStringLiteral("_rowid")).toInt();
    }

    // A second Reports call must not add a window, so more than one list is reported as a failure.
    frmReportList* openList()
    {
        m_main.Reports();
        const auto lists = m_main.findChildren<frmReportList*>();
        EXPECT_EQ(lists.size(), 1);
        // Null when no list opened, so that the caller's ASSERT_TRUE ends the test.
        return lists.isEmpty() ? nullptr : lists.first();
    }

    // Returns column c of each top-level item, top to bottom.
    static QStringList column(QTreeWidget* lv, int c)
    {
        QStringList texts;
        for (int i = 0; i < lv->topLevelItemCount(); ++i)
            texts.append(lv->topLevelItem(i)->text(c));
        return texts;
    }

    frmMain m_main;
};

TEST_F(ReportListTest, EmptyTableShowsNoReportsAndDisablesRowCommands)
{
    frmReportList* list = openList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->lblCount->text(), QStringLiteral("0 Report(s)"));
    EXPECT_FALSE(list->cmdProperties->isEnabled());
    EXPECT_FALSE(list->cmdCopy->isEnabled());
    EXPECT_FALSE(list->cmdView->isEnabled());
    // A second Reports brings the same window forward.
    m_main.Reports();
    EXPECT_EQ(m_main.findChildren<frmReportList*>().size(), 1);
}

TEST_F(ReportListTest, ADamagedIndexIsToldAndNoCountIsShown)
{
    addReport(QStringLiteral("Alpha"), QStringLiteral("C"));
    // Keeps the path that damageIndexTags returns, since the message must name that index.
    const QString cdx = bmtest::damageIndexTags(DB().ReportTable());

    frmReportList* list = openList();
    ASSERT_TRUE(list);
    EXPECT_TRUE(bmtest::toldDamagedIndex(shownTexts(ShownPrompt::Kind::MessageBox), cdx,
                                         QStringLiteral("frmReportList_LoadData")));
    // Neither the count nor the stamped title is set when the load stops at the damaged index.
    EXPECT_FALSE(list->lblCount->text().endsWith(QStringLiteral(" Report(s)")));
    EXPECT_FALSE(list->windowTitle().startsWith(QStringLiteral("All Reports @")));
}

TEST_F(ReportListTest, RowsComeInTitleOrderWithTheirTypeText)
{
    addReport(QStringLiteral("zeta"), QStringLiteral("I"));
    // The padding is trimmed and the order ignores case, so "  Alpha  ", "Middle" and "zeta"
    // appear in that order.
    addReport(QStringLiteral("  Alpha  "), QStringLiteral("C"));
    addReport(QStringLiteral("Middle"), QStringLiteral("X"));
    frmReportList* list = openList();
    ASSERT_TRUE(list);
    EXPECT_EQ(column(list->lv, 0), texts({"Alpha", "Middle", "zeta"}));
    // A type code the list does not know, such as X, shows as Unknown.
    EXPECT_EQ(column(list->lv, 1), texts({"Customers", "Unknown", "Issues"}));
    // The third column holds the login that saved the record, here the administrator each test
    // opens with.
    EXPECT_EQ(column(list->lv, 2), texts({"admin", "admin", "admin"}));
    EXPECT_EQ(list->lblCount->text(), QStringLiteral("3 Report(s)"));
    // The first row is selected after the load, which is what enables the row commands.
    EXPECT_EQ(SysUI().LvGetSelectedItemText(list->lv), QStringLiteral("Alpha"));
    EXPECT_TRUE(list->cmdCopy->isEnabled());
    EXPECT_TRUE(list->windowTitle().startsWith(QStringLiteral("All Reports @")));
}

TEST_F(ReportListTest, CopyAsksWithNoAsDefaultAndSelectsTheCopy)
{
    const qint32 id = addReport(QStringLiteral("Monthly"), QStringLiteral("I"), QStringLiteral("0\n3~5\n\n\n\n1\n0"),
                                QStringLiteral("the notes"));
    frmReportList* list = openList();
    ASSERT_TRUE(list);

    // The recorded prompt answers No, so the copy is refused and the list keeps one row.
    m_prompts.button(MsgAnswer::No);
    list->cmdCopy_Click();
    EXPECT_EQ(list->lv->topLevelItemCount(), 1);
    const ShownPrompt asked = m_prompts.last();
    EXPECT_EQ(asked.text, QStringLiteral("Do you wish to make a copy of 'Monthly'?"));
    EXPECT_EQ(MsgStyle::buttons(asked.style), MsgStyle::YesNoCancel);
    // Button index 1 is the second button, No, so a bare Return declines the copy.
    EXPECT_EQ(MsgStyle::defaultButton(asked.style), 1);
    EXPECT_EQ(MsgStyle::icon(asked.style), MsgStyle::Question);

    m_prompts.button(MsgAnswer::Yes);
    list->cmdCopy_Click();
    EXPECT_EQ(column(list->lv, 0), texts({"Copy of Monthly", "Monthly"}));
    EXPECT_EQ(SysUI().LvGetSelectedItemText(list->lv), QStringLiteral("Copy of Monthly"));
    // The item key is the row id behind a one-letter prefix, as in "N12", so mid(1) leaves the id.
    const qint32 copyId = SysUI().LvGetSelectedItemKey(list->lv).mid(1).toInt();
    ASSERT_NE(copyId, id);
    RecColl original(DB().ReportTable(), id, QStringLiteral("_rptdef"));
    RecColl copy(DB().ReportTable(), copyId, QStringLiteral("_rptdef"));
    ASSERT_TRUE(DB().ReadRecord(original, true));
    ASSERT_TRUE(DB().ReadRecord(copy, true));
    for (const char* field : {"type", "def", "notes"})
        EXPECT_EQ(copy.value(QLatin1String(field)), original.value(QLatin1String(field))) << field;
}

// The list has the focus when the window opens: Return there opens the
// selected report, not a new definition.
TEST_F(ReportListTest, OpensWithTheFocusOnTheListAndReturnOpensTheSelectedReport)
{
    addReport(QStringLiteral("Alpha"), QStringLiteral("C"), QStringLiteral("0\n6~5\n\n\n\n1\n0"));
    const qint32 beta = addReport(QStringLiteral("Beta"), QStringLiteral("C"), QStringLiteral("0\n6~5\n\n\n\n1\n0"));
    m_main.resize(1000, 700);
    m_main.show();
    m_main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_main));
    frmReportList* list = openList();
    ASSERT_TRUE(list);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), list->lv);

    // One Down moves the selection from Alpha, the first row, to Beta.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(SysUI().LvGetSelectedItemText(list->lv), QStringLiteral("Beta"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QWidget* shown = m_main.mdiArea()->activeSubWindow() ? m_main.mdiArea()->activeSubWindow()->widget() : nullptr;
    ASSERT_NE(shown, nullptr);
    // The active subwindow is tagged with the opened report's row id, which proves Return opened
    // Beta rather than a new definition.
    EXPECT_EQ(objectTag(shown), QStringLiteral("REPORTDISPLAY%1").arg(beta));
    EXPECT_TRUE(m_main.findChildren<frmReportDef*>().isEmpty());
    // Closes the report window that was opened so that it does not outlast the test.
    m_main.closeChildren();
}

TEST_F(ReportListTest, NotifyReloadsTheOpenListAndSelectsTheReport)
{
    addReport(QStringLiteral("A"), QStringLiteral("C"));
    frmReportList* list = openList();
    ASSERT_TRUE(list);
    const qint32 added = addReport(QStringLiteral("B"), QStringLiteral("C"));
    // The record is saved after the list opened, so it only appears through this notice.
    m_main.NotifyReportList(added);
    EXPECT_EQ(list->lblCount->text(), QStringLiteral("2 Report(s)"));
    // The added report is selected, found by its prefixed key.
    EXPECT_EQ(SysUI().LvGetSelectedItemKey(list->lv), QStringLiteral("N%1").arg(added));
}

} // namespace
