#include "ProgramWindowsFixture.h"

#include <QImage>

#include <map>

namespace {

const QColor kLightYellow(0xFF, 0xFF, 0xC0);

QImage look(QWidget* w) { return w->grab().toImage(); }

// The colour that most of the control's inside is painted in (its frame
// left out): what the user sees as its face.
QColor faceColour(QWidget* w)
{
    const QImage image = look(w);
    std::map<QRgb, int> counts;
    for (int y = 3; y < image.height() - 3; ++y)
        for (int x = 3; x < image.width() - 3; ++x)
            ++counts[image.pixel(x, y)];
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == counts.end() ? QColor() : QColor(most->first);
}

// The record windows as a user sees them: how their locked controls look.
class FirstFieldAndLockedLookTest : public ProgramWindowsTest {
protected:
    void activateMain()
    {
        m_main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_main));
    }

    // Opens a window from the main window and returns it.
    QWidget* open(const std::function<void()>& command)
    {
        activateMain();
        const QList<QWidget*> forms = m_main.openForms();
        command();
        settle();
        return opened(forms);
    }
};

// In view mode the pick lists of the record windows look locked as their
// text boxes do, light yellow, and in edit mode as any list of the window
// that never was locked.
TEST_F(FirstFieldAndLockedLookTest, LockedCombosPaintLightYellowInViewModeAndAsUsualInEditMode)
{
    const struct {
        const char* name;
        std::function<void()> open;
        QStringList combos;
    } records[] = {
        {"customer",
         [this] { m_main.ShowCustomer(m_cust, false); },
         {QStringLiteral("cboStates"), QStringLiteral("cboCountry"), QStringLiteral("cboCategory"),
          QStringLiteral("cboSalutation"), QStringLiteral("txtCust1")}},
        {"product/service",
         [this] { m_main.ShowPS(m_ps, m_cust, false); },
         {QStringLiteral("cboPS"), QStringLiteral("cboContractType"), QStringLiteral("cboContractDuration"),
          QStringLiteral("txtCust1")}},
        {"issue",
         [this] { m_main.ShowIssue(m_issue, -1, false, -1); },
         {QStringLiteral("cboPS"), QStringLiteral("cboAssignedTo"), QStringLiteral("cboPriority"),
          QStringLiteral("cboStatus"), QStringLiteral("cboIssueCategory"), QStringLiteral("txtCust2")}},
        {"issue template",
         [this] { m_main.ShowIssueTemplate(m_template, false); },
         {QStringLiteral("cboPS"), QStringLiteral("cboAssignedTo"), QStringLiteral("cboPriority")}},
    };
    for (const auto& r : records) {
        SCOPED_TRACE(r.name);
        QWidget* window = open(r.open);
        auto* form = dynamic_cast<RecordForm*>(window);
        ASSERT_NE(form, nullptr);
        std::map<QString, QComboBox*> combos;
        for (const QString& name : r.combos) {
            combos[name] = window->findChild<QComboBox*>(name);
            ASSERT_NE(combos[name], nullptr) << name.toStdString();
        }
        for (const auto& [name, cbo] : combos)
            EXPECT_EQ(faceColour(cbo), kLightYellow) << name.toStdString() << " in view mode";

        form->lblEdit->click();
        ASSERT_TRUE(form->EM->InEditMode());
        for (const auto& [name, cbo] : combos) {
            // A list of the same kind beside it that was never locked.
            QComboBox plain(cbo->parentWidget());
            plain.setEditable(cbo->isEditable());
            plain.addItem(cbo->currentText());
            plain.setGeometry(cbo->geometry());
            plain.show();
            EXPECT_EQ(faceColour(cbo), faceColour(&plain)) << name.toStdString() << " in edit mode";
            EXPECT_NE(faceColour(cbo), kLightYellow) << name.toStdString() << " in edit mode";
        }
        m_prompts.button(MsgAnswer::Yes);
        m_main.closeChildren();
        settle();
    }
}

} // namespace
