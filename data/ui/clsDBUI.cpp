/*
 * Fills list views, combo boxes and list widgets with rows read through DB(), and guards each
 * control with a QPointer taken before the read. A QPointer becomes null when its object is
 * deleted, so a fill whose control vanished while the read served events returns false at once and
 * touches nothing more. A read that yields no rows object returns true with no rows added. The
 * single instance is reached through instance() or DBUI().
 */
#include "data/ui/clsDBUI.h"

#include "common/WaitCursor.h"
#include "common/clsSystem.h"
#include "common/ui/clsSystemUI.h"
#include "data/clsDB.h"

#include <QComboBox>
#include <QListWidget>
#include <QPointer>
#include <QTreeWidget>

clsDBUI& clsDBUI::instance()
{
    // A function-local static is built on the first call and then shared by every later call.
    static clsDBUI ui;
    return ui;
}

bool clsDBUI::LoadLV(QTreeWidget* lv, const QString& path, const QString& idField, const QString& textField,
                     qint32 type, bool clear) const
{
    const WaitCursor busy;
    // The key is taken before the read, because the clear below would otherwise lose the selection
    // that must be restored.
    const QString selectedKey = SysUI().LvGetSelectedItemKey(lv);
    const QPointer<QTreeWidget> alive(lv);
    // Painting stays off through the read and the fill; on the early return the list is already
    // deleted, so nothing is left frozen.
    lv->setUpdatesEnabled(false);
    const auto rows = DB().listRows(path, idField, textField, type);
    if (!alive)
        return false;
    if (rows) {
        if (clear)
            lv->clear();
        for (const DbListRow& row : *rows)
            SysUI().lvAddItem(lv, QStringLiteral("N") + QString::number(row.id), {row.text});
        if (!selectedKey.isEmpty())
            SysUI().LvSelectItem(lv, selectedKey);
        QTreeWidgetItem* item = nullptr;
        // This scrolls to whatever is selected after the fill, whether it was restored above or
        // kept because `clear` was false.
        if (SysUI().LvGetSelectedItem(lv, item))
            lv->scrollToItem(item);
    }
    lv->setUpdatesEnabled(true);
    return true;
}

bool clsDBUI::LoadCbo(QComboBox* cbo, const QString& path, const QString& idField, const QString& textField,
                      const QString& filterField, qint32 filterValue, bool clear, bool blank, qint32 selectId) const
{
    const QPointer<QComboBox> alive(cbo);
    const auto rows = DB().comboRows(path, idField, textField, filterField, filterValue);
    if (!alive)
        return false;
    if (!rows)
        return true;
    if (clear)
        cbo->clear();
    if (blank)
        cbo->addItem(QString(), -1);
    for (const DbListRow& row : *rows)
        cbo->addItem(row.text, row.id);
    if (selectId > 0)
        SysUI().cboSelectAtID(cbo, selectId);
    return true;
}

bool clsDBUI::LoadCbo_Users(QComboBox* cbo, bool activeOnly, bool clearFirst) const
{
    const QPointer<QComboBox> alive(cbo);
    const auto rows = DB().userRows(activeOnly);
    if (!alive)
        return false;
    if (!rows)
        return true;
    if (clearFirst)
        cbo->clear();
    for (const DbListRow& row : *rows)
        cbo->addItem(row.text, row.id);
    return true;
}

bool clsDBUI::LBLoadRptColumns(QListWidget* list, const QString& reportType, const QString& purpose) const
{
    // The list is cleared before the read, so unlike the other fills a failed read leaves it
    // empty.
    list->clear();
    const QPointer<QListWidget> alive(list);
    const auto rows = DB().rptColumnRows(reportType, purpose);
    if (!alive)
        return false;
    if (!rows)
        return true;
    for (const DbListRow& row : *rows) {
        // An item constructed with the list as its parent adds itself to that list, which then
        // owns it.
        auto* item = new QListWidgetItem(row.text, list);
        item->setData(Qt::UserRole, row.id);
    }
    return true;
}
