#include "ProgramWindowsFixture.h"

#include "app/ChildPlace.h"
#include "common/ui/ScreenFit.h"
#include "common/ui/frmRichEdit.h"

#include <QAbstractSpinBox>
#include <QGuiApplication>
#include <QProgressBar>
#include <QScreen>
#include <QWindow>

namespace {

TEST(ChildPlaceTest, AWindowLiesInsideTheAreaUnlessItsSmallestSizeReachesPast)
{
    const QSize room(1100, 700);
    struct Case {
        const char* name;
        QSize wanted, minimum;
        QPoint next;
        QRect place;
    } cases[] = {
        {"the next step holds it", {600, 400}, {200, 100}, {30, 30}, {30, 30, 600, 400}},
        {"the cascade starts again when it would pass the right edge",
         {600, 400},
         {200, 100},
         {735, 30},
         {0, 0, 600, 400}},
        {"and when it would pass the bottom", {600, 400}, {200, 100}, {30, 301}, {0, 0, 600, 400}},
        {"it may touch both edges", {600, 400}, {200, 100}, {500, 300}, {500, 300, 600, 400}},
        {"a place left of or above the area is never taken", {600, 400}, {200, 100}, {-5, 10}, {0, 0, 600, 400}},
        {"a window larger than the area is made to fit", {1300, 900}, {200, 100}, {60, 60}, {0, 0, 1100, 700}},
        {"only what its content needs reaches past it, over the area's scroll bar",
         {1300, 900},
         {1200, 300},
         {60, 60},
         {0, 0, 1200, 684}},
        {"and so in height", {1300, 900}, {300, 800}, {60, 60}, {0, 0, 1084, 800}},
        {"and in both", {1300, 900}, {1200, 800}, {60, 60}, {0, 0, 1200, 800}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(childPlace(room, c.wanted, c.minimum, c.next, 16), c.place);
    }
}

// The part of the area's content the user can bring into view: the
// viewport, widened by what its scroll bars can reach.
QRect reachableArea(const QAbstractScrollArea* area)
{
    QRect room = area->viewport()->rect();
    const QScrollBar* h = area->horizontalScrollBar();
    const QScrollBar* v = area->verticalScrollBar();
    if (area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        room.adjust(h->minimum() - h->value(), 0, h->maximum() - h->value(), 0);
    if (area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        room.adjust(0, v->minimum() - v->value(), 0, v->maximum() - v->value());
    return room;
}

bool insideScrollArea(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(p))
            return true;
    }
    return false;
}

// The buttons of `window` that the user cannot reach: outside `room` (in
// the coordinates of `area`) and not inside a scroll area of the window.
std::string unreachableButtons(QWidget* window, QWidget* area, const QRect& room)
{
    QStringList faults;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || qobject_cast<QScrollBar*>(b->parentWidget()) || insideScrollArea(b, window))
            continue;
        const QRect r(b->mapTo(area, QPoint(0, 0)), b->size());
        if (!room.contains(r))
            faults.append(b->objectName() + QLatin1Char(' ') + b->text());
    }
    return faults.join(QStringLiteral(", ")).toStdString();
}

// What a user reads or works: texts, boxes, buttons, lists, tabs.
bool isControl(const QWidget* w)
{
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w)
        || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTextEdit*>(w)
        || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
        || qobject_cast<const QTabBar*>(w) || qobject_cast<const QProgressBar*>(w);
}

// The part of `w` that its parents let show, in the coordinates of `window`.
QRect shownPart(const QWidget* w, const QWidget* window)
{
    QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        r &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
    return r;
}

// The pairs of visible controls of `window` that cover one another (the
// parts of a control, such as a list's header, are not counted apart).
std::string overlappingControls(QWidget* window)
{
    QList<const QWidget*> controls;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || !isControl(w))
            continue;
        bool part = false;
        for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
            part = part || isControl(p);
        if (!part && !shownPart(w, window).isEmpty())
            controls.append(w);
    }
    QStringList faults;
    for (qsizetype i = 0; i < controls.size(); ++i) {
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            if (shownPart(controls[i], window).intersects(shownPart(controls[j], window)))
                faults.append(controls[i]->objectName() + QStringLiteral(" / ") + controls[j]->objectName());
        }
    }
    return faults.join(QStringLiteral(", ")).toStdString();
}

// The visible labels of `window` too small for their texts.
std::string cutLabels(QWidget* window)
{
    QStringList cut;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty() || !label->pixmap().isNull())
            continue;
        const bool fits = label->wordWrap() ? label->height() >= label->heightForWidth(label->width())
                                            : label->width() >= label->minimumSizeHint().width();
        if (!fits)
            cut.append(label->objectName() + QLatin1Char(' ') + label->text());
    }
    return cut.join(QStringLiteral(", ")).toStdString();
}

// "" when `frame` lies whole inside `area`, else both.
std::string outside(const QRect& frame, const QRect& area)
{
    if (area.contains(frame))
        return "";
    const auto text = [](const QRect& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
    };
    return (QStringLiteral("frame ") + text(frame) + QStringLiteral(" outside ") + text(area)).toStdString();
}

// The frame of a window as the window system has it now (the widget's own
// copy is renewed only when the window moves).
QRect frameOf(const QWidget* window)
{
    return window->windowHandle() ? window->windowHandle()->frameGeometry() : window->frameGeometry();
}

// Under a window manager (the X platform in these tests), a window gets its
// frame and its place from the window manager a while after it was shown,
// moved or sized: waits until the frame is there and the place has held for
// a tenth of a second. Without one there is nothing to wait for.
void settleFrame(const QWidget* window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    (void)QTest::qWaitFor([window] { return ScreenFit::shownFrame(window).has_value(); }, 5000);
    QRect last;
    for (int i = 0; i < 50 && frameOf(window) != last; ++i) {
        last = frameOf(window);
        QTest::qWait(100);
    }
}

// The test program runs on screens of a laptop's and of a desktop's size,
// at 1, 1.5 and 2 times the scale (the screen and QT_SCALE_FACTOR set by
// its entries in CMakeLists.txt), without a window manager and, on the
// laptop's screen, under one.
class WindowPlacesTest : public ProgramWindowsTest {
protected:
    // The main window at its first size at the top left of its screen.
    void atFirstSize()
    {
        const QScreen* screen = m_main.screen();
        ASSERT_NE(screen, nullptr);
        m_main.resize(m_main.firstSize());
        m_main.move(screen->availableGeometry().topLeft());
        settle();
        settleFrame(&m_main);
    }

    // Three windows open before the one the walk looks at.
    void openThreeOthers()
    {
        lookupCustomers(m_main);
        searchIssues(m_main);
        lookupCustomers(m_main);
        settle();
    }

    // A child's frame lies wholly in the area; only one whose content needs
    // more room than the area has starts at its top left edge and reaches
    // past it as far as that content needs.
    static std::string misplaced(const QMdiSubWindow* frame, const QSize& room)
    {
        const QRect place = frame->geometry();
        const QSize least = frame->minimumSizeHint();
        const bool wide = least.width() > room.width();
        const bool tall = least.height() > room.height();
        const bool acrossOk = wide ? place.left() == 0 && place.width() == least.width()
                                   : place.left() >= 0 && place.right() < room.width();
        const bool downOk = tall ? place.top() == 0 && place.height() == least.height()
                                 : place.top() >= 0 && place.bottom() < room.height();
        if (acrossOk && downOk)
            return "";
        return QStringLiteral("frame %1,%2 %3x%4 in %5x%6")
            .arg(place.left())
            .arg(place.top())
            .arg(place.width())
            .arg(place.height())
            .arg(room.width())
            .arg(room.height())
            .toStdString();
    }

    void checkWindow(QWidget* window)
    {
        EXPECT_EQ(overlappingControls(window), "");
        EXPECT_EQ(cutLabels(window), "");
        const QScreen* screen = m_main.screen();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(outside(frameOf(&m_main), screen->availableGeometry()), "") << "main window";
        auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        if (!frame) {
            // A dialog, or a window of its own beside the main window: its
            // buttons inside it, and it inside the screen with its frame.
            settleFrame(window);
            EXPECT_EQ(unreachableButtons(window, window, window->rect()), "");
            EXPECT_EQ(outside(frameOf(window), window->screen()->availableGeometry()), "");
            return;
        }
        QMdiArea* area = m_main.mdiArea();
        EXPECT_EQ(misplaced(frame, area->viewport()->size()), "");
        EXPECT_EQ(unreachableButtons(window, area->viewport(), reachableArea(area)), "");
    }
};

// At the main window's first size, with three windows open, every window
// opens inside the area and no control covers another; every button is in
// view, or brought into view by scrolling.
TEST_F(WindowPlacesTest, EveryWindowOpensInsideTheAreaWithNoControlCoveringAnother)
{
    atFirstSize();
    withEveryWindow([this](QWidget* window) { checkWindow(window); }, [this] { openThreeOthers(); });
}

// The columns of `lv` narrower than their headings, and its first column
// narrower than its rows' texts.
std::string cutColumns(const QTreeWidget* lv)
{
    QStringList cut;
    const QHeaderView* header = lv->header();
    for (int c = 0; c < header->count(); ++c) {
        if (!lv->isColumnHidden(c) && lv->columnWidth(c) < header->sectionSizeHint(c))
            cut.append(lv->headerItem()->text(c));
    }
    if (lv->columnWidth(0) < static_cast<const QAbstractItemView*>(lv)->sizeHintForColumn(0))
        cut.append(QStringLiteral("rows of ") + lv->headerItem()->text(0));
    return cut.join(QStringLiteral(", ")).toStdString();
}

// The customer's lists show their headings and identifiers whole, at the
// window's first size and maximized, each list sized once its tab shows.
TEST_F(WindowPlacesTest, TheCustomerListsShowTheirHeadingsWholeAtTheFirstSizeAndMaximized)
{
    atFirstSize();
    const QList<QWidget*> forms = m_main.openForms();
    m_main.ShowCustomer(m_cust, false);
    auto* customer = dynamic_cast<frmCustomer*>(opened(forms));
    ASSERT_NE(customer, nullptr);
    settle();
    ASSERT_EQ(customer->lvIssues->topLevelItemCount(), 1);
    for (int tab : {2, 3}) {
        customer->TabCtl->setCurrentIndex(tab);
        settle();
    }
    EXPECT_EQ(cutColumns(customer->lvPS), "");
    EXPECT_EQ(cutColumns(customer->lvIssues), "");

    m_main.closeChildren();
    settle();
    m_main.ShowCustomer(m_cust, false);
    customer = dynamic_cast<frmCustomer*>(opened(forms));
    ASSERT_NE(customer, nullptr);
    auto* frame = qobject_cast<QMdiSubWindow*>(customer->parentWidget());
    ASSERT_NE(frame, nullptr);
    frame->showMaximized();
    settle();
    for (QTreeWidget* lv : {customer->lvPS, customer->lvIssues}) {
        customer->TabCtl->setCurrentWidget(lv->parentWidget());
        settle();
        EXPECT_EQ(cutColumns(lv), "");
        // The columns span the maximized list, not the first size it had.
        int spanned = 0;
        for (int c = 0; c < 5; ++c)
            spanned += lv->columnWidth(c);
        EXPECT_NEAR(spanned, lv->viewport()->width(), 12);
    }
}

// A plain window that asks for `size` (its form's own choice).
QWidget* sized(const QSize& size, const QSize& minimum = QSize())
{
    auto* form = new QWidget;
    if (minimum.isValid())
        form->setMinimumSize(minimum);
    form->resize(size);
    return form;
}

// The cascade steps down from the window opened last and starts again at
// the top left when the next step would not hold the new window.
TEST_F(WindowPlacesTest, TheCascadeStartsAgainAtTheTopLeftWhenTheNextPlaceWouldNotHoldTheWindow)
{
    m_main.resize(800, 600);
    settle();
    QMdiArea* area = m_main.mdiArea();
    const QRect room(QPoint(0, 0), area->viewport()->size());
    QList<QMdiSubWindow*> frames;
    for (int i = 0; i < 30; ++i) {
        frames.append(m_main.addMdiChild(sized({400, 300})));
        EXPECT_TRUE(room.contains(frames.last()->geometry())) << "window " << i + 1;
    }
    EXPECT_EQ(frames.first()->pos(), QPoint(0, 0));
    const int step = frames.at(1)->pos().x();
    EXPECT_GT(step, 0);
    int restarts = 0;
    for (qsizetype i = 1; i < frames.size(); ++i) {
        const QRect further = frames.at(i - 1)->geometry().translated(step, step);
        if (room.contains(further)) {
            EXPECT_EQ(frames.at(i)->geometry(), further) << "window " << i + 1;
        } else {
            EXPECT_EQ(frames.at(i)->pos(), QPoint(0, 0)) << "window " << i + 1;
            ++restarts;
        }
    }
    EXPECT_GT(restarts, 0);
}

// A window that asks for more than the area is made to fit it; only what
// its content needs reaches past the area, from its top left corner. After
// the area became smaller, the cascade holds the next window inside it.
TEST_F(WindowPlacesTest, AWindowLargerThanTheAreaIsMadeToFitIt)
{
    m_main.resize(800, 600);
    settle();
    QMdiArea* area = m_main.mdiArea();
    const QSize room = area->viewport()->size();
    QMdiSubWindow* large = m_main.addMdiChild(sized({1500, 1200}));
    EXPECT_EQ(large->geometry(), QRect(QPoint(0, 0), room));

    QMdiSubWindow* wide = m_main.addMdiChild(sized({1500, 1200}, {room.width() + 100, 50}));
    EXPECT_EQ(wide->pos(), QPoint(0, 0));
    EXPECT_EQ(wide->width(), wide->minimumSizeHint().width());
    EXPECT_GT(wide->width(), room.width());
    EXPECT_LE(wide->height(), room.height());
    m_main.closeChildren();
    settle();

    m_main.addMdiChild(sized({300, 200}));
    QMdiSubWindow* second = m_main.addMdiChild(sized({300, 200}));
    EXPECT_NE(second->pos(), QPoint(0, 0));
    m_main.resize(400, 300);
    settle();
    QMdiSubWindow* third = m_main.addMdiChild(sized({300, 200}));
    const QSize smaller = area->viewport()->size();
    EXPECT_TRUE(QRect(QPoint(0, 0), smaller).contains(third->geometry())) << misplaced(third, smaller);
}

// The mailing label opens over the customer window it comes from, the
// user's manual over the main window whose Help menu opened it: centred on
// it, as a dialog opens over its owner, and inside the screen with its
// frame. (Until a window manager has framed a window, a frame of a common
// size is allowed for; without one the place may be off by that.)
TEST_F(WindowPlacesTest, TheLabelAndTheManualOpenOverTheWindowTheyComeFrom)
{
    HelpBrowser::install();
    atFirstSize();
    const auto expectOver = [](const QWidget* window, const QWidget* opener) {
        ASSERT_NE(window, nullptr);
        settleFrame(window);
        const QRect available = opener->screen()->availableGeometry();
        const QRect frame = frameOf(window);
        EXPECT_EQ(outside(frame, available), "") << window->windowTitle().toStdString();
        QRect over(QPoint(0, 0), frame.size());
        over.moveCenter(QRect(opener->mapToGlobal(QPoint(0, 0)), opener->size()).center());
        const QPoint wanted = ScreenFit::fitted(over, frame.size(), available).topLeft();
        const QPoint off = frame.topLeft() - wanted;
        EXPECT_LE(std::abs(off.x()), 10) << window->windowTitle().toStdString() << " at " << frame.left() << ","
                                         << frame.top() << ", over its opener at " << wanted.x() << "," << wanted.y();
        EXPECT_LE(std::abs(off.y()), 30) << window->windowTitle().toStdString() << " at " << frame.left() << ","
                                         << frame.top() << ", over its opener at " << wanted.x() << "," << wanted.y();
    };

    const QList<QWidget*> before = m_main.openForms();
    m_main.ShowCustomer(m_cust, false);
    settle();
    auto* customer = dynamic_cast<frmCustomer*>(opened(before));
    ASSERT_NE(customer, nullptr);
    customer->cmdLabel->click();
    settle();
    frmRichEdit* label = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<frmRichEdit*>(w); found && found->isVisible())
            label = found;
    }
    expectOver(label, customer);
    if (label)
        label->close();

    m_main.activateWindow();
    m_main.mnuHelpUserManual_Click();
    settle();
    expectOver(HelpBrowser::current(), &m_main);
    HelpBrowser::uninstall();
}

} // namespace
