/*
 * Folder chooser that passes its arguments on to the prompt service.
 */
#include "app/mdlFolderSelection.h"

QString BrowseForFolder(const QString& startFolder, const QString& title, FolderUse use, bool includeFiles)
{
    return Prompts().folderDialog(title, startFolder, includeFiles, use);
}
