#pragma once

#include <QString>

#include "common/PromptService.h"

// The folder browser of the New Database and Open Database commands, shown
// through the prompt service over the main window. Opens on `startFolder`
// when it is given; returns the chosen folder, or "" when cancelled. Only a
// folder to write into (`use`) is offered to be made when typed new.
QString BrowseForFolder(const QString& startFolder, const QString& title, FolderUse use, bool includeFiles = false);
