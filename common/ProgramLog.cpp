/*
 * Defines the program log category, silent below warnings unless enabled.
 */
#include "common/ProgramLog.h"

Q_LOGGING_CATEGORY(programLog, "brindlemark.program", QtWarningMsg)
