/*
 * Asks the user for a file path through the shared prompt service. Each call fills one
 * FileDialogRequest with the save or open choice, title, filter, starting name, default extension
 * and flags.
 */
#include "common/clsSystem.h"

#include "common/PromptService.h"

bool clsSystem::GetFilename(QString& fileName, const QString& filter, long flags, const QString& title, bool save,
                            const QString& defaultExt) const
{
    FileDialogRequest request;
    request.save = save;
    request.title = title;
    request.filter = filter;
    request.fileName = fileName;
    request.defaultExt = defaultExt;
    request.flags = flags;
    const std::optional<QString> chosen = Prompts().fileDialog(request);
    // A cancelled dialog and an empty choice both leave fileName as it was and return false.
    if (!chosen || chosen->isEmpty())
        return false;
    fileName = *chosen;
    return true;
}

bool clsSystem::GetFilenameOpen(QString& fileName, const QString& filter, const QString& title) const
{
    return GetFilename(fileName, filter, FileDlgFlag::Open, title, false);
}

bool clsSystem::GetFilenameSaveAs(QString& fileName, const QString& filter, const QString& title) const
{
    return GetFilename(fileName, filter, FileDlgFlag::SaveAs, title, true);
}

QString clsSystem::GetSaveFileName(const QString& title, const QString& filter, const QString& defaultExt,
                                   const QString& fileName) const
{
    FileDialogRequest request;
    request.save = true;
    request.title = title;
    request.filter = filter;
    request.fileName = fileName;
    request.defaultExt = defaultExt;
    request.flags = FileDlgFlag::Save;
    // Here a cancel comes back as an empty text instead of a false result.
    return Prompts().fileDialog(request).value_or(QString());
}
