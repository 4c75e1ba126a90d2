/*
 * Help menu commands. Most of them pass a topic, a file path or a web address to the system
 * object. The tip window is kept in m_tip, so a second request raises the open tip instead of
 * making another one. The About box runs modally, and adding bulk issues runs behind a wait
 * dialog.
 */
#include "app/frmMain.h"

#include "app/frmSplash.h"
#include "app/frmTip.h"
#include "common/Product.h"
#include "common/ProgramEnv.h"
#include "common/PromptService.h"
#include "common/clsSystem.h"
#include "common/ui/WaitDialog.h"
#include "common/ui/clsSystemUI.h"
#include "common/ui/frmProgress.h"
#include "data/clsDB.h"

// The Help menu: help topics, the maker's pages, the tip, the backup advice
// and the About box.

void frmMain::mnuHelpFAQs_Click() { GotoWebsite(Sys().cTvWebsite() + QStringLiteral("products/bmk/faqs/")); }

void frmMain::mnuHelpQuickTour_Click() { Sys().ShowHelpTopic(1000); }

void frmMain::mnuHelpTutorial_Click() { Sys().ShowHelpTopic(2000); }

void frmMain::mnuHelpUserManual_Click() { Sys().ShowHelpContents(); }

void frmMain::mnuHelpSpecSheet_Click()
{
    Sys().LaunchFile(Sys().MakePath(ProgramEnv::programFolder(), QStringLiteral("brindlemark_specs.pdf")));
}

// While m_tip is set, the existing tip window is restored, raised and given focus, so only one tip
// window is open through this command.
void frmMain::mnuHelpTip_Click()
{
    if (m_tip) {
        m_tip->showNormal();
        m_tip->raise();
        m_tip->activateWindow();
        return;
    }
    m_tip = new frmTip(this);
    m_tip->show();
}

void frmMain::mnuHelpSupport_Click()
{
    const QString text = QStringLiteral("Support for ") + Product::name()
        + QStringLiteral(" can be obtained online at ") + Sys().cTvWebsite() + Sys().LF(2)
        + QStringLiteral("Would you like to go to this website?");
    // Only a Yes answer opens the website. No and Cancel both close the box and do nothing.
    if (MsgBox(text, MsgStyle::YesNoCancel + MsgStyle::Question, Sys().GetAppTitle()) == MsgAnswer::Yes)
        Sys().GotoTVWebsite();
}

void frmMain::mnuHelpBackup_Click() { Sys().ShowMsg(BackupMsg(DB().DBPath()), MsgIcon::Information, MsgHelp::Backup); }

void frmMain::mnuHelpAbout_Click()
{
    // exec runs the About box modally, and the box is destroyed when this method returns.
    frmSplash about(this);
    about.exec();
}

void frmMain::mnuHelpBulkIssues_Click()
{
    // The wait dialog exists for the whole bulk add and goes away when this method returns. Its
    // window is passed so the database object can use it during the work.
    const WaitDialog wait(QStringLiteral("Adding issues"), QStringLiteral("Please wait..."), true, true);
    DB().AddBulkIssues(wait.window());
}

void frmMain::GotoWebsite(const QString& url) { Sys().GotoWebsite(url); }
