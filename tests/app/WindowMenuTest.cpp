/*
 * Tests the main window's Window menu and how it handles the child windows of its MDI area:
 * closing all of them, the numbered window list, Ctrl+X, tiling, cascading, arranging icons and
 * opening maximized. Each test's fixture opens a new database, builds the UI and shows the main
 * window at 800x600 in no special state, so sizes in the area are known. Tests add plain tagged,
 * titled widgets as children through addChild. They read back the shown frames in creation order
 * through children(), which the list numbers and the index checks rely on.
 */
#include "AppFixture.h"

#include "app/frmMain.h"
#include "common/ui/ObjectTag.h"

#include <QAccessible>
#include <QAction>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>

namespace {

class WindowMenuTest : public AppFixture {
protected:
    // The database is opened before SetUI. The window state is cleared before resizing so that the
    // 800x600 size holds rather than a maximized one.
    WindowMenuTest()
    {
        openNewDatabase();
        m_main.SetUI();
        m_main.setWindowState(Qt::WindowNoState);
        m_main.resize(800, 600);
        m_main.show();
    }

    // The tag "C1000" gives the title "Window C1000", which the list test expects as "&1 Window
    // C1000". The returned form's parentWidget() is its QMdiSubWindow frame.
    QWidget* addChild(const QString& tag)
    {
        auto* form = new QWidget;
        setObjectTag(form, tag);
        form->setWindowTitle(QStringLiteral("Window ") + tag);
        m_main.addMdiChild(form);
        return form;
    }

    // Hidden frames are left out, so a closed window stops counting; index 0 is the first child
    // added.
    QList<QMdiSubWindow*> children() const
    {
        QList<QMdiSubWindow*> shown;
        for (QMdiSubWindow* sub : m_main.mdiArea()->subWindowList(QMdiArea::CreationOrder)) {
            if (!sub->isHidden())
                shown.append(sub);
        }
        return shown;
    }

    frmMain m_main;
};

TEST_F(WindowMenuTest, CloseAllLeavesOnlyTheMainWindow)
{
    addChild(QStringLiteral("C1000"));
    addChild(QStringLiteral("REPORTS"));
    m_main.findChild<QAction*>(QStringLiteral("mnuWindowCloseAll"))->trigger();
    EXPECT_TRUE(children().isEmpty());
    // openForms still lists the main window itself, so that one entry is what remains.
    EXPECT_EQ(m_main.openForms(), QList<QWidget*>{&m_main});
}

// A window that closes while the Window menu is up: its entry then does
// nothing, the others still bring their window forward.
TEST_F(WindowMenuTest, TheEntryOfAWindowClosedSinceTheMenuOpenedDoesNothing)
{
    QWidget* first = addChild(QStringLiteral("C1000"));
    addChild(QStringLiteral("REPORTS"));
    QMenu* menu = m_main.findChild<QMenu*>(QStringLiteral("mnuWindow"));
    ASSERT_NE(menu, nullptr);
    // Emitting aboutToShow builds the numbered entries without putting the menu on screen.
    emit menu->aboutToShow();
    children().at(1)->close();
    // Deferred deletes are run so the closed frame is really gone before its stale entry is
    // triggered.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(children().size(), 1);
    // This entry belonged to the window just closed; triggering it must leave the open forms as
    // they were.
    m_main.findChild<QAction*>(QStringLiteral("mnuWindowList2"))->trigger();
    EXPECT_EQ(m_main.openForms(), (QList<QWidget*>{&m_main, first}));
    m_main.findChild<QAction*>(QStringLiteral("mnuWindowList1"))->trigger();
    EXPECT_EQ(m_main.mdiArea()->activeSubWindow(), children().at(0));
}

// A title with "&" shows as typed in the Window menu; only the number before
// it is the entry's Alt key.
TEST_F(WindowMenuTest, TheWindowListShowsTitlesAsTyped)
{
    const QString titles[] = {QStringLiteral("\u00D8rsted & S\u00F8n"), QStringLiteral("Q&&A"),
                              QStringLiteral("Ends with &")};
    for (const QString& title : titles)
        addChild(QString())->setWindowTitle(title);
    QMenu* menu = m_main.findChild<QMenu*>(QStringLiteral("mnuWindow"));
    ASSERT_NE(menu, nullptr);
    emit menu->aboutToShow();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(menu);
    ASSERT_NE(face, nullptr);
    // Entry n must have Alt+n as its mnemonic, built as Key_0 + n; for example, n = 2 gives Alt+2.
    // Its accessible name, which drops menu markup, must be the number, a space and the title
    // exactly as set. This shows that the ampersands in the title were escaped in the action's
    // text.
    for (int n = 1; n <= 3; ++n) {
        const QAction* action = m_main.findChild<QAction*>(QStringLiteral("mnuWindowList%1").arg(n));
        ASSERT_NE(action, nullptr) << n;
        EXPECT_EQ(QKeySequence::mnemonic(action->text()), QKeySequence(Qt::ALT | Qt::Key(Qt::Key_0 + n)));
        // The entry's place among the menu's actions is its child index in the accessible
        // interface.
        const int index = int(menu->actions().indexOf(action));
        ASSERT_GE(index, 0);
        EXPECT_EQ(face->child(index)->text(QAccessible::Name), QString::number(n) + QLatin1Char(' ') + titles[n - 1]);
    }
}

TEST_F(WindowMenuTest, CtrlXClosesEveryChildWindow)
{
    addChild(QStringLiteral("C1000"));
    addChild(QStringLiteral("I1001"));
    // The shortcut only reaches the main window once it is active, so the test waits for that.
    m_main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_main));
    QTest::keyClick(&m_main, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(children().isEmpty());
}

TEST_F(WindowMenuTest, TilingStacksOrSetsTheWindowsSideBySide)
{
    addChild(QStringLiteral("C1000"));
    addChild(QStringLiteral("C1001"));
    const QRect area = m_main.mdiArea()->viewport()->rect();

    // With two children, horizontal tiling gives the first the top half. For a viewport 501 high,
    // integer division puts the second frame's top at 250.
    m_main.mnuWindowTH_Click();
    QList<QMdiSubWindow*> subs = children();
    EXPECT_EQ(subs.at(0)->geometry(), QRect(0, 0, area.width(), area.height() / 2));
    EXPECT_EQ(subs.at(1)->geometry().top(), area.height() / 2);
    EXPECT_EQ(subs.at(1)->geometry().width(), area.width());

    m_main.mnuWindowTV_Click();
    EXPECT_EQ(subs.at(0)->geometry(), QRect(0, 0, area.width() / 2, area.height()));
    EXPECT_EQ(subs.at(1)->geometry().left(), area.width() / 2);
    EXPECT_EQ(subs.at(1)->geometry().height(), area.height());

    m_main.mnuWindowCascade_Click();
    EXPECT_LT(subs.at(0)->geometry().top(), subs.at(1)->geometry().top());
}

TEST_F(WindowMenuTest, ArrangeIconsLinesUpMinimizedWindowsAtTheBottom)
{
    addChild(QStringLiteral("C1000"))->parentWidget()->showMinimized();
    addChild(QStringLiteral("C1001"))->parentWidget()->showMinimized();
    m_main.mnuWindowArrangeIcons_Click();
    const QList<QMdiSubWindow*> subs = children();
    const int bottom = m_main.mdiArea()->viewport()->rect().height();
    EXPECT_EQ(subs.at(0)->geometry().left(), 0);
    // QRect's bottom() and right() are inclusive, hence the +1: the icon sits flush with the
    // viewport's bottom, and the second starts right after the first.
    EXPECT_EQ(subs.at(0)->geometry().bottom() + 1, bottom);
    EXPECT_EQ(subs.at(1)->geometry().left(), subs.at(0)->geometry().right() + 1);
}

TEST_F(WindowMenuTest, TheWindowMenuListsTheChildrenAndBringsOneUp)
{
    QWidget* first = addChild(QStringLiteral("C1000"));
    addChild(QStringLiteral("C1001"));
    QMenu* menu = m_main.findChild<QMenu*>(QStringLiteral("mnuWindow"));
    emit menu->aboutToShow();
    QStringList listed;
    for (QAction* action : menu->actions()) {
        if (action->objectName().startsWith(QLatin1String("mnuWindowList")))
            listed.append(action->text());
    }
    EXPECT_EQ(listed, (QStringList{QStringLiteral("&1 Window C1000"), QStringLiteral("&2 Window C1001")}));
    m_main.findChild<QAction*>(QStringLiteral("mnuWindowList1"))->trigger();
    EXPECT_EQ(m_main.mdiArea()->activeSubWindow()->widget(), first);

    // Showing the menu again lists what is open now, once.
    m_main.mnuWindowCloseAll_Click();
    // After all windows are closed, rebuilding must drop the old entries, not keep or repeat them.
    emit menu->aboutToShow();
    EXPECT_EQ(m_main.findChild<QAction*>(QStringLiteral("mnuWindowList1")), nullptr);
}

// A window that chose its size keeps it inside its frame; opened while the
// one in front is maximized, it opens maximized too and fills the area, its
// contents with it (not its chosen size in a maximized frame).
TEST_F(WindowMenuTest, AWindowOfChosenSizeOpensMaximizedBehindAMaximizedOne)
{
    // Like addChild, but the form picks 300x200 for itself before it is added.
    auto sized = [this](const QString& tag) {
        auto* form = new QWidget;
        setObjectTag(form, tag);
        form->setWindowTitle(QStringLiteral("Window ") + tag);
        form->resize(300, 200);
        m_main.addMdiChild(form);
        return form;
    };
    QWidget* first = sized(QStringLiteral("C1000"));
    EXPECT_EQ(first->size(), QSize(300, 200));
    first->parentWidget()->showMaximized();
    QWidget* second = sized(QStringLiteral("REPORTDISPLAY1000"));
    QMdiSubWindow* frame = qobject_cast<QMdiSubWindow*>(second->parentWidget());
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->isMaximized());
    // The new frame fills the viewport, and its contents grow past the 300x200 they chose.
    EXPECT_EQ(frame->size(), m_main.mdiArea()->viewport()->size());
    EXPECT_GT(second->width(), 300);
    EXPECT_GT(second->height(), 200);
}

} // namespace
