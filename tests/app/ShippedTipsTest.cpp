#include "AppFixture.h"

#include "app/frmMain.h"
#include "common/ProgramEnv.h"
#include "common/ui/AccessibleNames.h"

#include <QAction>
#include <QFile>
#include <QMenuBar>

namespace {

class ShippedTipsTest : public AppFixture {
protected:
    frmMain m_main;
};

// The tip of the day also shows on the first start, before any database is
// open, when the main window offers only File and Help: a tip that sends
// the user to another menu says that it needs a database open.
TEST_F(ShippedTipsTest, ATipNamingAMenuThatNeedsADatabaseSaysSo)
{
    m_main.show();
    QStringList absent;
    for (QAction* menu : m_main.menuBar()->actions())
        if (!menu->isVisible() && !menu->text().isEmpty())
            absent.append(AccessibleNames::withoutMnemonic(menu->text()));
    ASSERT_TRUE(absent.contains(QStringLiteral("Window"))) << absent.join(QLatin1Char(' ')).toStdString();
    ASSERT_TRUE(absent.contains(QStringLiteral("View"))) << absent.join(QLatin1Char(' ')).toStdString();

    QFile file(ProgramEnv::programFolder() + QStringLiteral("/TIPOFDAY.TXT"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList tips = QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& tip : tips)
        for (const QString& menu : absent) {
            if (tip.contains(menu + QStringLiteral(" menu")) || tip.contains(menu + QStringLiteral(", "))) {
                EXPECT_TRUE(tip.contains(QStringLiteral("database is open"))
                            || tip.contains(QStringLiteral("database open")))
                    << tip.toStdString();
            }
        }
}

} // namespace
