/*
 * Drives the widget helpers behind SysUI() on real Qt widgets. The LockControls tests tag controls
 * "E", plus one control with another tag, then lock and unlock by tag. They check read-only and
 * enabled state, the base colour, and whether keys typed through QTest still change the controls.
 * A control that implements EditEnabledControl is told the mode instead of being disabled. Other
 * tests cover inserting text, the Ctrl+E check, the scripted numeric-prompt retry loop, and
 * searching and selecting in a fixture grid of three rows and two columns.
 */
#include "ScriptedPrompts.h"
#include "common/ui/EditEnabledControl.h"
#include "common/ui/ObjectTag.h"
#include "common/ui/clsSystemUI.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// The Base colour a locked line edit or combo box is expected to take; after unlocking, the line
// edit is checked against white.
const QColor kLightYellow(255, 255, 192);

// Creates a W owned by parent, adds it to the parent's layout and tags it so LockControls can
// match it. The parent must already have a layout.
template <typename W>
W* tagged(QWidget* parent, const QString& tag)
{
    auto* w = new W(parent);
    parent->layout()->addWidget(w);
    setObjectTag(w, tag);
    return w;
}

TEST(LockControls, LocksTheTaggedControlsForViewingAndBack)
{
    QWidget window;
    new QVBoxLayout(&window);
    auto* txt = tagged<QLineEdit>(&window, QStringLiteral("E"));
    auto* memo = tagged<QTextEdit>(&window, QStringLiteral("E"));
    auto* cbo = tagged<QComboBox>(&window, QStringLiteral("E"));
    auto* lst = tagged<QListWidget>(&window, QStringLiteral("E"));
    auto* chk = tagged<QCheckBox>(&window, QStringLiteral("E"));
    // Tagged "X", so locking by tag "E" must leave it editable.
    auto* other = tagged<QLineEdit>(&window, QStringLiteral("X"));
    cbo->addItems({QStringLiteral("one"), QStringLiteral("two")});
    window.show();

    SysUI().LockControls(&window, true, QStringLiteral("E"));
    EXPECT_TRUE(txt->isReadOnly());
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(txt->palette().color(QPalette::Base), kLightYellow);
    EXPECT_EQ(cbo->palette().color(QPalette::Base), kLightYellow);
    EXPECT_FALSE(lst->isEnabled());
    EXPECT_FALSE(chk->isEnabled());
    EXPECT_FALSE(other->isReadOnly());
    // Keys typed into the locked line edit are dropped, and Down on the locked combo box stays on
    // item 0.
    QTest::keyClicks(txt, QStringLiteral("typed"));
    EXPECT_EQ(txt->text(), QString());
    QTest::keyClick(cbo, Qt::Key_Down);
    EXPECT_EQ(cbo->currentIndex(), 0);

    SysUI().LockControls(&window, false, QStringLiteral("E"));
    EXPECT_FALSE(txt->isReadOnly());
    EXPECT_EQ(txt->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_TRUE(lst->isEnabled());
    EXPECT_TRUE(chk->isEnabled());
    QTest::keyClicks(txt, QStringLiteral("typed"));
    EXPECT_EQ(txt->text(), QStringLiteral("typed"));
    // After unlocking, the same Down key moves the combo box to its second item.
    QTest::keyClick(cbo, Qt::Key_Down);
    EXPECT_EQ(cbo->currentIndex(), 1);
}

// A locked combo box refuses the keys that would change it, but Esc and
// Return still reach its window (a dialog closes, its default button is
// pressed), as they do from a locked text box.
TEST(LockControls, ALockedComboBoxLeavesEscAndReturnToItsWindow)
{
    for (const int key : {Qt::Key_Escape, Qt::Key_Return}) {
        SCOPED_TRACE(key == Qt::Key_Escape ? "Esc" : "Return");
        QDialog dialog;
        new QVBoxLayout(&dialog);
        auto* cbo = tagged<QComboBox>(&dialog, QStringLiteral("E"));
        cbo->addItems({QStringLiteral("one"), QStringLiteral("two")});
        auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
        dialog.layout()->addWidget(ok);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        SysUI().LockControls(&dialog, true, QStringLiteral("E"));
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        cbo->setFocus();
        QTest::keyClick(cbo, Qt::Key_Down);
        EXPECT_EQ(cbo->currentIndex(), 0);
        EXPECT_TRUE(dialog.isVisible());
        QTest::keyClick(cbo, Qt::Key(key));
        EXPECT_FALSE(dialog.isVisible());
        // Esc rejects the dialog; Return presses the default OK button, whose clicked signal
        // accepts it.
        EXPECT_EQ(dialog.result(), key == Qt::Key_Escape ? QDialog::Rejected : QDialog::Accepted);
    }
}

// A control that keeps itself viewable in view mode: it is told the mode
// and stays enabled.
class AttachmentsLike final : public QWidget, public EditEnabledControl {
public:
    using QWidget::QWidget;
    // Records each mode it is given, so the test can check the order of the calls.
    void SetEditEnabled(bool enabled) override { modes.append(enabled); }
    QList<bool> modes;
};

TEST(LockControls, AControlThatHandlesTheModeItselfIsToldInsteadOfDisabled)
{
    QWidget window;
    auto* own = new AttachmentsLike(&window);
    setObjectTag(own, QStringLiteral("E"));
    // Untagged, so LockControls must not call it.
    auto* untagged = new AttachmentsLike(&window);
    SysUI().LockControls(&window, true, QStringLiteral("E"));
    SysUI().LockControls(&window, false, QStringLiteral("E"));
    // Locking then unlocking gives false then true, and the control is never disabled.
    EXPECT_EQ(own->modes, (QList<bool>{false, true}));
    EXPECT_TRUE(own->isEnabled());
    EXPECT_TRUE(untagged->modes.isEmpty());
}

TEST(TextHelpers, InsertReplacesTheSelectionOrGoesInAtTheCaret)
{
    QLineEdit txt(QStringLiteral("Called customer"));
    // Selects "customer", 8 characters from position 7, so the insert replaces it. With the caret
    // at 0 and no selection, the text goes in front.
    txt.setSelection(7, 8);
    SysUI().TxtCtlInsertStr(&txt, QStringLiteral("vendor"));
    EXPECT_EQ(txt.text(), QStringLiteral("Called vendor"));
    txt.setCursorPosition(0);
    SysUI().TxtCtlInsertStr(&txt, QStringLiteral("1/2/2026 "));
    EXPECT_EQ(txt.text(), QStringLiteral("1/2/2026 Called vendor"));

    QTextEdit memo;
    memo.setPlainText(QStringLiteral("ab"));
    // The caret is placed between "a" and "b", so the X lands there.
    QTextCursor c = memo.textCursor();
    c.setPosition(1);
    memo.setTextCursor(c);
    SysUI().TxtCtlInsertStr(&memo, QStringLiteral("X"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("aXb"));
}

TEST(TextHelpers, CtrlEIsTheEKeyWithControlHeld)
{
    // Shift held as well still matches, as long as Control is held.
    EXPECT_TRUE(SysUI().KeyPressedCtrlE(Qt::Key_E, Qt::ControlModifier));
    EXPECT_TRUE(SysUI().KeyPressedCtrlE(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_FALSE(SysUI().KeyPressedCtrlE(Qt::Key_E, Qt::ShiftModifier));
    EXPECT_FALSE(SysUI().KeyPressedCtrlE(Qt::Key_R, Qt::ControlModifier));
}

// A numeric prompt takes only whole numbers its callers can convert:
// fractions, exponents, "&H" forms and numbers beyond a Long are asked again.
TEST(TextHelpers, PromptInputStringAsksAgainUntilTheAnswerIsAWholeNumber)
{
    // Replies are scripted before the calls. Each refused answer is followed by an accept for its
    // warning. Then " 42 ", "-3" and a cancel serve the three numeric calls in turn.
    ScriptedPrompts prompts;
    const QStringList refused{QStringLiteral(" abc "), QStringLiteral("1.5"),        QStringLiteral("&H10"),
                              QStringLiteral("1E3"),   QStringLiteral("2147483648"), QStringLiteral("4 2")};
    for (const QString& answer : refused)
        prompts.text(answer).accept();
    prompts.text(QStringLiteral(" 42 ")).text(QStringLiteral("-3")).cancel();
    // The accepted answer comes back trimmed of blanks.
    EXPECT_EQ(SysUI().PromptInputString(QStringLiteral("T"), QStringLiteral("Days?"), QStringLiteral("7"), true),
              QStringLiteral("42"));
    // Each refused answer shows the prompt and then a warning, and the accepted answer one more
    // prompt. So there are 13 entries, with the warnings at the odd positions.
    ASSERT_EQ(prompts.shown().size(), 2 * refused.size() + 1);
    EXPECT_EQ(prompts.shown().at(0).defaultText, QStringLiteral("7"));
    for (qsizetype i = 0; i < refused.size(); ++i)
        EXPECT_EQ(prompts.shown().at(2 * i + 1).text, QStringLiteral("Please enter a numeric value!")) << i;
    EXPECT_EQ(SysUI().PromptInputString(QStringLiteral("T"), QStringLiteral("Days?"), QString(), true),
              QStringLiteral("-3"));
    // A cancelled prompt returns an empty string.
    EXPECT_EQ(SysUI().PromptInputString(QStringLiteral("T"), QStringLiteral("Days?"), QString(), true), QString());
    // Without numbers only, any answer goes back.
    prompts.text(QStringLiteral(" 1.5 "));
    // With numbers only off, the answer is trimmed but not checked.
    EXPECT_EQ(SysUI().PromptInputString(QStringLiteral("T"), QStringLiteral("Days?"), QString(), false),
              QStringLiteral("1.5"));
}

class GridFindTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // "smith" appears twice: as "Smith" at row 0, column 0, and padded with blanks in lower
        // case at row 1, column 1.
        const char* cells[3][2] = {{"Smith", "Boston"}, {"Jones", "  smith  "}, {"Brown", "Austin"}};
        m_grid.setRowCount(3);
        m_grid.setColumnCount(2);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 2; ++c)
                m_grid.setItem(r, c, new QTableWidgetItem(QString::fromLatin1(cells[r][c])));
    }
    QTableWidget m_grid;
};

TEST_F(GridFindTest, SearchesFromTheCurrentRowAndStopsAtTheEnds)
{
    m_grid.setCurrentCell(0, 0);
    // Row 0's own "Smith" is not matched again. The first match below it is the padded cell at row
    // 1, column 1.
    EXPECT_TRUE(SysUI().GridFind(&m_grid, QStringLiteral("smith"), true, false, false));
    EXPECT_EQ(m_grid.currentRow(), 1);
    EXPECT_EQ(m_grid.currentColumn(), 1);
    // Nothing further down matches, so the search reports false and the grid stays on row 1; it
    // does not wrap.
    EXPECT_FALSE(SysUI().GridFind(&m_grid, QStringLiteral("smith"), true, false, false));
    EXPECT_EQ(m_grid.currentRow(), 1);
    // With the first flag cleared the search runs upward from row 1 and reaches "Smith" in row 0;
    // a further upward search has nowhere to go.
    EXPECT_TRUE(SysUI().GridFind(&m_grid, QStringLiteral("Smith"), false, true, true));
    EXPECT_EQ(m_grid.currentRow(), 0);
    EXPECT_FALSE(SysUI().GridFind(&m_grid, QStringLiteral("Smith"), false, true, true));

    m_grid.setCurrentCell(2, 0);
    // An empty search text finds nothing.
    EXPECT_FALSE(SysUI().GridFind(&m_grid, QString(), false, false, false));
    EXPECT_FALSE(SysUI().GridFind(&m_grid, QStringLiteral("SMITH"), false, true, true)); // case differs
    // From row 2 the search runs upward and matches "SMI" in row 1 regardless of case.
    EXPECT_TRUE(SysUI().GridFind(&m_grid, QStringLiteral("SMI"), false, false, true));
    EXPECT_EQ(m_grid.currentRow(), 1);
}

TEST_F(GridFindTest, SelectRowIgnoresRowsOutsideTheGrid)
{
    SysUI().GridSelectRow(&m_grid, 2);
    EXPECT_EQ(m_grid.currentRow(), 2);
    // Rows 3 and -1 lie outside the three rows, so the current cell stays at row 2, column 0,
    // where the first call left it.
    SysUI().GridSelectRow(&m_grid, 3);
    SysUI().GridSelectRow(&m_grid, -1);
    EXPECT_EQ(m_grid.currentRow(), 2);
    EXPECT_EQ(m_grid.currentColumn(), 0);
}

} // namespace
