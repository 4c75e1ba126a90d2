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
    if (!QTest::qWaitForWindowActive(window->window()))
        return false;
    for (int i = 0; i < presses && QApplication::focusWidget() != target; ++i)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, key);
    return QApplication::focusWidget() == target;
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

// The record windows' controls as a user finds them by keyboard.
class RecordControlsTest : public ProgramWindowsTest {
};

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

} // namespace
