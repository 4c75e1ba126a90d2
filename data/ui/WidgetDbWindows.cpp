#include "data/ui/WidgetDbWindows.h"

#include "common/ui/WindowRegistry.h"
#include "common/ui/clsSystemUI.h"
#include "data/ui/frmLogin.h"
#include "data/ui/frmUnderEditMsg.h"

#include <QApplication>
#include <QMainWindow>
#include <QStatusBar>

WidgetDbWindows::~WidgetDbWindows()
{
    // Never leave the database object with a dangling installation.
    if (&DbWindows::current() == this)
        DbWindows::install(nullptr);
}

bool WidgetDbWindows::promptLogin(const QString& folder, const QString& login, const QString& password,
                                  LoginAnswer& answer)
{
    frmLogin dialog(WindowRegistry::current().mainForm());
    dialog.Init(folder, login, password);
    dialog.exec();
    if (!dialog.LoginOK)
        return false;
    answer = LoginAnswer{dialog.LoginName, dialog.UserID, dialog.Password, dialog.IsAdmin, dialog.Permissions};
    return true;
}

bool WidgetDbWindows::askEditAnyway(const QString& userName, const QString& computerName)
{
    frmUnderEditMsg dialog(WindowRegistry::current().mainForm());
    dialog.Init(userName, computerName);
    dialog.exec();
    return dialog.EditAnyway;
}

void WidgetDbWindows::unloadAllButMain() { SysUI().UnloadAll(QStringLiteral("MAINFORM")); }

void WidgetDbWindows::setCustomMenuLabels()
{
    if (m_menuLabels)
        m_menuLabels();
}

QString WidgetDbWindows::lockWaitText(const QString& table)
{
    return QStringLiteral("Waiting for ") + table + QStringLiteral(", which another user has locked...");
}

namespace {

QStatusBar* mainStatusBar()
{
    QWidget* main = WindowRegistry::current().mainForm();
    return main ? main->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace

// The thread goes to sleep in the lock call as soon as this returns, and
// serves no events until the wait ends: the pointer and the text are put
// on the display now (the status bar paints its message at once, the
// pointer goes to the display with its change), and no event is served
// here, so that nothing can start another call while this one waits.
void WidgetDbWindows::lockWaitGoesOn(const QString& table)
{
    ++m_waits;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (QStatusBar* bar = mainStatusBar()) {
        bar->showMessage(lockWaitText(table));
        bar->repaint();
    }
}

void WidgetDbWindows::lockWaitEnded(const QString&)
{
    if (m_waits == 0)
        return;
    --m_waits;
    if (QStatusBar* bar = mainStatusBar())
        bar->clearMessage();
    QApplication::restoreOverrideCursor();
}
