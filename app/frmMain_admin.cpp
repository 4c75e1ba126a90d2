/*
 * Database Admin menu commands. Each first asks the database object for the login's admin
 * permission and returns silently without it. It then either runs a modal dialog or opens a single
 * window under a fixed tag, so a second request raises the window already open. After the dialog
 * closes, Customizations refreshes the menu labels, and template management opens the chosen
 * template.
 */
#include "app/frmMain.h"

#include "app/frmPreferences.h"
#include "data/clsDB.h"
#include "forms/ModalWindows.h"
#include "forms/WindowInterfaces.h"

#include <QDialog>

#include <memory>

using Kind = WindowCreators::Kind;

// Database Admin, Customizations: the new display names show in the List
// Management entries at once, in record windows when they next open.
void frmMain::Customizations()
{
    if (!DB().Perm_DBAdmin())
        return;
    {
        // The braces end the preferences window's life before the menu labels are refreshed from
        // the saved names.
        frmPreferences preferences(this);
        ModalWindows::exec(preferences);
    }
    SetCustomMenuLabels();
}

void frmMain::PurgeOldIssues()
{
    if (DB().Perm_DBAdmin())
        openSingleWindow(Kind::PurgeIssues, QStringLiteral("PURGEISSUES"));
}

void frmMain::ImportData()
{
    if (DB().Perm_DBAdmin())
        openSingleWindow(Kind::DataImport, QStringLiteral("IMPORTDATA"));
}

void frmMain::ManageIssueTemplates()
{
    if (!DB().Perm_DBAdmin())
        return;
    std::unique_ptr<QDialog> dialog = runDialog(Kind::EditIssueTemplates);
    // A dialog of any other type gives null here, and the command ends without opening a template.
    const auto* templates = dynamic_cast<EditIssueTemplatesDialog*>(dialog.get());
    if (!templates)
        return;
    // The chosen identifier is read before reset destroys the dialog. An identifier of zero or
    // less opens nothing.
    const qint32 id = templates->TemplateID();
    dialog.reset();
    if (id > 0)
        ShowIssueTemplate(id, true);
}

void frmMain::UserManagement()
{
    if (!DB().Perm_DBAdmin())
        return;
    (void)runDialog(Kind::Users);
}
