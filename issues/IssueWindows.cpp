/*
 * Registers the factories of the issue windows and, first, of the issue list windows.
 */
#include "issues/IssueWindows.h"

#include "forms/WindowCreators.h"
#include "issues/IssueListWindows.h"
#include "issues/frmEditIssueTemplates.h"
#include "issues/frmIssue.h"
#include "issues/frmIssueTemplate.h"
#include "issues/frmSelectIssueTemplate.h"

void registerIssueWindows()
{
    registerIssueListWindows();
    WindowCreators::set(WindowCreators::Kind::Issue, [](QWidget*) -> QWidget* { return new frmIssue; });
    WindowCreators::set(WindowCreators::Kind::IssueTemplate, [](QWidget*) -> QWidget* { return new frmIssueTemplate; });
    // Only the template selector and the template editor are given the parent; the issue and
    // template windows ignore it.
    WindowCreators::set(WindowCreators::Kind::SelectIssueTemplate,
                        [](QWidget* parent) -> QWidget* { return new frmSelectIssueTemplate(parent); });
    WindowCreators::set(WindowCreators::Kind::EditIssueTemplates,
                        [](QWidget* parent) -> QWidget* { return new frmEditIssueTemplates(parent); });
}
