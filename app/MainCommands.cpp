/*
 * One constant table describes the main window's menus, menu items, separators, toolbar buttons
 * and the drop-down entries of those buttons. Small constexpr builders fill each row's kind,
 * parent, name, caption and the `frmMain` member it calls, with shortcut, image and tooltip where
 * given. `table` hands out the whole table and `find` looks a row up by kind, name and,
 * optionally, parent. Rows name their parent by text, so a parent's name and its children's parent
 * field must be spelled alike.
 */
#include "app/MainCommands.h"

#include <array>

namespace {

using K = MainCommand::Kind;
using F = frmMain;

// Top-level menus have an empty parent; a submenu names its menu, as "mnuViewListMgmt" does with
// "mnuView". In captions "&" marks the access key and "&&" shows a plain ampersand.
constexpr MainCommand menu(const char* parent, const char* name, const char* caption)
{
    return {K::Menu, parent, name, caption};
}

// The shortcut is key text such as "Ctrl+O"; empty means none.
constexpr MainCommand item(const char* parent, const char* name, const char* caption, frmMain::Command member,
                           const char* shortcut = "")
{
    return {K::Item, parent, name, caption, shortcut, member};
}

// Separators carry "-" as caption and still get a name of their own, so `find` can tell them
// apart.
constexpr MainCommand sep(const char* parent, const char* name) { return {K::Separator, parent, name, "-"}; }

// Buttons have no parent; `key` is their name, and `image` is a number, from 1 to 7 in the table.
// LISTMGMT and ADMIN pass no member; their commands are only in their entries.
constexpr MainCommand button(const char* key, const char* text, frmMain::Command member, int image,
                             const char* tooltip = "")
{
    return {K::Button, "", key, text, "", member, image, tooltip};
}

constexpr MainCommand buttonSep(const char* name) { return {K::ButtonSeparator, "", name, ""}; }

// The parent is the key of the button whose drop-down holds the entry. A key may repeat across
// kinds: "SEARCHISSUES" is both a button and one of its own entries.
constexpr MainCommand entry(const char* buttonKey, const char* key, const char* text, frmMain::Command member)
{
    return {K::ButtonMenuEntry, buttonKey, key, text, "", member};
}

constexpr MainCommand hiddenItem(const char* parent, const char* name, const char* caption, frmMain::Command member)
{
    // Built as an ordinary item and then flagged, so it stays in the table and `find` still
    // reaches it.
    MainCommand row = item(parent, name, caption, member);
    row.hidden = true;
    return row;
}

// Class template argument deduction takes the element type and count from the rows, so adding a
// row needs no count changed. Several members appear more than once (a View item, a toolbar button
// and a drop-down entry may call the same one).
constexpr std::array kTable{
    // File
    menu("", "mnuFile", "&File"),
    item("mnuFile", "mnuFileNew", "&New Database...", &F::mnuFileNew_Click),
    item("mnuFile", "mnuFileOpen", "&Open Database...", &F::mnuFileOpen_Click, "Ctrl+O"),
    item("mnuFile", "mnuFileClose", "Close Database", &F::mnuFileClose_Click),
    sep("mnuFile", "mnuSepAfterCloseDatabase"),
    item("mnuFile", "mnuDisplayDataFolder", "Display Data Folder", &F::mnuDisplayDataFolder_Click),
    sep("mnuFile", "mnuSepBeforePassword"),
    item("mnuFile", "mnuFileChangePWD", "&Change Password...", &F::mnuFileChangePWD_Click),
    sep("mnuFile", "mnuSep31"),
    item("mnuFile", "mnuFileExit", "E&xit", &F::mnuFileExit_Click, "Ctrl+Q"),
    // View
    menu("", "mnuView", "&View"),
    item("mnuView", "mnuViewLookupCustomer", "&Lookup Customer...", &F::LookupCustomer, "F5"),
    item("mnuView", "mnuViewNewCustomer", "&New Customer", &F::NewCustomer, "F2"),
    item("mnuView", "mnuViewSearchIssues", "Search &Issues...", &F::SearchIssues, "F6"),
    item("mnuView", "mnuViewLookupByIssueNumber", "Lookup by Issue ID...", &F::LookupByIssueNumber, "Ctrl+I"),
    item("mnuView", "mnuViewMyIssues", "&My Issues", &F::MyIssues, "F7"),
    item("mnuView", "mnuViewReports", "&Reports", &F::Reports, "F3"),
    sep("mnuView", "mnuCap18"),
    menu("mnuView", "mnuViewListMgmt", "List Management"),
    item("mnuViewListMgmt", "mnuViewLMCustCat", "Customer Categories...", &F::EditCustomerCategory),
    item("mnuViewListMgmt", "mnuViewLMPS", "Products && Services...", &F::EditProductServiceCategory),
    item("mnuViewListMgmt", "mnuViewLMPSContractTypes", "Contract Types...", &F::EditContractTypesCategory),
    item("mnuViewListMgmt", "mnuViewLMPSContractDurations", "Contract Durations...", &F::EditContractDurationsCategory),
    item("mnuViewListMgmt", "mnuViewLMStatesProvinces", "States/Provinces...", &F::EditStateCategory),
    item("mnuViewListMgmt", "mnuViewLMCountries", "Countries...", &F::EditCountryCategory),
    item("mnuViewListMgmt", "mnuViewLMIssueStatuses", "Issue Statuses...", &F::EditIssueStatusCategory),
    item("mnuViewListMgmt", "mnuViewLMIssueActionStatuses", "Issue Actions...", &F::EditIssueActionsCategory),
    item("mnuViewListMgmt", "mnuViewLMIssuePriorities", "Issue Priorities...", &F::EditIssuePriorityCategory),
    item("mnuViewListMgmt", "mnuViewLMIssueCategory", "Issue Categories...", &F::EditIssueCategory),
    menu("mnuView", "mnuViewDatabaseAdmin", "Database Admin"),
    item("mnuViewDatabaseAdmin", "mnuViewDatabaseAdminUserMgmt", "User Management...", &F::UserManagement, "Ctrl+U"),
    item("mnuViewDatabaseAdmin", "mnuViewDatabaseAdminIssueTemplates", "Issue Templates...", &F::ManageIssueTemplates),
    item("mnuViewDatabaseAdmin", "mnuViewDatabaseAdminImportData", "Import Data Wizard...", &F::ImportData),
    item("mnuViewDatabaseAdmin", "mnuViewDatabaseAdminCustomizations", "Customizations...", &F::Customizations),
    item("mnuViewDatabaseAdmin", "mnuViewOptions", "Email Options...", &F::EmailHandlerDlg),
    item("mnuViewDatabaseAdmin", "mnuViewDatabaseAdminPurgeOldIssues", "Purge Old Issues Wizard...",
         &F::PurgeOldIssues),
    item("mnuViewDatabaseAdmin", "mnuViewDatabaseAdminStatistics", "Statistics",
         &F::mnuViewDatabaseAdminStatistics_Click),
    // Window (the list of open child windows follows these items)
    menu("", "mnuWindow", "&Window"),
    item("mnuWindow", "mnuWindowTH", "Tile &Horizontally", &F::mnuWindowTH_Click),
    item("mnuWindow", "mnuWindowTV", "Tile &Vertically", &F::mnuWindowTV_Click),
    item("mnuWindow", "mnuWindowCascade", "&Cascade", &F::mnuWindowCascade_Click),
    item("mnuWindow", "mnuWindowArrangeIcons", "&Arrange Icons", &F::mnuWindowArrangeIcons_Click),
    item("mnuWindow", "mnuWindowCloseAll", "&Close All", &F::mnuWindowCloseAll_Click, "Ctrl+X"),
    // Help
    menu("", "mnuHelp", "&Help"),
    item("mnuHelp", "menuHelpDatabaseMaintenance", "Database &Maintenance...", &F::menuHelpDatabaseMaintenance_Click),
    sep("mnuHelp", "menuSep81"),
    item("mnuHelp", "mnuHelpFAQs", "FAQs", &F::mnuHelpFAQs_Click),
    item("mnuHelp", "mnuHelpQuickTour", "Product Overview", &F::mnuHelpQuickTour_Click),
    item("mnuHelp", "mnuHelpSpecSheet", "Specifications Sheet (pdf)", &F::mnuHelpSpecSheet_Click),
    item("mnuHelp", "mnuHelpUserManual", "&User Manual", &F::mnuHelpUserManual_Click, "F1"),
    item("mnuHelp", "mnuHelpTutorial", "&Tutorial", &F::mnuHelpTutorial_Click),
    item("mnuHelp", "mnuHelpTip", "Tip of the day", &F::mnuHelpTip_Click),
    item("mnuHelp", "mnuHelpSupport", "Support", &F::mnuHelpSupport_Click),
    sep("mnuHelp", "mnuSep11"),
    item("mnuHelp", "mnuHelpBackup", "How to backup your data?", &F::mnuHelpBackup_Click),
    sep("mnuHelp", "mnuSep87"),
    item("mnuHelp", "mnuHelpAbout", "&About", &F::mnuHelpAbout_Click),
    hiddenItem("mnuHelp", "mnuHelpBulkIssues", "Add Bulk Issues", &F::mnuHelpBulkIssues_Click),
    // Toolbar
    button("NEWCUST", "New Customer", &F::NewCustomer, 1, "Add a new customer"),
    button("LOOKUPCUST", "Lookup Customer", &F::LookupCustomer, 2),
    buttonSep("TBSep1"),
    button("SEARCHISSUES", "Search Issues", &F::SearchIssues, 3),
    entry("SEARCHISSUES", "SEARCHISSUES", "Search Issues", &F::SearchIssues),
    entry("SEARCHISSUES", "SEARCHISSUESBYID", "Lookup by Issue ID", &F::LookupByIssueNumber),
    button("MYISSUES", "My Issues", &F::MyIssues, 4),
    buttonSep("TBSep2"),
    button("REPORTS", "Reports", &F::Reports, 5),
    buttonSep("TBSep3"),
    button("LISTMGMT", "List Management", nullptr, 6),
    entry("LISTMGMT", "CATCUST", "Customer Categories", &F::EditCustomerCategory),
    entry("LISTMGMT", "CATPS", "Product && Services", &F::EditProductServiceCategory),
    entry("LISTMGMT", "CATCONT", "Contract Types", &F::EditContractTypesCategory),
    entry("LISTMGMT", "CATCONTDUR", "Contract Durations", &F::EditContractDurationsCategory),
    entry("LISTMGMT", "CATSTATES", "States && Provinces", &F::EditStateCategory),
    entry("LISTMGMT", "CATCOUNTRIES", "Countries", &F::EditCountryCategory),
    entry("LISTMGMT", "CATISTAT", "Issue Statuses", &F::EditIssueStatusCategory),
    entry("LISTMGMT", "CATIACT", "Issue Actions", &F::EditIssueActionsCategory),
    entry("LISTMGMT", "CATIPRIOR", "Issue Priorities", &F::EditIssuePriorityCategory),
    entry("LISTMGMT", "CATICAT", "Issue Categories", &F::EditIssueCategory),
    button("ADMIN", "Administration", nullptr, 7),
    entry("ADMIN", "ADUSERMAN", "User Management", &F::UserManagement),
    entry("ADMIN", "ADITEMP", "Issue Templates", &F::ManageIssueTemplates),
    entry("ADMIN", "ADIMPWIZ", "Import Data Wizard", &F::ImportData),
    entry("ADMIN", "ADCUSTOM", "Customizations", &F::Customizations),
    entry("ADMIN", "ADEMAILOPT", "Email Options", &F::EmailHandlerDlg),
    entry("ADMIN", "ADIPURGE", "Purge Old Issues Wizard", &F::PurgeOldIssues),
    entry("ADMIN", "ADSTAT", "Statistics", &F::mnuViewDatabaseAdminStatistics_Click),
};

} // namespace

namespace MainCommands {

// The span views a static array, so it stays valid for the whole run.
std::span<const MainCommand> table() { return kTable; }

// Example: find(Item, "mnuFileOpen", "") returns the Open row; find(Menu, "mnuFileOpen", "")
// returns null because the kind differs.
const MainCommand* find(MainCommand::Kind kind, const QString& name, const QString& parent)
{
    for (const MainCommand& row : kTable) {
        // An empty `parent` matches any parent; otherwise it must equal the row's parent as well.
        if (row.kind == kind && text(row.name) == name && (parent.isEmpty() || text(row.parent) == parent))
            return &row;
    }
    // Null for an unknown name, a wrong kind or a parent that does not match.
    return nullptr;
}

} // namespace MainCommands
