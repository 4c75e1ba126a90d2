#include "reports/ui/ReportWindowWork.h"
#include "common/ui/FindTarget.h"
#include "common/ui/frmFind.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QWidget>

#include <memory>

namespace {

// A report window as far as the work and the find dialog go.
class StubReportWindow : public QWidget, public FindTarget {
public:
    StubReportWindow() { command = new QPushButton(QStringLiteral("Refresh"), this); }
    void Find(const QString&, bool, bool, bool&) override {}

    QPushButton* command;
    ReportWindowWork work{this};

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (!work.holdClose(event))
            QWidget::closeEvent(event);
    }
};

class ReportWindowWorkTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        frmFind::instance().hide();
        frmFind::instance().setOwner(nullptr);
    }
};

TEST_F(ReportWindowWorkTest, TheFindDialogHidesWithItsWindowAndIsLetGoOnceTheWindowIsGone)
{
    auto owner = std::make_unique<StubReportWindow>();
    auto other = std::make_unique<StubReportWindow>();
    owner->show();
    other->show();
    frmFind& find = frmFind::instance();
    owner->work.showFind();
    ASSERT_EQ(find.owner(), owner.get());
    ASSERT_TRUE(find.isVisible());

    // A window that did not call it up leaves it alone, closed or gone.
    other->close();
    other.reset();
    EXPECT_TRUE(find.isVisible());
    EXPECT_EQ(find.owner(), owner.get());

    // Its own window closed: hidden, still its window's until that goes.
    owner->close();
    EXPECT_FALSE(find.isVisible());
    EXPECT_EQ(find.owner(), owner.get());
    owner.reset();
    EXPECT_EQ(find.owner(), nullptr);
}

TEST_F(ReportWindowWorkTest, ACloseDuringTheWorkWaitsForItsEndAndTheCommandsWaitWithIt)
{
    StubReportWindow w;
    w.work.waitWith({w.command});
    w.show();

    // Work without a close: the window stays.
    w.work.begin();
    EXPECT_TRUE(w.work.busy());
    EXPECT_FALSE(w.command->isEnabled());
    EXPECT_FALSE(w.work.end());
    EXPECT_TRUE(w.command->isEnabled());
    EXPECT_TRUE(w.isVisible());

    w.work.begin();
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(*w.work.closeAsked());
    EXPECT_TRUE(w.work.end());
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(*w.work.closeAsked());
    EXPECT_TRUE(w.command->isEnabled());
}

} // namespace
