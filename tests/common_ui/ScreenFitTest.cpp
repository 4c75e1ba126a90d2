#include "common/ui/ScreenFit.h"
#include "common/ui/FirstSize.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(ScreenFitTest, AFrameIsMovedAndShrunkNoFurtherThanItTakesToLieInsideTheArea)
{
    const QRect area(0, 0, 1366, 768);
    struct Case {
        const char* name;
        QRect frame;
        QSize least;
        QRect place;
    } cases[] = {
        {"a frame inside stays as it is", {100, 50, 600, 400}, {200, 100}, {100, 50, 600, 400}},
        {"one touching every edge too", {0, 0, 1366, 768}, {200, 100}, {0, 0, 1366, 768}},
        {"one reaching below moves up", {100, 500, 600, 400}, {200, 100}, {100, 368, 600, 400}},
        {"one reaching past the right moves left", {900, 50, 600, 400}, {200, 100}, {766, 50, 600, 400}},
        {"one above or left of the area moves in", {-30, -20, 600, 400}, {200, 100}, {0, 0, 600, 400}},
        {"one taller than the area is made as tall", {100, 0, 600, 793}, {200, 100}, {100, 0, 600, 768}},
        {"and one wider as wide", {100, 100, 1500, 400}, {200, 100}, {0, 100, 1366, 400}},
        {"but never below what its content needs, from the top left edge",
         {100, 100, 600, 900},
         {300, 800},
         {100, 0, 600, 800}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScreenFit::fitted(c.frame, c.least, area), c.place);
        EXPECT_EQ(ScreenFit::fitted(c.frame.translated(200, 100), c.least, area.translated(200, 100)),
                  c.place.translated(200, 100));
    }
}

// Until the window manager has framed a window, its frame is allowed for.
QRect withFrame(const QWidget* window)
{
    return QRect(window->pos(), window->size().grownBy(ScreenFit::frameOf(window)));
}

class ScreenFitShowTest : public ::testing::Test {
protected:
    ScreenFitShowTest() { m_area = QGuiApplication::primaryScreen()->availableGeometry(); }

    ScreenFit m_fit;
    QRect m_area;
};

// A window shown as large as the screen, or partly off it, is fitted inside
// it with room for its frame; one that fits already is left alone, and so
// are windows that get no frame.
TEST_F(ScreenFitShowTest, AWindowIsShownWholeInsideTheScreenWithItsFrame)
{
    QWidget tall;
    tall.setGeometry(m_area.left() + 40, m_area.top(), 300, m_area.height());
    tall.show();
    EXPECT_TRUE(m_area.contains(withFrame(&tall)));
    EXPECT_EQ(tall.width(), 300);

    QDialog low;
    low.resize(300, 200);
    low.move(m_area.left() + 10, m_area.bottom() - 100);
    low.show();
    EXPECT_TRUE(m_area.contains(withFrame(&low)));
    EXPECT_EQ(low.size(), QSize(300, 200));

    QWidget inside;
    const QRect there(m_area.left() + 60, m_area.top() + 80, 200, 100);
    inside.setGeometry(there);
    inside.show();
    EXPECT_EQ(inside.geometry(), there);

    QWidget bare(nullptr, Qt::FramelessWindowHint);
    const QRect whole(m_area.topLeft(), m_area.size());
    bare.setGeometry(whole);
    bare.show();
    EXPECT_EQ(bare.geometry(), whole);
}

// A window's first size leaves room for its frame on the screen.
TEST_F(ScreenFitShowTest, AFirstSizeLeavesRoomForTheFrame)
{
    struct Huge : QWidget {
        QSize sizeHint() const override { return {5000, 5000}; }
    } huge;
    fitFirstSize(&huge);
    EXPECT_EQ(huge.size().grownBy(ScreenFit::frameOf(&huge)), m_area.size());
}

} // namespace
