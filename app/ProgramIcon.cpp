/*
 * Builds one icon from four built-in PNG resources, each registered at its own pixel size.
 */
#include "app/ProgramIcon.h"

QIcon programIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48, 256})
        icon.addFile(QStringLiteral(":/icons/brindlemark-%1.png").arg(size), QSize(size, size));
    return icon;
}
