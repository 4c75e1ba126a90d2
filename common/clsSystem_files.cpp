/*
 * Wraps file and folder work on QFile, QDir and QFileInfo, reporting failures through ShowError
 * with a RunError picked to fit the case. Copies stream in chunks into a file that takes the
 * destination's name only once complete, either through QSaveFile or through a temporary file
 * renamed in place, so a failed copy does not leave a half-written destination. Text files are
 * written and read as Windows-1252 bytes. MakePath joins names with forward slashes, and the
 * folder walk and the folder copy use it to build entry paths.
 */
#include "common/clsSystem.h"

#include "common/PromptService.h"
#include "common/SharedAccess.h"
#include "common/Win1252.h"
#include "xbase/FileAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cmath>
#include <cstdio>

namespace {

// One mebibyte per read, so a large file is not held in memory all at once.
constexpr qint64 kCopyChunk = 1 << 20;

// Any write bit set clears the read-only state as far as it matters here.
void makeWritable(const QString& path)
{
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A folder must also be searchable and writable before its entries can go.
void makeFolderWritable(const QString& path)
{
    QFile::setPermissions(
        path, QFile::permissions(path) | QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

bool hasWildcard(const QString& name) { return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?')); }

RunError openError(const QString& path)
{
    // If the destination's folder exists, the failure is taken as an access problem; if the folder
    // is missing, it is reported as path not found.
    return QFileInfo(path).absoluteDir().exists() ? RunError::pathFileAccess() : RunError::pathNotFound();
}

bool copyContents(QFile& from, QFileDevice& to)
{
    // Stops at the first read error or short write and leaves the reporting to the caller.
    while (!from.atEnd()) {
        const QByteArray chunk = from.read(kCopyChunk);
        if (chunk.isEmpty() && from.error() != QFileDevice::NoError)
            return false;
        if (to.write(chunk) != chunk.size())
            return false;
    }
    return true;
}

} // namespace

bool clsSystem::DirExists(const QString& path) const { return !path.isEmpty() && QFileInfo(path).isDir(); }

bool clsSystem::CreateDir(const QString& path, bool reportError, const QString& database) const
{
    if (path.isEmpty())
        return false;
    const QFileInfo made(QDir::cleanPath(path));
    // Succeeds only when nothing, not even a dangling link, sits at the path and its parent is
    // already a folder, so only the last level is created. cleanPath drops a trailing slash so
    // that the parent is read correctly.
    if (!made.exists() && !made.isSymLink() && QFileInfo(made.path()).isDir() && makeFolders(path, database))
        return true;
    if (reportError)
        ShowError(QStringLiteral("cls_CreateDir"),
                  QFileInfo::exists(path) ? RunError::pathFileAccess() : openError(path));
    return false;
}

bool clsSystem::DirDelete(const QString& folder) const
{
    const QFileInfo info(folder);
    // A link to a folder is refused here rather than followed, so the walk never leaves the tree
    // it started in.
    if (folder.isEmpty() || !info.isDir() || info.isSymLink())
        return false;
    // The folder is made searchable and writable first, because listing and removing its entries
    // need both.
    makeFolderWritable(folder);
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                             | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString path = MakePath(folder, entry.fileName());
        // A true result from a nested call, or a failed file delete below, stops the walk at once
        // and is passed up, and the folder itself is then left in place.
        if (entry.isDir() && !entry.isSymLink()) {
            if (DirDelete(path))
                return true;
            continue;
        }
        // A link is removed as a link, so its target's permissions are left alone.
        if (!entry.isSymLink())
            makeWritable(path);
        if (!DeleteFile(path, true))
            return true;
    }
    QDir().rmdir(folder);
    return false;
}

bool clsSystem::FileExists(const QString& path) const
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // Without wildcards in the name, only a regular file counts, so a folder of that name gives
    // false.
    if (!hasWildcard(info.fileName()))
        return info.isFile();
    const QDir dir = info.dir();
    // Wildcards work only in the last part of the path; one in the folder path gives false.
    if (hasWildcard(dir.path()))
        return false;
    return !dir.entryList({info.fileName()}, QDir::Files | QDir::Hidden | QDir::System).isEmpty();
}

bool clsSystem::FileCopyFn(const QString& source, const QString& destination) const
{
    const QString label = QStringLiteral("clsSystem_FileCopyFn");
    QFile from(source);
    if (!QFileInfo(source).isFile()) {
        ShowError(label, RunError::fileNotFound());
        return false;
    }
    if (!from.open(QIODevice::ReadOnly)) {
        ShowError(label, RunError::permissionDenied());
        return false;
    }
    // QSaveFile replaces the destination only on commit, so a failed copy leaves any old
    // destination as it was.
    QSaveFile to(destination);
    if (!to.open(QIODevice::WriteOnly)) {
        ShowError(label, openError(destination));
        return false;
    }
    if (!copyContents(from, to) || !to.commit()) {
        ShowError(label, RunError::deviceIO());
        return false;
    }
    return true;
}

clsSystem::FolderCopy clsSystem::copyIntoFolder(const QString& source, const QString& folder, const QString& name,
                                                bool replace) const
{
    const QString label = QStringLiteral("clsSystem_FileCopyFn");
    QFile from(source);
    if (!QFileInfo(source).isFile()) {
        ShowError(label, RunError::fileNotFound());
        return FolderCopy::Failed;
    }
    if (!from.open(QIODevice::ReadOnly)) {
        ShowError(label, RunError::permissionDenied());
        return FolderCopy::Failed;
    }
    const QString destination = MakePath(folder, name);
    // A short name of its own, so that a name as long as the folder allows
    // still fits, in the folder itself, so that taking the name is a rename.
    QTemporaryFile temp(MakePath(folder, QStringLiteral(".copy-XXXXXX")));
    if (!temp.open()) {
        ShowError(label, openError(destination));
        return FolderCopy::Failed;
    }
    if (!copyContents(from, temp) || !temp.flush()) {
        ShowError(label, RunError::deviceIO());
        return FolderCopy::Failed;
    }
    (void)xbase::shareAccess(temp.handle(), QFile::encodeName(folder).toStdString());
    const QByteArray made = QFile::encodeName(temp.fileName());
    // With replace, rename overwrites any file of that name. Without it, renameWithoutReplacing
    // returns an errno value, which is EEXIST when the name is taken.
    const int err = replace
        ? (std::rename(made.constData(), QFile::encodeName(destination).constData()) == 0 ? 0 : errno)
        : renameWithoutReplacing(temp.fileName(), destination);
    // A taken name is not shown as an error, so the caller can try another name; the temporary
    // file is still auto-removed.
    if (err == EEXIST)
        return FolderCopy::NameTaken;
    if (err != 0) {
        ShowError(label, RunError::pathFileAccess());
        return FolderCopy::Failed;
    }
    temp.setAutoRemove(false); // its name is the copy's now
    return FolderCopy::Copied;
}

bool clsSystem::FileRename(const QString& oldPath, const QString& newPath) const
{
    // Never overwrites. If the old path is gone, the message shown is file not found, even when
    // the new name is also taken.
    const int err = renameWithoutReplacing(oldPath, newPath);
    if (err == 0)
        return true;
    RunError error = RunError::pathFileAccess();
    if (!QFileInfo::exists(oldPath))
        error = RunError::fileNotFound();
    else if (err == EEXIST)
        error = RunError::fileAlreadyExists();
    ShowError(QStringLiteral("clsSystem_FileRename"), error);
    return false;
}

bool clsSystem::DeleteFile(const QString& path, bool showError) const
{
    // A name holding an asterisk is refused outright, without any message.
    if (path.contains(QLatin1Char('*')))
        return false;
    const QFileInfo info(path);
    // A path with nothing at it counts as already deleted.
    if (!info.exists() && !info.isSymLink())
        return true;
    // Folders are never removed here, but a link is removed itself even when it points to a
    // folder.
    if ((info.isSymLink() || !info.isDir()) && QFile::remove(path))
        return true;
    if (showError)
        ShowError(QStringLiteral("clsSystem_DeleteFile"), RunError::pathFileAccess());
    return false;
}

bool clsSystem::WriteToFile(const QString& text, const QString& path, bool showMessage) const
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        // The text is stored as Windows-1252 bytes.
        const std::string bytes = toWin1252(text);
        // A failed write shows a device error and returns before the commit, so the old file
        // stays.
        if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) || !file.flush()) {
            ShowError(QStringLiteral("clsSystem_WriteToFile"), RunError::deviceIO());
            return false;
        }
        // With the content written, what can still fail is taking the old file's place.
        if (file.commit())
            return true;
    }
    // The new content could not take the old file's place; the old file stands.
    if (showMessage)
        MsgBox(QStringLiteral("Unable to write to : ") + path
                   + QStringLiteral(". This file may already be open by another application."),
               MsgStyle::Exclamation);
    return false;
}

bool clsSystem::FileRead(QString& text, const QString& path) const
{
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowError(QStringLiteral("clsSystem_FileRead"), RunError::permissionDenied());
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        ShowError(QStringLiteral("clsSystem_FileRead"), RunError::deviceIO());
        return false;
    }
    // The bytes are decoded as Windows-1252, mirroring WriteToFile.
    text = fromWin1252(bytes.constData(), bytes.size());
    return true;
}

QString clsSystem::MakePath(const QString& folder, const QString& fileName) const
{
    if (folder.isEmpty())
        return fileName;
    qsizetype skip = 0;
    // Leading slashes on the name are dropped and exactly one separator goes between, so folder a/
    // and name /b give a/b. An empty folder returns the name untouched.
    while (skip < fileName.size() && fileName.at(skip) == QLatin1Char('/'))
        ++skip;
    const QString name = fileName.mid(skip);
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// With no slash, lastIndexOf gives -1 and the whole path comes back.
QString clsSystem::FileNameOnly(const QString& path) const { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

QString clsSystem::FileSizeToKBStr(qint64 bytes) const
{
    // Any size under one kilobyte, zero included, shows as 1 KB.
    if (bytes < 1024)
        return QStringLiteral("1 KB");
    // Grouped like "#,###,###" whatever the locale's own habit.
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    // Rounds halves up: 1536 bytes is 1.5, plus 0.5 and floored gives 2 KB.
    const auto kb = static_cast<qlonglong>(std::floor(double(bytes) / 1024.0 + 0.5));
    return locale.toString(kb) + QStringLiteral(" KB");
}

QString clsSystem::FileTimeToDisplayStr(const QDateTime& time) const
{
    if (!time.isValid())
        return {};
    // Shown in local time, with the widened year and a 12-hour clock without seconds.
    const QDateTime local = time.toLocalTime();
    const QLocale locale;
    return locale.toString(local.date(), displayDateFormat(QLocale::ShortFormat)) + QLatin1Char(' ')
        + locale.toString(local.time(), QStringLiteral("h:mm AP"));
}
