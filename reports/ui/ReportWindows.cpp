/*
 * Registers a creator for each of the three report window kinds; each creator ignores the parent
 * it is given and returns a new parentless window.
 */
#include "reports/ui/ReportWindows.h"

#include "forms/WindowCreators.h"
#include "reports/ui/frmReportDef.h"
#include "reports/ui/frmReportDisplay.h"
#include "reports/ui/frmReportList.h"

void registerReportWindows()
{
    WindowCreators::set(WindowCreators::Kind::ReportDef, [](QWidget*) -> QWidget* { return new frmReportDef; });
    WindowCreators::set(WindowCreators::Kind::ReportDisplay, [](QWidget*) -> QWidget* { return new frmReportDisplay; });
    WindowCreators::set(WindowCreators::Kind::ReportList, [](QWidget*) -> QWidget* { return new frmReportList; });
}
