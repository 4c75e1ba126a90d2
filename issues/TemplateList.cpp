/*
 * Makes, sizes and fills the one-column template list that both template dialogs use, and reads
 * the row identifier from an item's key.
 */
#include "issues/TemplateList.h"

#include "common/ui/clsSystemUI.h"
#include "data/clsDB.h"
#include "data/ui/clsDBUI.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace TemplateList {

namespace {

// Converts the 400-twip margin into pixels.
constexpr int kTwipsPerPixel = 15;

} // namespace

QTreeWidget* make(QWidget* parent)
{
    auto* lv = new QTreeWidget(parent);
    lv->setObjectName(QStringLiteral("lv"));
    lv->setAccessibleName(QStringLiteral("Issue Templates"));
    lv->setRootIsDecorated(false);
    lv->setColumnCount(1);
    lv->setHeaderLabels({QStringLiteral("Issue Templates")});
    lv->setSelectionMode(QAbstractItemView::SingleSelection);
    lv->setMinimumSize(300, 240);
    return lv;
}

// For example, a list 500 pixels wide gives 400 / 15 = 26, so the column is 474 pixels; a narrow
// list gives a width of 0, not a negative one.
void fitColumn(QTreeWidget* lv) { lv->setColumnWidth(0, std::max(0, lv->width() - 400 / kTwipsPerPixel)); }

// The key without its first character; a rest that is not a number gives 0.
qint32 rowIdOf(const QTreeWidgetItem* item) { return SysUI().lvItemKey(item).mid(1).toInt(); }

bool load(QTreeWidget* lv, bool clear)
{
    // Rows are keyed by rowid and show the name field.
    return DBUI().LoadLV(lv, DB().IssuesTemplatesTable(), QStringLiteral("rowid"), QStringLiteral("name"), 0, clear);
}

} // namespace TemplateList
