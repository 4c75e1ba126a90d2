/*
 * Starts the program: checks for a display around building the application, installs the prompt,
 * database-window and help services, runs startup and then the event loop while the main window
 * lives, and removes the services again in the reverse order before returning the exit code.
 */
#include "app/DisplayGuard.h"
#include "app/HelpBrowser.h"
#include "app/ProgramWindows.h"
#include "app/frmMain.h"
#include "app/mdlStartup.h"
#include "common/Product.h"
#include "common/ui/HelpContext.h"
#include "common/ui/WidgetPrompts.h"
#include "data/ui/WidgetDbWindows.h"
#include "forms/TermSignals.h"

#include <QApplication>

int main(int argc, char** argv)
{
    DisplayGuard::requireDisplay();
    QApplication app(argc, argv);
    DisplayGuard::displayOpened();
    QApplication::setOrganizationName(Product::maker());
    QApplication::setApplicationName(Product::name());
    QApplication::setApplicationVersion(Product::version());

    WidgetPrompts prompts;
    setPrompts(&prompts);
    WidgetDbWindows dbWindows;
    DbWindows::install(&dbWindows);
    HelpBrowser::install();
    HelpContext::installF1Handler();
    registerProgramWindows();

    // A copy refused because another one runs ends with 1.
    int code = 1;
    closeOnTermSignals(nullptr);
    {
        mdlStartup startup;
        // The handler holds a reference to `startup`, so it is cleared at the end of this block,
        // before `startup` is destroyed.
        dbWindows.setMenuLabelsHandler([&startup] {
            if (frmMain* window = startup.mainWindow())
                window->SetCustomMenuLabels();
        });
        if (startup.Main(mdlStartup::commandLineText(QApplication::arguments().mid(1)))) {
            // Queued, so the quit is posted to the loop started below and runs only after the
            // window's unload handling has returned.
            QObject::connect(startup.mainWindow(), &frmMain::unloaded, &app, &QApplication::quit, Qt::QueuedConnection);
            closeOnTermSignals(startup.mainWindow());
            code = QApplication::exec();
            closeAfterTermSignal();
        }
        dbWindows.setMenuLabelsHandler({});
    }
    // Services come off only after the block above has destroyed `startup` and the main window it
    // owns.
    HelpContext::removeF1Handler();
    HelpBrowser::uninstall();
    DbWindows::install(nullptr);
    setPrompts(nullptr);
    return code;
}
