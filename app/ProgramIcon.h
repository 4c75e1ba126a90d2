#pragma once

#include <QIcon>

// The program's icon (dist/brindlemark.svg, as the desktop's menu shows it)
// at the sizes title bars, task bars and window lists use; it is built into
// the program.
QIcon programIcon();
