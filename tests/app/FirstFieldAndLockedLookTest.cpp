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

// The darkest grey of the middle of a button, where its icon stands.
int darkestOfIcon(QPushButton* button)
{
    const QImage image = look(button);
    const QRect middle(QPoint(0, 0), button->iconSize());
    int darkest = 255;
    for (int y = 0; y < middle.height(); ++y)
        for (int x = 0; x < middle.width(); ++x)
            darkest = std::min(darkest,
                               qGray(image.pixel(middle.translated(image.rect().center() - middle.center()).topLeft()
                                                 + QPoint(x, y))));
    return darkest;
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

// The calendar buttons beside the dates of a product/service and an issue:
// disabled in view mode and looking it, their icon faded; enabled in edit
// mode.
TEST_F(FirstFieldAndLockedLookTest, CalendarButtonsAreDisabledAndLookItInViewModeOnly)
{
    const struct {
        const char* name;
        std::function<void()> open;
        QStringList buttons;
    } records[] = {
        {"product/service",
         [this] { m_main.ShowPS(m_ps, m_cust, false); },
         {QStringLiteral("cmdCalendar0"), QStringLiteral("cmdCalendar1")}},
        {"issue",
         [this] { m_main.ShowIssue(m_issue, -1, false, -1); },
         {QStringLiteral("cmdCalendar0"), QStringLiteral("cmdCalendar1"), QStringLiteral("cmdCalendar2")}},
    };
    for (const auto& r : records) {
        SCOPED_TRACE(r.name);
        QWidget* window = open(r.open);
        auto* form = dynamic_cast<RecordForm*>(window);
        ASSERT_NE(form, nullptr);
        std::map<QString, int> viewed;
        for (const QString& name : r.buttons) {
            auto* button = window->findChild<QPushButton*>(name);
            ASSERT_NE(button, nullptr) << name.toStdString();
            EXPECT_FALSE(button->isEnabled()) << name.toStdString();
            viewed[name] = darkestOfIcon(button);
        }
        form->lblEdit->click();
        ASSERT_TRUE(form->EM->InEditMode());
        for (const QString& name : r.buttons) {
            auto* button = window->findChild<QPushButton*>(name);
            EXPECT_TRUE(button->isEnabled()) << name.toStdString();
            EXPECT_GT(viewed[name], darkestOfIcon(button) + 100) << name.toStdString() << " looks alike in both modes";
        }
        m_prompts.button(MsgAnswer::Yes);
        m_main.closeChildren();
        settle();
    }
}

} // namespace
