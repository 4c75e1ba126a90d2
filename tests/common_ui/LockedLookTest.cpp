#include "common/ui/LockedLook.h"
#include "common/ui/ObjectTag.h"
#include "common/ui/clsSystemUI.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <map>

namespace {

const QColor kLightYellow(0xFF, 0xFF, 0xC0);

// The colour most of the widget's inside is painted in (its frame left
// out): what the user sees as its face.
QColor faceColour(QWidget* w)
{
    const QImage image = w->grab().toImage();
    std::map<QRgb, int> counts;
    for (int y = 3; y < image.height() - 3; ++y)
        for (int x = 3; x < image.width() - 3; ++x)
            ++counts[image.pixel(x, y)];
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == counts.end() ? QColor() : QColor(most->first);
}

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
            const QColor usual = faceColour(never);

            SysUI().LockControls(&window, true, QStringLiteral("E"));
            EXPECT_EQ(faceColour(cbo), kLightYellow);
            EXPECT_TRUE(lockedForViewing(cbo));
            if (!editable) {
                // As a button it showed its focus; as a text box, locked, too.
                cbo->setFocus();
                const QImage focused = cbo->grab().toImage();
                other->setFocus();
                EXPECT_NE(focused, cbo->grab().toImage()) << "the focus does not show";
            }

            SysUI().LockControls(&window, false, QStringLiteral("E"));
            EXPECT_EQ(faceColour(cbo), usual);
            EXPECT_FALSE(lockedForViewing(cbo));
            SysUI().LockControls(&window, true, QStringLiteral("E"));
            EXPECT_EQ(faceColour(cbo), kLightYellow) << "locked again";
        }
    }
}

} // namespace
