#include "ProgramWindowsFixture.h"

#include "app/frmUser.h"

#include <QImage>

namespace {

QImage look(QWidget* w) { return w->grab().toImage(); }

// Presses Tab in the window up to `presses` times until `target` has the
// focus; false when it never gets it.
bool tabTo(QWidget* window, QWidget* target, Qt::Key key = Qt::Key_Tab, int presses = 80)
{
    window->activateWindow();
    // On a busy machine a modal dialog's platform window is active some
    // time before the application makes the dialog its active window, and
    // only then does the focused button draw its focus.
    QWidget* const shown = window->window();
    if (!QTest::qWaitForWindowActive(shown) || !QTest::qWaitFor([shown] { return shown->isActiveWindow(); }))
        return false;
    // The keys go to the window's own focus: on a busy machine the
    // application's focus may still lie in the window that was active before.
    QWidget* top = window->window();
    for (int i = 0; i < presses && top->focusWidget() != target; ++i)
        QTest::keyClick(top->focusWidget() ? top->focusWidget() : top, key);
    return top->focusWidget() == target;
}

// The edit button ("Edit Data" / "Cancel Edit") of the record window
// `form` reads as a button: it is drawn as an ordinary button of the window
// with its caption, Tab and Shift+Tab reach it, and then it shows the
// focus as such a button does.
void expectEditButton(RecordForm* form, QWidget* window)
{
    QPushButton* edit = form->lblEdit;
    ASSERT_TRUE(edit->isVisible());
    EXPECT_EQ(edit->text(), QStringLiteral("Edi&t Data"));
    auto* ordinary = new QPushButton(edit->text(), edit->parentWidget());
    ordinary->setGeometry(edit->geometry());
    ordinary->show();
    EXPECT_TRUE(look(edit) == look(ordinary)) << "not drawn as an ordinary button";

    const QImage unfocused = look(edit);
    ASSERT_TRUE(tabTo(window, edit)) << "Tab never reaches it";
    const QImage focused = look(edit);
    EXPECT_TRUE(focused != unfocused) << "its focus does not show";
    ordinary->setFocus();
    EXPECT_TRUE(look(ordinary) == focused) << "its focus shows unlike an ordinary button's";
    delete ordinary;
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(tabTo(window, edit, Qt::Key_Backtab)) << "Shift+Tab never reaches it";
}

// The record windows and the customer's controls as a user finds them by
// keyboard and hears them from a screen reader.
class RecordControlsTest : public ProgramWindowsTest {};

TEST_F(RecordControlsTest, TheEditButtonIsDrawnAsAButtonAndTabReachesItWithItsFocusShown)
{
    const std::pair<const char*, std::function<void()>> records[] = {
        {"customer", [this] { m_main.ShowCustomer(m_cust, false); }},
        {"product/service", [this] { m_main.ShowPS(m_ps, m_cust, false); }},
        {"issue", [this] { m_main.ShowIssue(m_issue, -1, false, -1); }},
        {"issue template", [this] { m_main.ShowIssueTemplate(m_template, false); }},
        {"report definition", [this] { m_main.ShowReportDef(m_report, QStringLiteral("C"), false); }},
    };
    for (const auto& [name, open] : records) {
        SCOPED_TRACE(name);
        const QList<QWidget*> forms = m_main.openForms();
        open();
        settle();
        QWidget* window = opened(forms);
        auto* form = dynamic_cast<RecordForm*>(window);
        ASSERT_NE(form, nullptr);
        expectEditButton(form, window);
        m_main.closeChildren();
        settle();
    }
    SCOPED_TRACE("user");
    frmUser user(&m_main);
    user.Init(ShippedData::admin().rowid, false);
    bool shown = false;
    bmtest::whenModal<frmUser>([&shown](frmUser* window) {
        shown = true;
        expectEditButton(window, window);
    });
    user.exec();
    EXPECT_TRUE(shown);
}

// The customer's two Write Email buttons, read aloud, say which address
// each writes to, by the names the labels of the two fields show.
TEST_F(RecordControlsTest, EachWriteEmailButtonNamesTheAddressItWritesTo)
{
    // What a screen reader says for the two buttons, one after the other.
    const auto names = [this]() -> std::string {
        const QList<QWidget*> forms = m_main.openForms();
        m_main.ShowCustomer(m_cust, false);
        auto* customer = dynamic_cast<frmCustomer*>(opened(forms));
        EXPECT_NE(customer, nullptr);
        if (!customer)
            return "";
        EXPECT_EQ(customer->cmdSendEmail->text(), QStringLiteral("Write Email"));
        EXPECT_EQ(customer->cmdSendEmail2->text(), QStringLiteral("Write Email"));
        const QString spoken = accessibleName(customer->cmdSendEmail) + QStringLiteral(" / ")
            + accessibleName(customer->cmdSendEmail2);
        m_main.closeChildren();
        settle();
        return spoken.toStdString();
    };
    EXPECT_EQ(names(), "Write Email to Default Email / Write Email to Alternate Email");
    ASSERT_TRUE(DB().SetParamValue(QStringLiteral("bcccust.dbf_emailname2"), QStringLiteral("Billing Email")));
    EXPECT_EQ(names(), "Write Email to Default Email / Write Email to Billing Email");
}

} // namespace
