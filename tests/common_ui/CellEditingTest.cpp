#include "common/ui/CellEditing.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A grid that opens a cell's editor as the cell becomes current never
// searches its column for a key that opened no editor (here: there is no
// current cell): the search would make the cell that starts with the key
// current, open its editor, and the rest of the word would replace that
// cell's text. A grid that only moves among its cells still goes to the
// cell typed.
TEST(CellEditingTest, AGridThatEditsTheCurrentCellNeverSearchesForAKey)
{
    const struct {
        const char* what;
        QAbstractItemView::EditTriggers triggers;
        int currentRow; // after the keys
    } cases[] = {
        {"editing grid", QAbstractItemView::CurrentChanged | QAbstractItemView::AnyKeyPressed, -1},
        {"grid without editing", QAbstractItemView::NoEditTriggers, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TypeAheadGuard<QTableWidget> grid(3, 2);
        grid.setEditTriggers(c.triggers);
        grid.setItem(1, 0, new QTableWidgetItem(QStringLiteral("Bill")));
        grid.show();
        grid.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
        grid.setFocus();
        grid.setCurrentIndex(QModelIndex());
        // Each key to the widget that has the focus then, as a keyboard sends it.
        for (const char key : {'B', 'o', 'b'})
            QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_FALSE(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        grid.setFocus(); // an editor, had one opened, ends here
        QCoreApplication::processEvents();
        EXPECT_EQ(grid.item(1, 0)->text(), QStringLiteral("Bill"));
        EXPECT_EQ(grid.currentRow(), c.currentRow);
    }
}

} // namespace
