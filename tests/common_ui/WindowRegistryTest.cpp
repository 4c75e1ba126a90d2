/*
 * Tests the main window's window registry as reached through SysUI(): finding windows by tag,
 * bringing one to the top, and closing them singly or all at once. Each test gets a settings file
 * in a temp folder and a WatchedMain, a main window that counts any close request for a window
 * already destroyed. Children are added to the work area with addMdiChild and tagged with
 * setObjectTag. openForms is expected to list the main window first, then the children in the
 * order added, then other top-level windows.
 */
#include "app/frmMain.h"
#include "common/SettingsFile.h"
#include "common/ui/ObjectTag.h"
#include "common/ui/clsSystemUI.h"

#include "TestSupport.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <functional>
#include <gtest/gtest.h>

namespace {

class Stubborn : public QWidget {
protected:
    // Ignoring the close keeps the window open, so the test can check that closing all windows
    // passes over it.
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

// A window whose close destroys other windows, as a question's event loop
// may while the window asks it.
class Destroying : public QWidget {
public:
    QList<QPointer<QWidget>> victims;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // A QPointer turns null once its widget is gone, and deleting null does nothing, so a
        // victim destroyed earlier is skipped.
        for (const QPointer<QWidget>& victim : std::as_const(victims))
            delete victim.data();
        event->accept();
    }
};

// The main window as the registry, telling which windows it was asked to
// close after they were destroyed.
class WatchedMain : public frmMain {
public:
    void watch(QWidget* window)
    {
        // Records the address at destruction. The address is only compared afterwards, never
        // dereferenced.
        connect(window, &QObject::destroyed, this, [this, window] { m_gone.append(window); });
    }
    bool closeForm(QWidget* form) override
    {
        // A request for a destroyed window is counted and reported as closed without touching the
        // window. Every other request goes to the real closeForm.
        if (m_gone.contains(form)) {
            ++touchedAfterDestroyed;
            return true;
        }
        return frmMain::closeForm(form);
    }
    int touchedAfterDestroyed = 0;

private:
    QList<const QWidget*> m_gone;
};

QWidget* tagged(QWidget* w, const QString& tag)
{
    setObjectTag(w, tag);
    return w;
}

class WindowRegistryTest : public ::testing::Test {
protected:
    QStringList openTags() const
    {
        QStringList tags;
        for (QWidget* w : m_main.openForms())
            tags.append(objectTag(w));
        return tags;
    }

    bmtest::TempFolder m_temp;
    // Declared after m_temp, so the folder exists before the override uses the file and outlives
    // the override on destruction.
    SettingsFile::Override m_settings{m_temp.file(QStringLiteral("settings.ini"))};
    WatchedMain m_main;
};

TEST_F(WindowRegistryTest, FindsWindowsByTheirExactTag)
{
    m_main.show();
    m_main.addMdiChild(tagged(new QWidget, QStringLiteral("C1001")));
    m_main.addMdiChild(tagged(new QWidget, QStringLiteral("REPORTS")));
    EXPECT_EQ(openTags(),
              (QStringList{QStringLiteral("MAINFORM"), QStringLiteral("C1001"), QStringLiteral("REPORTS")}));
    EXPECT_TRUE(SysUI().IsFormLoaded(QStringLiteral("C1001")));
    // Tags match exactly, so a difference in case or a prefix does not match.
    EXPECT_FALSE(SysUI().IsFormLoaded(QStringLiteral("c1001")));
    EXPECT_FALSE(SysUI().IsFormLoaded(QStringLiteral("C100")));
    QWidget* found = nullptr;
    EXPECT_TRUE(SysUI().GetFormWithTag(QStringLiteral("MAINFORM"), found));
    EXPECT_EQ(found, &m_main);
    EXPECT_FALSE(SysUI().GetFormWithTag(QStringLiteral("MYISSUES"), found));
    // A failed lookup leaves found as it was.
    EXPECT_EQ(found, &m_main);
}

TEST_F(WindowRegistryTest, BringFormToTopRestoresAndActivatesTheWindow)
{
    m_main.show();
    QWidget* customer = tagged(new QWidget, QStringLiteral("C1001"));
    QMdiSubWindow* sub = m_main.addMdiChild(customer);
    m_main.addMdiChild(tagged(new QWidget, QStringLiteral("REPORTS")));
    // The window is minimized and is not the active one, since REPORTS was added after it.
    sub->showMinimized();
    EXPECT_TRUE(SysUI().BringFormToTop(QStringLiteral("C1001")));
    EXPECT_FALSE(sub->isMinimized());
    EXPECT_EQ(m_main.mdiArea()->activeSubWindow(), sub);
    EXPECT_FALSE(SysUI().BringFormToTop(QStringLiteral("I1")));
}

TEST_F(WindowRegistryTest, UnloadAllLeavesOnlyTheMainWindow)
{
    m_main.show();
    m_main.addMdiChild(tagged(new QWidget, QStringLiteral("C1001")));
    m_main.addMdiChild(tagged(new QWidget, QStringLiteral("C1001")));
    m_main.addMdiChild(tagged(new QWidget, QStringLiteral("REPORTS")));
    QWidget find;
    tagged(&find, QStringLiteral("FIND"));
    find.show();
    // Both windows tagged C1001 close, while REPORTS and the top-level FIND stay.
    SysUI().UnloadForm(QStringLiteral("C1001"));
    EXPECT_EQ(openTags(), (QStringList{QStringLiteral("MAINFORM"), QStringLiteral("REPORTS"), QStringLiteral("FIND")}));
    // Closes every window but the one tagged MAINFORM, top-level ones included.
    SysUI().UnloadAll(QStringLiteral("MAINFORM"));
    EXPECT_EQ(openTags(), QStringList{QStringLiteral("MAINFORM")});
    EXPECT_TRUE(m_main.isVisible());
}

TEST_F(WindowRegistryTest, AWindowThatRefusesToCloseIsPassedOver)
{
    m_main.show();
    m_main.addMdiChild(tagged(new QWidget, QStringLiteral("C1")));
    m_main.addMdiChild(tagged(new Stubborn, QStringLiteral("I5")));
    m_main.addMdiChild(tagged(new QWidget, QStringLiteral("C2")));
    SysUI().UnloadAll(QStringLiteral("MAINFORM"));
    // I5 ignores its close and stays open, while the windows on either side of it still close.
    EXPECT_EQ(openTags(), (QStringList{QStringLiteral("MAINFORM"), QStringLiteral("I5")}));
}

// A close that destroys other windows of the list (a window of the work
// area, a window of its own) leaves the rest of the closing going, without
// touching the destroyed ones: through Close All and through the main
// window's closing of its children (closing the database, the end).
TEST_F(WindowRegistryTest, AWindowThatACloseDestroyedIsNeverTouchedAgain)
{
    const struct {
        const char* what;
        std::function<void(frmMain&)> closeAll;
    } cases[] = {
        {"Close All", [](frmMain&) { SysUI().UnloadAll(QStringLiteral("MAINFORM")); }},
        {"closing the children", [](frmMain& main) { EXPECT_TRUE(main.closeChildren()); }},
    };
    m_main.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* destroying = new Destroying;
        m_main.addMdiChild(tagged(destroying, QStringLiteral("C1")));
        QWidget* child = tagged(new QWidget, QStringLiteral("C2"));
        QMdiSubWindow* childFrame = m_main.addMdiChild(child);
        m_main.addMdiChild(tagged(new QWidget, QStringLiteral("C3")));
        auto* own = tagged(new QWidget, QStringLiteral("FIND"));
        own->setAttribute(Qt::WA_DeleteOnClose);
        own->show();
        // Closing C1 deletes C2's frame and the FIND window, both still in the list being closed.
        destroying->victims = {childFrame, own};
        m_main.watch(child);
        m_main.watch(own);
        c.closeAll(m_main);
        // Runs the deferred deletions, so the windows that delete on close are gone before the
        // list is read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // No close request may reach C2 or FIND after they are destroyed.
        EXPECT_EQ(m_main.touchedAfterDestroyed, 0);
        EXPECT_EQ(openTags(), QStringList{QStringLiteral("MAINFORM")});
    }
}

} // namespace
