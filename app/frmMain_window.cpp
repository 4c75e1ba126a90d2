/*
 * Arranges the MDI child windows for the Window menu: tiling, cascading, lining up minimized
 * windows, closing all, placing a new child and listing the children as menu entries.
 * shownChildren supplies visible windows in creation order, split by minimized state, so tiling
 * and icon arrangement act on separate sets. placeChild offsets a new window from the last visible
 * unmaximized child and leaves the final fit to childPlace.
 */
#include "app/frmMain.h"

#include "app/ChildPlace.h"

#include "common/ui/Caption.h"
#include "common/ui/clsSystemUI.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QStyle>

namespace {

QList<QMdiSubWindow*> shownChildren(const QMdiArea* area, bool minimized)
{
    QList<QMdiSubWindow*> result;
    const QList<QMdiSubWindow*> subs = area->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow* sub : subs) {
        if (!sub->isHidden() && sub->isMinimized() == minimized)
            result.append(sub);
    }
    return result;
}

} // namespace

// Horizontal tiling stacks the windows one above the other, each as wide as
// the area; vertical tiling puts them side by side.
void frmMain::tileChildren(Qt::Orientation orientation)
{
    const QList<QMdiSubWindow*> subs = shownChildren(m_mdiArea, false);
    if (subs.isEmpty())
        return;
    const QRect area = m_mdiArea->viewport()->rect();
    const int n = int(subs.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* sub = subs.at(i);
        // A maximized child is restored to normal first so that it takes the tile's geometry.
        if (sub->isMaximized())
            sub->showNormal();
        if (orientation == Qt::Horizontal) {
            // Integer bounds i*h/n and (i+1)*h/n fill the area with no gap: height 100 and 3
            // windows give tops 0, 33, 66 and heights 33, 33, 34.
            const int top = area.height() * i / n;
            sub->setGeometry(0, top, area.width(), area.height() * (i + 1) / n - top);
        } else {
            const int left = area.width() * i / n;
            sub->setGeometry(left, 0, area.width() * (i + 1) / n - left, area.height());
        }
    }
}

void frmMain::placeChild(QMdiSubWindow* sub, const QSize& chosen)
{
    QWidget* form = sub->widget();
    QSize wanted = sub->size();
    // The chosen size is for the form, so only its difference from the form's current size is
    // added to the frame's size, keeping the frame's borders.
    if (chosen.isValid() && form)
        wanted += chosen - form->size();
    // One step of the cascade is the height of the frame's title bar.
    const int step = form ? form->mapTo(sub, QPoint(0, 0)).y() : 0;
    QPoint next(0, 0);
    // The last match in creation order wins, so the new window sits one step down and right of the
    // newest other visible, unmaximized child, or at the top-left when there is none.
    for (const QMdiSubWindow* other : shownChildren(m_mdiArea, false)) {
        if (other != sub && !other->isMaximized())
            next = other->pos() + QPoint(step, step);
    }
    const QSize minimum = sub->minimumSizeHint().expandedTo(sub->minimumSize());
    const int scrollBar = m_mdiArea->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_mdiArea);
    sub->setGeometry(childPlace(m_mdiArea->viewport()->size(), wanted, minimum, next, scrollBar));
}

void frmMain::mnuWindowTH_Click() { tileChildren(Qt::Horizontal); }

void frmMain::mnuWindowTV_Click() { tileChildren(Qt::Vertical); }

void frmMain::mnuWindowCascade_Click() { m_mdiArea->cascadeSubWindows(); }

// Minimized windows line up along the bottom of the area, left to right,
// in rows upwards.
void frmMain::mnuWindowArrangeIcons_Click()
{
    const QRect area = m_mdiArea->viewport()->rect();
    int x = 0;
    int bottom = area.height();
    int rowHeight = 0;
    const QList<QMdiSubWindow*> subs = shownChildren(m_mdiArea, true);
    for (QMdiSubWindow* sub : subs) {
        const QSize size = sub->size();
        // A new row starts only when the row already holds a window and this one would pass the
        // right edge, so a window wider than the area still gets a row of its own.
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            // The next row sits just above the tallest window of the row just finished.
            bottom -= rowHeight;
            rowHeight = 0;
        }
        sub->move(x, bottom - size.height());
        x += size.width();
        rowHeight = qMax(rowHeight, size.height());
    }
}

void frmMain::mnuWindowCloseAll_Click() { SysUI().UnloadAll(QStringLiteral("MAINFORM")); }

// The Window menu ends with the open child windows; choosing one brings it up.
void frmMain::fillWindowList()
{
    // Entries from the previous fill are deleted first so the list does not accumulate duplicates;
    // numbering counts visible windows only.
    qDeleteAll(m_windowListActions);
    m_windowListActions.clear();
    const QList<QMdiSubWindow*> subs = m_mdiArea->subWindowList(QMdiArea::CreationOrder);
    int number = 0;
    for (QMdiSubWindow* sub : subs) {
        if (sub->isHidden())
            continue;
        ++number;
        const QString caption = QStringLiteral("&%1 %2").arg(number).arg(captionAsTyped(sub->windowTitle()));
        QAction* action = m_windowMenu->addAction(caption);
        action->setObjectName(QStringLiteral("mnuWindowList%1").arg(number));
        action->setCheckable(true);
        action->setChecked(sub == m_mdiArea->activeSubWindow());
        // The window may close while the menu is up.
        const QPointer<QWidget> form = sub->widget();
        connect(action, &QAction::triggered, this, [this, form] {
            if (form && openForms().contains(form.data()))
                activateForm(form);
        });
        m_windowListActions.append(action);
    }
}
