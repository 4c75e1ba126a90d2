/*
 * Fills a list with a folder's entries, hidden and system ones included, sorted by name ignoring
 * case, serving events as rows are added. A QPointer watches the list, so the fill stops once its
 * window is closed.
 */
#include "common/ui/clsSystemUI.h"

#include "common/WaitCursor.h"
#include "common/clsSystem.h"
#include "common/ui/YieldPacer.h"

#include <QDir>
#include <QMimeDatabase>
#include <QPointer>
#include <QTreeWidget>

namespace {

QStringList fileRow(const QFileInfo& entry, const QMimeDatabase& types)
{
    // Folders are shown with a size of 0 rather than their entry size.
    const qint64 size = entry.isDir() ? 0 : entry.size();
    return {entry.fileName().toLower(), Sys().FileSizeToKBStr(size), types.mimeTypeForFile(entry).comment().toLower(),
            Sys().FileTimeToDisplayStr(entry.lastModified())};
}

} // namespace

bool clsSystemUI::LvGetFileList(QTreeWidget* lv, const QString& folder) const
{
    const WaitCursor busy;
    const QPointer<QTreeWidget> list(lv);
    // An empty folder name leaves the list untouched and still returns true.
    if (!folder.isEmpty()) {
        lv->clear();
        const QMimeDatabase types;
        const QFileInfoList entries = QDir(folder).entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
        YieldPacer pacer;
        for (const QFileInfo& entry : entries) {
            // The key keeps the name as stored, for opening the file again.
            auto* item = new QTreeWidgetItem(fileRow(entry, types));
            lvSetItemKey(item, entry.fileName());
            lv->addTopLevelItem(item);
            pacer.yieldIfDue();
            // The events served above can destroy the list, which must not be touched afterwards.
            if (!list)
                return false;
        }
    }
    return true;
}
