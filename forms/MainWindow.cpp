/*
 * Reaches the main window through the window registry, and gives a null icon when there is none.
 */
#include "forms/MainWindow.h"

#include "common/ui/WindowRegistry.h"

#include <QWidget>

MainWindow* mainWindow() { return dynamic_cast<MainWindow*>(WindowRegistry::current().mainForm()); }

QIcon listImage(int index)
{
    const MainWindow* main = mainWindow();
    return main ? main->listImage(index) : QIcon();
}
