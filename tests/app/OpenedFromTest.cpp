#include "ProgramWindowsFixture.h"

namespace {

class OpenedFromTest : public ProgramWindowsTest {
protected:
    // Runs `open` and gives the one window it opened.
    QWidget* opening(const std::function<void()>& open)
    {
        const QList<QWidget*> forms = m_main.openForms();
        open();
        settle();
        return opened(forms);
    }

    QWidget* active() const
    {
        const QMdiSubWindow* sub = m_main.mdiArea()->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    }

    static const char* nameOf(const QWidget* window)
    {
        return window ? window->metaObject()->className() : "no window";
    }
};

// After OK in a report definition opened from All Reports, the list comes
// forward again, not a window opened before it.
TEST_F(OpenedFromTest, OkInAReportDefinitionBringsBackTheReportList)
{
    QWidget* customers = opening([this] { lookupCustomers(m_main); });
    QWidget* customer = opening([this] { m_main.ShowCustomer(m_cust, false); });
    auto* reports = dynamic_cast<frmReportList*>(opening([this] { m_main.Reports(); }));
    ASSERT_TRUE(customers && customer && reports);
    ASSERT_EQ(active(), reports);
    ASSERT_EQ(reports->lv->topLevelItemCount(), 1);
    reports->lv->setCurrentItem(reports->lv->topLevelItem(0));
    auto* definition = dynamic_cast<frmReportDef*>(opening([reports] { reports->cmdProperties->click(); }));
    ASSERT_NE(definition, nullptr);
    ASSERT_EQ(active(), definition);

    definition->lblEdit->click();
    ASSERT_TRUE(definition->EM->InEditMode());
    definition->txtRptTitle->setText(QStringLiteral("Zephyr report, renamed"));
    definition->OKButton->click();
    settle();
    EXPECT_FALSE(m_main.openForms().contains(definition));
    EXPECT_EQ(active(), reports) << nameOf(active());
    // No other window came up on the way: the ones behind keep their order.
    QList<QWidget*> stacked;
    for (const QMdiSubWindow* sub : m_main.mdiArea()->subWindowList(QMdiArea::StackingOrder))
        stacked.append(sub->widget());
    EXPECT_EQ(stacked, (QList<QWidget*>{customers, customer, reports}));
}

// The rule holds for every window of the area: the window it was opened
// from comes forward even when another was used in between; a window closed
// in the background moves nothing; and once its opener is gone, the area
// chooses as before.
TEST_F(OpenedFromTest, ClosingAWindowBringsForwardTheOneItWasOpenedFromWhenThatIsStillOpen)
{
    QWidget* customers = opening([this] { lookupCustomers(m_main); });
    QWidget* customer = opening([this] { m_main.ShowCustomer(m_cust, false); });
    QWidget* ps = opening([this] { m_main.ShowPS(m_ps, m_cust, false); });
    ASSERT_TRUE(customers && customer && ps);
    m_main.activateForm(customers);
    m_main.activateForm(ps);
    ASSERT_EQ(active(), ps);
    ASSERT_TRUE(m_main.closeForm(ps));
    settle();
    EXPECT_EQ(active(), customer) << nameOf(active());

    QWidget* issue = opening([this] { m_main.ShowIssue(m_issue, m_cust, false, -1); });
    ASSERT_NE(issue, nullptr);
    m_main.activateForm(customers);
    ASSERT_TRUE(m_main.closeForm(issue));
    settle();
    EXPECT_EQ(active(), customers) << nameOf(active());

    issue = opening([this] { m_main.ShowIssue(m_issue, m_cust, false, -1); });
    ASSERT_NE(issue, nullptr);
    ASSERT_TRUE(m_main.closeForm(customer));
    m_main.activateForm(issue);
    ASSERT_TRUE(m_main.closeForm(issue));
    settle();
    EXPECT_EQ(active(), customers) << nameOf(active());
}

} // namespace
