/*
 * Keeps the main frame's menus, toolbar, status bar and title in step with whether the database is
 * open. SetUI runs the three updates in turn. SetMenus enables the file actions that suit the
 * state and shows or hides the View and Window menu trees. SetStatusBar rewrites the two labels
 * that buildStatusBar creates once. SetCustomMenuLabels renames list-management entries from the
 * open database's field labels, and statusText reads the status labels back.
 */
#include "app/frmMain.h"

#include "common/clsSystem.h"
#include "common/ui/Caption.h"
#include "data/clsDB.h"
#include "forms/clsCustomLabels.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>

// The frame's two states follow the database object each time SetUI runs.

namespace {

// A hidden menu's items keep their shortcuts unless they are disabled too.
void enableTree(QMenu* menu, bool enabled)
{
    menu->menuAction()->setVisible(enabled);
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions) {
        // Recurses first, so submenus at every depth are hidden and disabled, not just the top
        // level.
        if (action->menu())
            enableTree(action->menu(), enabled);
        action->setEnabled(enabled);
    }
}

} // namespace

void frmMain::buildStatusBar()
{
    statusBar()->setObjectName(QStringLiteral("STATUS"));
    // buildStatusBar must run before SetStatusBar or statusText, both of which dereference these
    // two labels.
    m_panel1 = new QLabel(this);
    m_panel1->setObjectName(QStringLiteral("STATUS_Panel1"));
    m_panel2 = new QLabel(this);
    m_panel2->setObjectName(QStringLiteral("STATUS_Panel2"));
    // Stretch 1 gives the first panel the spare width; the second is a permanent widget at the
    // right that temporary status messages do not cover.
    statusBar()->addWidget(m_panel1, 1);
    statusBar()->addPermanentWidget(m_panel2);
}

void frmMain::SetWindowCaption() { setWindowTitle(Sys().GetAppTitle()); }

void frmMain::SetUI()
{
    SetMenus();
    SetStatusBar();
    SetWindowCaption();
}

void frmMain::SetMenus()
{
    const bool open = DB().IsOpen();
    actionNamed(QStringLiteral("mnuFileNew"))->setEnabled(!open);
    actionNamed(QStringLiteral("mnuFileOpen"))->setEnabled(!open);
    actionNamed(QStringLiteral("mnuFileClose"))->setEnabled(open);
    actionNamed(QStringLiteral("mnuFileChangePWD"))->setEnabled(open);
    actionNamed(QStringLiteral("mnuDisplayDataFolder"))->setEnabled(open);
    enableTree(menuNamed(QStringLiteral("mnuView")), open);
    TB->setVisible(open);
    // The toolbar's own toggle action stays hidden in both states, so only the database state
    // shows or hides the toolbar.
    TB->toggleViewAction()->setVisible(false);
    enableTree(m_windowMenu, open);
}

void frmMain::SetStatusBar()
{
    const QString computer = Sys().GetLocalComputerName().toUpper();
    const QString blanks = QStringLiteral("  ");
    if (DB().IsOpen()) {
        m_panel1->setText(QStringLiteral("Database Location: ") + DB().DBPath());
        // The computer name is upper-cased: computer "pc1" and login "admin" give "User:
        // PC1\admin" followed by two blanks.
        m_panel2->setText(QStringLiteral("User: ") + computer + QLatin1Char('\\') + DB().LoginName() + blanks);
    } else {
        m_panel1->setText(QStringLiteral("Choose File menu to open or create database."));
        m_panel2->setText(QStringLiteral("Machine: ") + computer + blanks);
    }
}

// Any panel number other than 1 reads the second panel.
QString frmMain::statusText(int panel) const { return panel == 1 ? m_panel1->text() : m_panel2->text(); }

// The entries that name a field follow the field's display name in the open
// database; the other List Management entries keep their captions.
void frmMain::SetCustomMenuLabels()
{
    // With no database open, the menu and button captions are left as they were.
    if (!DB().IsOpen())
        return;
    const clsCustomLabels& labels = CustomLabels();
    const struct {
        const char* menuItem;
        const char* buttonKey;
        QString text;
    } entries[] = {
        {"mnuViewLMCustCat", "CATCUST",
         QStringLiteral("Customer ") + labels.GetCustomerLabelName(QStringLiteral("custcat"), false)},
        {"mnuViewLMStatesProvinces", "CATSTATES", labels.GetCustomerLabelName(QStringLiteral("state"), false)},
        {"mnuViewLMCountries", "CATCOUNTRIES", labels.GetCustomerLabelName(QStringLiteral("country"), false)},
        {"mnuViewLMPSContractTypes", "CATCONT", labels.GetPSLabelName(QStringLiteral("conttype"), false)},
        {"mnuViewLMPSContractDurations", "CATCONTDUR", labels.GetPSLabelName(QStringLiteral("contdur"), false)},
        {"mnuViewLMIssueCategory", "CATICAT",
         QStringLiteral("Issue ") + labels.GetIssueLabelName(QStringLiteral("issuecat"), false)},
    };
    for (const auto& e : entries) {
        // Each caption is set twice: with "..." on the View menu action, and bare on the LISTMGMT
        // button's drop-down entry under the matching key.
        const QString text = captionAsTyped(e.text);
        actionNamed(QString::fromLatin1(e.menuItem))->setText(text + QStringLiteral("..."));
        buttonMenuEntry(QStringLiteral("LISTMGMT"), QString::fromLatin1(e.buttonKey))->setText(text);
    }
}
