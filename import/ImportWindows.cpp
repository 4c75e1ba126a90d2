/*
 * Ties the DataImport window kind to a new frmDataImport; the parent argument goes unused.
 */
#include "import/ImportWindows.h"

#include "forms/WindowCreators.h"
#include "import/frmDataImport.h"

void registerImportWindows()
{
    WindowCreators::set(WindowCreators::Kind::DataImport, [](QWidget*) -> QWidget* { return new frmDataImport; });
}
