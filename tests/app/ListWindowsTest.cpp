/*
 * Checks the three list windows built on ListWindow. The push buttons in each window's bar must
 * appear left to right with the expected object names and captions. The Tab key must visit the
 * list, any filter controls and the bar buttons in the expected order. Each ListCase supplies a
 * factory for its window, the expected bar and a function that picks the expected Tab stops out of
 * the built window. The fixture opens a new database before each test.
 */
#include "AppFixture.h"

#include "customers/frmCustomerList.h"
#include "forms/ListWindow.h"
#include "issues/frmIssueList.h"
#include "issues/frmMyIssues.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTreeView>

#include <functional>
#include <memory>

namespace {

// One list window and its bar as the user sees it: the buttons from left to
// right ("objectName caption") and the controls the Tab key visits in turn.
struct ListCase {
    const char* window;
    // Builds the window; the test owns it through a unique_ptr.
    std::function<ListWindow*()> make;
    QStringList buttons;
    // Returns the expected Tab stops of the built window, in visiting order.
    std::function<QList<QWidget*>(ListWindow*)> tabStops;
};

QStringList barButtons(const ListWindow* w)
{
    QStringList shown;
    const QLayout* bar = w->BtnBar->layout();
    // Only push buttons placed directly in the bar's layout are counted, and spacers are skipped.
    // Each yields text such as "cmdPrint Print".
    for (int i = 0; i < bar->count(); ++i) {
        if (const auto* b = qobject_cast<const QPushButton*>(bar->itemAt(i)->widget()))
            shown.append(b->objectName() + QLatin1Char(' ') + b->text());
    }
    return shown;
}

// Of `chain`, the controls that follow each one in the Tab order.
QList<QWidget*> tabWalk(const QList<QWidget*>& chain)
{
    // Follows nextInFocusChain from the first control and keeps the members of chain in the order
    // they are met. It stops after a full circle or once every member is found. An equal result
    // means Tab reaches the controls in that order, though other widgets may lie between them.
    QList<QWidget*> walk{chain.first()};
    for (QWidget* next = chain.first()->nextInFocusChain(); next != chain.first() && walk.size() < chain.size();
         next = next->nextInFocusChain()) {
        if (chain.contains(next) && !walk.contains(next))
            walk.append(next);
    }
    return walk;
}

QList<QWidget*> listAndBar(ListWindow* w, std::initializer_list<QPushButton*> buttons)
{
    // The list view is always the first stop, followed by the given buttons.
    QList<QWidget*> stops{w->lv};
    for (QPushButton* b : buttons)
        stops.append(b);
    return stops;
}

class ListWindowsTest : public AppFixture {
protected:
    ListWindowsTest() { openNewDatabase(); }
};

TEST_F(ListWindowsTest, EachListShowsItsBarInItsOwnOrder)
{
    const QStringList issueOrder{QStringLiteral("cmdRefresh R&efresh"), QStringLiteral("cmdProperties &Properties"),
                                 QStringLiteral("cmdPrint Print"), QStringLiteral("CancelButton Cancel")};
    // The issue list and My Issues share this bar and this Tab order.
    const auto issueStops = [](ListWindow* w) {
        return listAndBar(w, {w->cmdRefresh, w->cmdProperties, w->cmdPrint, w->CancelButton});
    };
    const ListCase cases[] = {
        {"customer list",
         [] { return new frmCustomerList; },
         {QStringLiteral("cmdProperties &Properties"), QStringLiteral("cmdPrint Print"),
          QStringLiteral("cmdRefresh R&efresh"), QStringLiteral("CancelButton Cancel")},
         [](ListWindow* w) {
             return listAndBar(w, {w->cmdProperties, w->cmdPrint, w->cmdRefresh, w->CancelButton});
         }},
        {"issue list", [] { return new frmIssueList; }, issueOrder, issueStops},
        {"My Issues", [] { return new frmMyIssues; }, issueOrder,
         [&issueStops](ListWindow* w) {
             auto* my = static_cast<frmMyIssues*>(w);
             // My Issues puts its three filter controls before the list and the bar.
             return QList<QWidget*>{my->cboAssignedTo, my->cboStatus, my->ckAutoRefresh} + issueStops(w);
         }},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.window);
        std::unique_ptr<ListWindow> w(c.make());
        EXPECT_EQ(barButtons(w.get()), c.buttons);
        EXPECT_EQ(w->lblMsg->text(), QStringLiteral("Click a column header to sort results by that column's data"));
        EXPECT_EQ(w->lv->objectName(), QStringLiteral("lv"));
        EXPECT_EQ(w->BtnBar->objectName(), QStringLiteral("BtnBar"));
        const QList<QWidget*> stops = c.tabStops(w.get());
        EXPECT_EQ(tabWalk(stops), stops);
    }
}

} // namespace
