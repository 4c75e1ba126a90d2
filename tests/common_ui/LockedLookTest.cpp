#include "common/ui/LockedLook.h"
#include "common/ui/FirstField.h"
#include "common/ui/ObjectTag.h"
#include "common/ui/clsSystemUI.h"

#include "FaceColour.h"
#include <QApplication>
#include <QComboBox>

#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <map>

namespace {

const QColor kLightYellow(0xFF, 0xFF, 0xC0);

// The application's style for the time of a test.
class StyleOverride {
public:
    explicit StyleOverride(const QString& name) : m_previous(QApplication::style()->name())
    {
        QApplication::setStyle(QStyleFactory::create(name));
    }
    ~StyleOverride() { QApplication::setStyle(QStyleFactory::create(m_previous)); }

private:
    QString m_previous;
};

// A locked combo box paints light yellow as the locked text boxes do, a
// pick-only one too (which many styles draw as a button, shaded from the
// button colour), and that one still shows its focus; unlocked it looks as
// a combo box that was never locked. Under each style the program runs
// under.
TEST(LockedLook, ALockedComboBoxPaintsLightYellowAndUnlockedAsANeverLockedOne)
{
    for (const char* style : {"fusion", "windows"}) {
        const StyleOverride using_(QString::fromLatin1(style));
        for (const bool editable : {false, true}) {
            SCOPED_TRACE(std::string(style) + (editable ? " editable" : " pick-only"));
            QWidget window;
            auto* layout = new QVBoxLayout(&window);
            QComboBox* boxes[2] = {new QComboBox, new QComboBox};
            for (QComboBox* cbo : boxes) {
                cbo->setEditable(editable);
                cbo->addItems({QStringLiteral("Ohio"), QStringLiteral("Utah")});
                layout->addWidget(cbo);
            }
            auto* other = new QLineEdit;
            layout->addWidget(other);
            QComboBox* cbo = boxes[0];
            QComboBox* never = boxes[1];
            setObjectTag(cbo, QStringLiteral("E"));
            window.show();
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            other->setFocus();
            const QColor usual = bmtest::faceColour(never);

            SysUI().LockControls(&window, true, QStringLiteral("E"));
            EXPECT_EQ(bmtest::faceColour(cbo), kLightYellow);
            EXPECT_TRUE(lockedForViewing(cbo));
            if (!editable) {
                // As a button it showed its focus; as a text box, locked, too.
                cbo->setFocus();
                const QImage focused = cbo->grab().toImage();
                other->setFocus();
                EXPECT_NE(focused, cbo->grab().toImage()) << "the focus does not show";
            }

            SysUI().LockControls(&window, false, QStringLiteral("E"));
            EXPECT_EQ(bmtest::faceColour(cbo), usual);
            EXPECT_FALSE(lockedForViewing(cbo));
            SysUI().LockControls(&window, true, QStringLiteral("E"));
            EXPECT_EQ(bmtest::faceColour(cbo), kLightYellow) << "locked again";
        }
    }
}

// The first field in Tab order: in view mode the first box that takes the
// focus, read-only or not; in edit mode the first that takes changes. A
// button, a hidden box, a disabled box, a box on a page not shown and the
// text box inside a combo box are no such field.
TEST(FirstField, IsTheFirstBoxInTabOrderThatTakesTheFocusOrInEditModeChanges)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto add = [&](QWidget* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        layout->addWidget(w);
        return w;
    };
    auto* button = add(new QPushButton(QStringLiteral("Go")), "button");
    auto* hidden = add(new QLineEdit, "hidden");
    auto* disabled = add(new QLineEdit, "disabled");
    auto* tabs = new QTabWidget;
    layout->addWidget(tabs);
    auto* otherPage = new QPlainTextEdit;
    otherPage->setObjectName(QStringLiteral("otherPage"));
    auto* firstPage = new QWidget;
    new QVBoxLayout(firstPage);
    tabs->addTab(firstPage, QStringLiteral("One"));
    tabs->addTab(otherPage, QStringLiteral("Two"));
    auto* locked = new QComboBox(firstPage);
    locked->setObjectName(QStringLiteral("locked"));
    locked->setEditable(true);
    firstPage->layout()->addWidget(locked);
    auto* readOnly = add(new QLineEdit, "readOnly");
    auto* open = add(new QPlainTextEdit, "open");
    for (QWidget* w : std::initializer_list<QWidget*>{locked, readOnly})
        setObjectTag(w, QStringLiteral("E"));
    QWidget::setTabOrder(button, hidden);
    QWidget::setTabOrder(hidden, disabled);
    QWidget::setTabOrder(disabled, tabs->tabBar());
    QWidget::setTabOrder(tabs->tabBar(), otherPage);
    QWidget::setTabOrder(otherPage, locked);
    QWidget::setTabOrder(locked, readOnly);
    QWidget::setTabOrder(readOnly, open);
    hidden->hide();
    disabled->setEnabled(false);
    SysUI().LockControls(&window, true, QStringLiteral("E"));

    // Before the window shows, as when a window opens, and after.
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "not shown yet");
        if (shown) {
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        }
        EXPECT_EQ(firstField(&window, false), locked);
        EXPECT_EQ(firstField(&window, true), open);
        tabs->setCurrentIndex(1);
        EXPECT_EQ(firstField(&window, false), otherPage);
        tabs->setCurrentIndex(0);
    }
    SysUI().LockControls(&window, false, QStringLiteral("E"));
    EXPECT_EQ(firstField(&window, true), locked);
    EXPECT_EQ(firstField(button, false), nullptr) << "a widget without fields";
}

// A window not shown yet: its first field takes the focus when the window
// becomes active, with the focus frame shown as after a Tab.
TEST(FirstField, TakesTheFocusOnceTheWindowShowsWithItsFocusFrameShown)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* button = new QPushButton(QStringLiteral("Go"));
    auto* cbo = new QComboBox;
    cbo->addItems({QStringLiteral("Ohio"), QStringLiteral("Utah")});
    layout->addWidget(button);
    layout->addWidget(cbo);
    ASSERT_TRUE(focusFirstField(&window, true));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(QApplication::focusWidget(), cbo);
    EXPECT_TRUE(window.testAttribute(Qt::WA_KeyboardFocusChange));
    const QImage focused = cbo->grab().toImage();
    button->setFocus();
    EXPECT_NE(focused, cbo->grab().toImage()) << "the focus does not show";
}

} // namespace
