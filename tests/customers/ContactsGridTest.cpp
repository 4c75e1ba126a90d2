#include "CustomerFixture.h"
#include "WhenModal.h"

#include "common/ui/WidgetPrompts.h"
#include "common/ui/clsSystemUI.h"
#include "data/clsDB.h"
#include "forms/EditModeCtl.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <functional>

namespace {

using bmtest::whenModal;

class ContactsGridTest : public CustomerFixture {
protected:
    // A stored customer's window in edit mode on its contacts tab, the main
    // window active so that the keyboard reaches it.
    frmCustomer* openForEditing()
    {
        m_id = addCustomer({{QStringLiteral("company"), QStringLiteral("Acme")}});
        frmCustomer* w = open(m_id);
        m_main.SetUI();
        m_main.show();
        m_main.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_main));
        w->TabCtl->setCurrentIndex(1);
        w->DoEditModeBtn();
        EXPECT_TRUE(w->EM->InEditMode());
        return w;
    }

    // The cell's editor, opened as a user opens it; null when none opens.
    QLineEdit* editCell(QTableWidget* grid, int row, int column)
    {
        // A box that closed leaves no window active here.
        m_main.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_main));
        grid->setFocus();
        grid->setCurrentCell(row, column);
        grid->edit(grid->currentIndex());
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return editor && grid->isAncestorOf(editor) ? editor : nullptr;
    }

    // Gives `view` the focus on the cell at `index` with no editor open.
    void focusCell(QAbstractItemView* view, const QModelIndex& index)
    {
        m_main.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_main));
        view->setFocus();
        view->setCurrentIndex(index);
        if (QApplication::focusWidget() != view)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(QApplication::focusWidget(), view);
    }

    // Closes the New Customer window when one is open; whether there was.
    bool closeNewCustomer()
    {
        QWidget* window = nullptr;
        if (!SysUI().GetFormWithTag(QStringLiteral("C-1"), window))
            return false;
        m_prompts.button(MsgAnswer::Yes);
        m_main.closeForm(window);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return true;
    }

    static QString cellText(const QTableWidget* grid, int row, int column)
    {
        const QTableWidgetItem* item = grid->item(row, column);
        return item ? item->text() : QString();
    }

    qint32 m_id = -1;
};

// The program's own message boxes in place of the scripted answers, for as
// long as it lives.
struct RealBoxes {
    WidgetPrompts widgets;
    PromptService* previous = setPrompts(&widgets);
    ~RealBoxes() { setPrompts(previous); }
};

// Waits for `done`, letting events run, for up to five seconds.
bool waitFor(const std::function<bool()>& done)
{
    for (int waited = 0; waited < 5000 && !done(); waited += 10)
        QTest::qWait(10);
    return done();
}

QString notStored(const QString& character)
{
    return QStringLiteral("The character '") + character
        + QStringLiteral("' can't be stored! The database can only hold the letters, digits and signs of Western "
                         "European languages.");
}

const QString kEmoji = QString::fromUtf8("\xF0\x9F\x98\x80");

void typeKey(QWidget* widget, const QString& text)
{
    QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &key);
}

void pasteText(QWidget* widget, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
}

// The refusal is shown in a real message box, closed with OK as a user
// closes it: the box must not run inside the editor's own key handling,
// since the grid ends that editor while the box is up. A separator is
// refused with its own message, a character the tables cannot hold with the
// message every other box gives.
TEST_F(ContactsGridTest, ARefusedKeyOrPasteIsToldInARealBoxAndTheCellKeepsItsText)
{
    frmCustomer* w = openForEditing();
    QTableWidget* grid = w->grdContacts;
    RealBoxes boxes;

    const QString separator = QStringLiteral("A contact entry cannot hold the character \u00FE or a line break.");
    const struct {
        const char* what;
        std::function<void(QLineEdit*)> refused;
        QString told;
    } cases[] = {
        {"typing the thorn", [](QLineEdit* editor) { typeKey(editor, QString(QChar(0x00FE))); }, separator},
        {"pasting two lines", [](QLineEdit* editor) { pasteText(editor, QStringLiteral("Ann\nBob")); }, separator},
        {"typing an emoji", [](QLineEdit* editor) { typeKey(editor, kEmoji); }, notStored(kEmoji)},
        {"pasting a Polish name", [](QLineEdit* editor) { pasteText(editor, QStringLiteral(" \u0141ukasz")); },
         notStored(QStringLiteral("\u0141"))},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QPointer<QLineEdit> editor = editCell(grid, row, 0);
        ASSERT_TRUE(editor);
        QTest::keyClicks(editor, QStringLiteral("Jo"));
        QString told;
        whenModal<QMessageBox>([&told](QMessageBox* box) {
            told = box->text();
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        c.refused(editor);
        ASSERT_TRUE(waitFor([&told] { return !told.isEmpty(); }));
        EXPECT_EQ(told, c.told);
        // The editor, if the box left it open, ends as the user leaves it.
        if (editor) {
            EXPECT_EQ(editor->text(), QStringLiteral("Jo"));
            grid->setFocus();
        }
        EXPECT_EQ(cellText(grid, row, 0), QStringLiteral("Jo"));
        ++row;
    }

    // Cancel, and Yes in the discard question: the window goes and its
    // mark with it.
    QPointer<frmCustomer> window = w;
    whenModal<QMessageBox>([](QMessageBox* box) { QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton); });
    QTest::mouseClick(w->CancelButton, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    EXPECT_EQ(mark(m_id), QStringLiteral("0|"));
}

// What a cell shows is what the customer's memo holds after a save: a
// refused paste leaves no "?" behind, and a paste with nothing on the
// clipboard (its owner gone) changes nothing.
TEST_F(ContactsGridTest, ACellStoresWhatItShowsAfterARefusedOrAnEmptyPaste)
{
    frmCustomer* w = openForEditing();
    QTableWidget* grid = w->grdContacts;
    QLineEdit* editor = editCell(grid, 0, 0);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("Ann"));
    pasteText(editor, QStringLiteral(" ") + kEmoji);
    QGuiApplication::clipboard()->setMimeData(new QMimeData);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Insert, Qt::ShiftModifier);
    QTest::keyClicks(editor, QStringLiteral(" Lee"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(cellText(grid, 0, 0), QStringLiteral("Ann Lee"));
    EXPECT_EQ(boxTexts(), QStringList{notStored(kEmoji)});

    w->cmdApply->click();
    ASSERT_FALSE(w->EM->InEditMode());
    RecColl coll(DB().CustomerTable(), m_id, QStringLiteral("_customer"));
    ASSERT_TRUE(DB().ReadRecord(coll, true));
    EXPECT_EQ(coll.text(QStringLiteral("contacts")).section(QLatin1Char('\r'), 0, 0),
              QStringLiteral("Ann Lee") + QString(4, QChar(0x00FE)));
    w->LoadData();
    EXPECT_EQ(cellText(grid, 0, 0), QStringLiteral("Ann Lee"));
}

// F2 is New Customer in the main window, but in an item view whose current
// cell opens on F2 it edits that cell, as Qt's views do, and the typing
// after it goes into the cell.
TEST_F(ContactsGridTest, F2EditsTheCurrentCellWhereTheViewEditsItElseItIsNewCustomer)
{
    frmCustomer* w = openForEditing();
    auto* plain = new QTreeWidget;
    plain->setColumnCount(1);
    auto* editable = new QTreeWidgetItem(plain, {QStringLiteral("one")});
    editable->setFlags(editable->flags() | Qt::ItemIsEditable);
    new QTreeWidgetItem(plain, {QStringLiteral("two")});
    m_main.addMdiChild(plain);
    QTableWidget* grid = w->grdContacts;

    const struct {
        const char* what;
        QAbstractItemView* view;
        std::function<QModelIndex()> cell;
        bool viewMode;
        QString edited; // empty: New Customer opens instead
    } cases[] = {
        {"contacts grid in edit mode", grid, [grid] { return grid->model()->index(1, 0); }, false,
         QStringLiteral("Ann")},
        {"editable row of a list", plain, [plain] { return plain->model()->index(0, 0); }, false,
         QStringLiteral("Ann")},
        {"fixed row of a list", plain, [plain] { return plain->model()->index(1, 0); }, false, QString()},
        {"contacts grid in view mode", grid, [grid] { return grid->model()->index(1, 0); }, true, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.viewMode && w->EM->InEditMode()) {
            m_prompts.button(MsgAnswer::Yes);
            w->DoEditModeBtn();
            ASSERT_FALSE(w->EM->InEditMode());
        }
        m_main.activateForm(c.view == grid ? static_cast<QWidget*>(w) : plain);
        const QModelIndex cell = c.cell();
        focusCell(c.view, cell);
        QTest::keyClick(c.view, Qt::Key_F2);
        if (c.edited.isEmpty()) {
            EXPECT_TRUE(closeNewCustomer());
            continue;
        }
        // A second F2 in the cell's editor leaves it open too.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        EXPECT_FALSE(closeNewCustomer());
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(editor && c.view->isAncestorOf(editor));
        editor->selectAll();
        QTest::keyClicks(editor, c.edited);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the view commits after the key
        EXPECT_EQ(cell.data().toString(), c.edited);
    }
}

// A word typed the moment a cell is clicked goes into that cell, also when
// the cell was already the grid's current one and the word starts with a
// letter that begins the same column of row 1: the grid never searches the
// column for it, so row 1 keeps its text.
TEST_F(ContactsGridTest, KeysTypedRightAfterAClickGoIntoTheClickedCell)
{
    frmCustomer* w = openForEditing();
    QTableWidget* grid = w->grdContacts;
    grid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Bill")));
    grid->setItem(0, 1, new QTableWidgetItem(QStringLiteral("Buyer")));

    const struct {
        const char* what;
        int typedRow, typedColumn; // typed into, then Tab
        int clickedRow, clickedColumn;
        QString word;
    } cases[] = {
        {"the current cell, Title of row 3", 2, 0, 2, 1, QStringLiteral("Boss")},
        {"the current cell, Name of row 3 after Tab from row 2's end", 1, 4, 2, 0, QStringLiteral("Bob")},
        {"another cell, Name of row 2", 2, 2, 1, 0, QStringLiteral("Bo")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QLineEdit* editor = editCell(grid, c.typedRow, c.typedColumn);
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, QStringLiteral("Ann"));
        QTest::keyClick(editor, Qt::Key_Tab);
        QTest::mouseClick(w->txtNote->viewport(), Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), w->txtNote);
        QTest::keyClicks(w->txtNote, QStringLiteral("Met"));
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        const QModelIndex clicked = grid->model()->index(c.clickedRow, c.clickedColumn);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(clicked).center());
        for (const QChar ch : c.word)
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
        grid->setFocus(); // the user leaves the cell
        QCoreApplication::processEvents();
        EXPECT_EQ(cellText(grid, c.clickedRow, c.clickedColumn), c.word);
        EXPECT_EQ(cellText(grid, c.typedRow, c.typedColumn), QStringLiteral("Ann"));
        EXPECT_EQ(cellText(grid, 0, 0), QStringLiteral("Bill"));
        EXPECT_EQ(cellText(grid, 0, 1), QStringLiteral("Buyer"));
    }
}

// A cell still being edited is saved with the record however the save is
// started, also by an assistive tool's press of the button, which moves no
// focus and so closes no editor by itself.
TEST_F(ContactsGridTest, ACellStillBeingEditedIsSavedByEveryWayOfSaving)
{
    const auto press = [](QAbstractButton* button) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
        ASSERT_TRUE(face && face->actionInterface());
        face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    };
    const struct {
        const char* what;
        std::function<void(frmCustomer*)> save;
    } cases[] = {
        {"Apply clicked", [](frmCustomer* w) { QTest::mouseClick(w->cmdApply, Qt::LeftButton); }},
        {"Apply by its key",
         [](frmCustomer* w) {
             w->cmdApply->setFocus();
             QTest::keyClick(w->cmdApply, Qt::Key_Space);
         }},
        {"Apply pressed by an assistive tool", [press](frmCustomer* w) { press(w->cmdApply); }},
        {"OK pressed by an assistive tool", [press](frmCustomer* w) { press(w->OKButton); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QPointer<frmCustomer> w = openForEditing();
        QLineEdit* editor = editCell(w->grdContacts, 2, 1);
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, QStringLiteral("Boss"));
        c.save(w);
        ASSERT_TRUE(waitFor([&w] { return !w || !w->EM->InEditMode(); }));
        RecColl coll(DB().CustomerTable(), m_id, QStringLiteral("_customer"));
        ASSERT_TRUE(DB().ReadRecord(coll, true));
        EXPECT_EQ(coll.text(QStringLiteral("contacts")).section(QLatin1Char('\r'), 2, 2),
                  QString(QChar(0x00FE)) + QStringLiteral("Boss") + QString(3, QChar(0x00FE)));
        if (w) {
            EXPECT_EQ(cellText(w->grdContacts, 2, 1), QStringLiteral("Boss"));
        }
        m_main.closeChildren();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
