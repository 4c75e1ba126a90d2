#include "DataUiFixture.h"

#include "common/ui/WindowRegistry.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QScreen>
#include <QStatusBar>
#include <QTest>

#include <chrono>

namespace bmtest {
namespace {

using namespace std::chrono;

// A main window with the program's status bar: a wide panel and a
// permanent one.
class MainWindowStandIn final : public WindowRegistry {
public:
    MainWindowStandIn()
    {
        m_panel = new QLabel(QStringLiteral("Database Location: somewhere"), &m_window);
        m_window.statusBar()->addWidget(m_panel, 1);
        m_window.statusBar()->addPermanentWidget(new QLabel(QStringLiteral("User: DESK1\\admin"), &m_window));
        m_window.resize(640, 400);
        WindowRegistry::install(this);
    }
    ~MainWindowStandIn() override { WindowRegistry::install(nullptr); }

    QWidget* mainForm() const override { return &m_window; }
    QList<QWidget*> openForms() const override { return {mainForm()}; }
    void activateForm(QWidget*) override {}
    bool closeForm(QWidget* form) override { return form->close(); }

    QMainWindow& window() { return m_window; }
    QStatusBar* bar() { return m_window.statusBar(); }
    QLabel* panel() const { return m_panel; }

    // What the screen shows of the status bar: what was painted, with no
    // event served since.
    QImage barOnScreen()
    {
        const QRect r(bar()->mapTo(&m_window, QPoint(0, 0)), bar()->size());
        return m_window.screen()
            ->grabWindow(m_window.winId(), r.x(), r.y(), r.width(), r.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    QImage barRendered() { return bar()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

private:
    mutable QMainWindow m_window; // the registry hands it out from const members
    QLabel* m_panel = nullptr;
};

// The program's windows, with a look at the main window each time a wait
// is told.
class WatchingWindows final : public DbWindows {
public:
    struct Look {
        bool waitCursor = false;
        QString message;
        bool onScreen = false; // the screen shows the status bar as it now is
        bool eventServed = false;
    };

    WatchingWindows(DbWindows& real, MainWindowStandIn& main, const bool& eventServed)
        : m_real(real), m_main(main), m_eventServed(eventServed), m_previous(DbWindows::install(this))
    {
    }
    ~WatchingWindows() override { DbWindows::install(m_previous); }

    bool promptLogin(const QString& folder, const QString& login, const QString& password, LoginAnswer& answer) override
    {
        return m_real.promptLogin(folder, login, password, answer);
    }
    bool askEditAnyway(const QString& userName, const QString& computerName) override
    {
        return m_real.askEditAnyway(userName, computerName);
    }
    void unloadAllButMain() override { m_real.unloadAllButMain(); }
    void setCustomMenuLabels() override { m_real.setCustomMenuLabels(); }
    void lockWaitGoesOn(const QString& table) override
    {
        m_real.lockWaitGoesOn(table);
        looks.append(look());
    }
    void lockWaitEnded(const QString& table) override
    {
        m_real.lockWaitEnded(table);
        looks.append(look());
    }

    QList<Look> looks;

private:
    Look look()
    {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        return Look{cursor && cursor->shape() == Qt::WaitCursor, m_main.bar()->currentMessage(),
                    m_main.barOnScreen() == m_main.barRendered(), m_eventServed};
    }

    DbWindows& m_real;
    MainWindowStandIn& m_main;
    const bool& m_eventServed;
    DbWindows* m_previous;
};

class LockWaitNoticeTest : public DataUiTest {};

// While a save waits for a lock that another user holds, longer than a
// moment, the window shows the busy pointer and, in its status bar, which
// table it waits for: on the screen before the thread goes to sleep, with
// no event served (nothing can start another call meanwhile). When the wait
// ends, whether the lock was given up or the holder let go, both go.
TEST_F(LockWaitNoticeTest, ALongWaitShowsTheBusyPointerAndTheTableUntilItEnds)
{
    m_db.CBEngine()->settings().lockBudgetMs = 1500;
    MainWindowStandIn main;
    main.window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main.window()));
    QCoreApplication::processEvents();
    const QImage before = main.barOnScreen();
    const QString waiting = QStringLiteral("Waiting for bcccust.dbf, which another user has locked...");
    struct Case {
        const char* holder;
        milliseconds lettingGoAfter; // the holder goes on after this
        bool saved;
    };
    const Case cases[] = {{"keeps the append lock", seconds(10), false},
                          {"lets go during the wait", milliseconds(800), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holder);
        bool eventServed = false;
        WatchingWindows windows(m_windows, main, eventServed);
        StoppedProcess holder(holdingLock(m_db.CustomerTable(), xbase::Table::kHeaderLockOffset), c.lettingGoAfter);
        ASSERT_TRUE(holder.stopped());
        QTimer::singleShot(0, [&eventServed] { eventServed = true; });
        m_prompts.clear();
        const bool saved = saveNew(m_db.CustomerTable(), QStringLiteral("_customer"),
                                   {{QStringLiteral("company"), QStringLiteral("Acme")}})
            >= 1000;
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(shownTexts(),
                  c.saved ? QStringList() : QStringList{QStringLiteral("RECORD LOCKED: Unable to update record!")});

        ASSERT_EQ(windows.looks.size(), 2);
        const WatchingWindows::Look& during = windows.looks[0];
        EXPECT_TRUE(during.waitCursor);
        EXPECT_EQ(during.message, waiting);
        EXPECT_TRUE(during.onScreen) << "the status bar's text was not painted before the wait went on";
        EXPECT_FALSE(during.eventServed);
        const WatchingWindows::Look& after = windows.looks[1];
        EXPECT_FALSE(after.waitCursor);
        EXPECT_TRUE(after.message.isEmpty());
        EXPECT_FALSE(after.eventServed);

        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        QCoreApplication::processEvents();
        EXPECT_TRUE(eventServed);
        EXPECT_TRUE(main.panel()->isVisible());
        EXPECT_EQ(main.barOnScreen(), before);
    }
}

} // namespace
} // namespace bmtest
