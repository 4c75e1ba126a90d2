/*
 * Tests the DBUI helpers that fill combo boxes, tree widgets and list widgets from tables.
 * loadPriorities and loadStatuses wrap LoadCbo and LoadLV for category rows of one type and pass
 * the clear, blank and select choices through. The tests cover sorting, the blank entry,
 * selection, appending without clearing, keeping the selection across a refill, and what happens
 * when the table cannot be opened.
 */
#include "DataUiFixture.h"

#include "common/ui/clsSystemUI.h"
#include "data/CategoryTypes.h"
#include "data/ui/clsDBUI.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QListWidget>
#include <QTreeWidget>

namespace bmtest {
namespace {

class ListFillTest : public DataUiTest {
protected:
    void loadPriorities(QComboBox* cbo, bool clear, bool blank, qint32 select)
    {
        DBUI().LoadCbo(cbo, m_db.CategoryTable(), QStringLiteral("rowid"), QStringLiteral("desc"),
                       QStringLiteral("type"), CatType::IssuePriority, clear, blank, select);
    }
    void loadStatuses(QTreeWidget* lv, bool clear)
    {
        DBUI().LoadLV(lv, m_db.CategoryTable(), QStringLiteral("rowid"), QStringLiteral("desc"), CatType::IssueStatus,
                      clear);
    }
    static QStringList texts(const QComboBox& cbo)
    {
        QStringList list;
        for (int i = 0; i < cbo.count(); ++i)
            list.append(cbo.itemText(i));
        return list;
    }
};

TEST_F(ListFillTest, ComboGetsTheBlankEntryFirstThenTheItemsInTextOrder)
{
    QComboBox cbo;
    // The tester watches the combo's model signals while it is filled and cleared.
    QAbstractItemModelTester tester(cbo.model());
    loadPriorities(&cbo, true, true, 451);
    // The blank entry comes first, and the priorities follow in text order, not rowid order.
    EXPECT_EQ(texts(cbo),
              (QStringList{QString(), QStringLiteral("High"), QStringLiteral("Low"), QStringLiteral("Normal"),
                           QStringLiteral("Urgent")}));
    // The blank entry carries -1 as its data, and each item carries its rowid.
    EXPECT_EQ(cbo.itemData(0).toInt(), -1);
    EXPECT_EQ(cbo.itemData(1).toInt(), 452);
    EXPECT_EQ(cbo.currentData().toInt(), 451);

    cbo.setCurrentIndex(2);
    // A select value that matches no item still fills the list; without the blank entry there are
    // four items.
    loadPriorities(&cbo, true, false, 999); // not in the list
    EXPECT_EQ(cbo.count(), 4);
    // With clear false, the four priorities are appended to the four already there, giving eight.
    loadPriorities(&cbo, false, false, 0); // appended
    EXPECT_EQ(cbo.count(), 8);
}

TEST_F(ListFillTest, TableThatCannotBeOpenedLeavesTheControlsAlone)
{
    QComboBox cbo;
    cbo.addItem(QStringLiteral("kept"), 7);
    DBUI().LoadCbo(&cbo, m_folder.file(QStringLiteral("none.dbf")), QStringLiteral("rowid"), QStringLiteral("desc"),
                   QStringLiteral("type"), 1, true, true, 0);
    // A missing table file leaves the combo as it was, even though clear and blank are both set.
    EXPECT_EQ(texts(cbo), QStringList{QStringLiteral("kept")});

    QTreeWidget lv;
    SysUI().lvAddItem(&lv, QStringLiteral("N7"), {QStringLiteral("kept")});
    // After CloseDB, LoadLV also leaves the existing item in place.
    m_db.CloseDB();
    loadStatuses(&lv, true);
    EXPECT_EQ(lv.topLevelItemCount(), 1);
}

TEST_F(ListFillTest, ListViewKeepsTheSelectionAcrossARefill)
{
    QTreeWidget lv;
    loadStatuses(&lv, true);
    ASSERT_EQ(lv.topLevelItemCount(), 6);
    EXPECT_EQ(lv.topLevelItem(0)->text(0), QStringLiteral("Closed"));
    // Item keys are N followed by a number, as with N405 here and N400 below.
    EXPECT_EQ(SysUI().lvItemKey(lv.topLevelItem(0)), QStringLiteral("N405"));
    ASSERT_TRUE(SysUI().LvSelectItem(&lv, QStringLiteral("N400")));
    // The refill clears and reloads, yet the selection is found again by its key.
    loadStatuses(&lv, true);
    EXPECT_EQ(lv.topLevelItemCount(), 6);
    EXPECT_EQ(SysUI().LvGetSelectedItemText(&lv), QStringLiteral("Open"));
    loadStatuses(&lv, false);
    // Without clear the six statuses are added again, and updates are enabled once the fill ends.
    EXPECT_EQ(lv.topLevelItemCount(), 12);
    EXPECT_TRUE(lv.updatesEnabled());
}

TEST_F(ListFillTest, UsersComboShowsNamesWithLogins)
{
    const int ann = addUser(QStringLiteral("ann"), true, QStringLiteral("Ann"), QStringLiteral("Smith"));
    addUser(QStringLiteral("old"), false);
    QComboBox cbo;
    cbo.addItem(QStringLiteral("stale"));
    DBUI().LoadCbo_Users(&cbo, true, true);
    // The inactive user is left out and the stale entry is gone; a named user shows as "last,
    // first (login)".
    EXPECT_EQ(texts(cbo), (QStringList{QStringLiteral("Administrator (admin)"), QStringLiteral("Smith, Ann (ann)")}));
    EXPECT_EQ(cbo.itemData(1).toInt(), ann);
    DBUI().LoadCbo_Users(&cbo, false, true);
    EXPECT_EQ(cbo.count(), 3);
}

TEST_F(ListFillTest, ReportColumnPickerReplacesItsEntriesWithTheCataloguesColumns)
{
    // The catalogue label "Area:" becomes the column "Area", without the colon.
    ASSERT_TRUE(m_db.SetParamValue(QStringLiteral("BCCISSUES.DBF_ISSUECAT"), QStringLiteral("Area:")));
    QListWidget list;
    list.addItem(QStringLiteral("stale"));
    DBUI().LBLoadRptColumns(&list, QStringLiteral("I"), QStringLiteral("F"));
    ASSERT_EQ(list.count(), 4);
    const QStringList expected{QStringLiteral("Product/Service"), QStringLiteral("Status"), QStringLiteral("Priority"),
                               QStringLiteral("Area")};
    const QList<int> ids{151, 152, 153, 154};
    for (int i = 0; i < list.count(); ++i) {
        EXPECT_EQ(list.item(i)->text(), expected[i]);
        // Each column's id is kept under Qt::UserRole, and lbGetItemID reads it for the current
        // row.
        EXPECT_EQ(list.item(i)->data(Qt::UserRole).toInt(), ids[i]);
    }
    list.setCurrentRow(1);
    EXPECT_EQ(SysUI().lbGetItemID(&list), 152);

    // The lower-case "i" yields no columns and no prompt, and the four earlier entries are still
    // removed.
    DBUI().LBLoadRptColumns(&list, QStringLiteral("i"), QStringLiteral("F"));
    EXPECT_EQ(list.count(), 0);
    EXPECT_TRUE(m_prompts.shown().isEmpty());
}

} // namespace
} // namespace bmtest
