/*
 * Tests the record window base through a small customer window built here, with a company box, a
 * custom-field label and an Apply button, over a freshly opened database. Each test stores a
 * customer, opens the window in the main window's MDI area, and then drives the edit button,
 * Ctrl+E, menu commands or Apply. It checks the mode label, the read-only state of the controls
 * and the under-edit mark, which the bmtool dump reads back from the table. Prompt answers are set
 * ahead through m_prompts, and the shown prompts are read afterwards.
 */
#include "AppFixture.h"

#include "app/frmMain.h"
#include "common/ui/ObjectTag.h"
#include "data/RecColl.h"
#include "data/clsDB.h"
#include "forms/EditModeCtl.h"
#include "forms/RecordWindow.h"
#include "forms/StatisticCtl.h"
#include "xbase/c4.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A customer window of the tests' own: the company box (edited), a label
// of the custom field 1, and Apply.
class CustomerTestWindow : public RecordWindow<QWidget> {
public:
    // The type letter given to the base starts the window's tag, as the "C%1" tag checks show, and
    // a user without the customer permission is refused edit mode.
    CustomerTestWindow()
        : RecordWindow<QWidget>({QStringLiteral("C"), DB().CustomerTable(), QStringLiteral("bcccust.dbf"),
                                 QStringLiteral("_customer"), &clsDB::Perm_Customers, QStringLiteral("bcccust.dbf")})
    {
        lblCustom1 = new QLabel(QStringLiteral("Custom 1:"), this);
        // This tag lets InitControls replace the caption with the stored name of custom field 1
        // followed by a colon, as StoredCustomLabelShowsAfterInitControls checks.
        setObjectTag(lblCustom1, QStringLiteral("custom1"));
        txtCompany = new QLineEdit(this);
        setObjectTag(txtCompany, QStringLiteral("E"));
        lblCustom1->setBuddy(txtCompany);
        auto* apply = new QPushButton(QStringLiteral("Apply"), this);
        cmdApply = apply;
        // Only a successful save leaves edit mode, which clears the mark, and then reloads the row
        // and the last-edit stamp; a failed save changes nothing, so the typed text and the mark
        // stay.
        QObject::connect(apply, &QPushButton::clicked, this, [this] {
            if (SaveData()) {
                EM->ViewMode();
                LoadData();
                SetUI();
            }
        });
        auto* layout = new QVBoxLayout(this);
        // EM, lblEdit and LE already exist when this runs, so the layout can place them around the
        // window's own controls in this order.
        for (QWidget* w : std::initializer_list<QWidget*>{EM, lblEdit, lblCustom1, txtCompany, apply, LE})
            layout->addWidget(w);
        // Runs last, once every control exists and carries its tag, because it applies the stored
        // captions to the tagged controls.
        InitControls();
    }

    void LoadData() override
    {
        // A new record (RowID -1) or a row that cannot be read shows an empty company box rather
        // than stale text.
        QString company;
        if (RowID >= 1) {
            RecColl coll(table().path, RowID, table().rectype);
            if (DB().ReadRecord(coll, false))
                company = coll.text(QStringLiteral("company"));
        }
        txtCompany->setText(company);
        UpdateLastEditCtl();
    }
    bool ValidateData() override { return true; }
    bool SaveData() override
    {
        if (!ValidateData())
            return false;
        // A fresh customer collection holds only the company, so StoreRecord receives just that
        // one field.
        RecColl coll;
        DB().NewCustomerRecColl(coll);
        coll.set(QStringLiteral("company"), txtCompany->text());
        if (incompleteSave)
            coll.remove(QStringLiteral("company"));
        return StoreRecord(coll);
    }

    // The next saves hand over a collection that the database object
    // refuses before it touches the row.
    bool incompleteSave = false;
    QString FormContent() override { return QString(); }
    QString FormPrint() override { return QString(); }
    QString FormEmail() override { return QString(); }

    QLabel* lblCustom1 = nullptr;
    QLineEdit* txtCompany = nullptr;
};

// A text box that claims every key, shortcuts included.
class GreedyEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    // Every key press that reaches the box, so a test can tell Ctrl+X arrived and Ctrl+E did not.
    QList<int> keys;

protected:
    bool event(QEvent* e) override
    {
        // Accepting ShortcutOverride claims the key for the widget, which normally keeps window
        // shortcuts from firing.
        if (e->type() == QEvent::ShortcutOverride) {
            e->accept();
            return true;
        }
        return QLineEdit::event(e);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        // The key is swallowed without calling QLineEdit, so the box's text never changes.
        keys.append(e->key());
        e->accept();
    }
};

class RecordWindowTest : public AppFixture {
protected:
    RecordWindowTest()
    {
        // A fixed US English locale makes the long date and time texts of the last-edit stamp
        // compare exactly.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        openNewDatabase();
    }
    // Puts back the default that m_locale captured before the constructor body changed it.
    ~RecordWindowTest() override { QLocale::setDefault(m_locale); }

    // A stored customer of that company; its row identifier.
    qint32 addCustomer(const QString& company)
    {
        // Without a _rowid the save creates a new row, and SaveRecord writes the new id back into
        // the collection.
        RecColl coll;
        DB().NewCustomerRecColl(coll);
        coll.set(QStringLiteral("company"), company);
        EXPECT_TRUE(DB().SaveRecord(coll, false));
        return coll.value(QStringLiteral("_rowid")).toInt();
    }

    // A window on the row, shown in the main window.
    CustomerTestWindow* open(qint32 rowId, bool editMode = false)
    {
        auto* window = new CustomerTestWindow;
        // Init loads the row and sets the mode before the window is shown as an MDI child.
        window->Init(rowId, editMode);
        m_main.addMdiChild(window);
        return window;
    }

    // The under-edit fields of customer record 1 as bmtool shows them.
    QString dumpedMark()
    {
        // Keeps only the text after the first colon of the UNDEREDIT and EDTSTATION lines and
        // joins the values with '|'. With one customer, an empty flag and an empty station give
        // "|", and a cleared flag gives "0|".
        const bmtest::ToolRun run = bmtest::runBmtool({QStringLiteral("dump"), DB().CustomerTable()});
        EXPECT_EQ(run.exitCode, 0) << run.all().toStdString();
        QStringList lines;
        for (const QString& line : run.out.split(QLatin1Char('\n'))) {
            const QString t = line.trimmed();
            if (t.startsWith(QLatin1String("UNDEREDIT:"), Qt::CaseInsensitive)
                || t.startsWith(QLatin1String("EDTSTATION:"), Qt::CaseInsensitive))
                lines.append(t.section(QLatin1Char(':'), 1).trimmed());
        }
        return lines.join(QLatin1Char('|'));
    }

    QStringList questions() const
    {
        QStringList texts;
        // Only message boxes count; message windows such as the gone-record notice are left out.
        for (const ShownPrompt& p : m_prompts.shown()) {
            if (p.kind == ShownPrompt::Kind::MessageBox)
                texts.append(p.text);
        }
        return texts;
    }

    // Constructed before the constructor body runs, so it holds the default locale that was in
    // force before the test set its own.
    QLocale m_locale;
    frmMain m_main;
};

// The question asked before leaving edit mode or closing an editing window; the tests count how
// often it appears.
const QString kDiscard = QStringLiteral("Do you wish to discard your changes (if any)?");
const QString kGone = QStringLiteral(
    "Record cannot be accessed or no longer exists. It may have been deleted by another user.");

TEST_F(RecordWindowTest, EditSetsTheMarkAndShowsWhatWasSavedMeanwhile)
{
    const qint32 id = addCustomer(QStringLiteral("Acme"));
    CustomerTestWindow* window = open(id);
    EXPECT_EQ(objectTag(window), QStringLiteral("C%1").arg(id));
    EXPECT_EQ(window->EM->lblMode->text(), QStringLiteral("read-only"));
    EXPECT_EQ(window->EM->lblMode->palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0xC0));
    EXPECT_EQ(window->lblEdit->text(), QStringLiteral("Edi&t Data"));
    EXPECT_TRUE(window->txtCompany->isReadOnly());
    EXPECT_FALSE(window->cmdApply->isEnabled());
    // Merely opening the window in view mode sets no mark.
    EXPECT_EQ(dumpedMark(), QStringLiteral("|"));

    // Another user renames the company while this window shows the old name.
    RecColl other;
    DB().NewCustomerRecColl(other);
    other.set(QStringLiteral("_rowid"), id);
    other.set(QStringLiteral("company"), QStringLiteral("Acme Ltd"));
    ASSERT_TRUE(DB().SaveRecord(other, false));
    EXPECT_EQ(window->txtCompany->text(), QStringLiteral("Acme"));

    // Entering edit mode reloads the row, so the rename saved meanwhile replaces the old name.
    window->lblEdit->click();
    EXPECT_TRUE(window->EM->InEditMode());
    EXPECT_EQ(window->EM->lblMode->text(), QStringLiteral("edit-data"));
    EXPECT_EQ(window->lblEdit->text(), QStringLiteral("Cancel Edi&t"));
    EXPECT_EQ(window->txtCompany->text(), QStringLiteral("Acme Ltd"));
    EXPECT_FALSE(window->txtCompany->isReadOnly());
    EXPECT_TRUE(window->cmdApply->isEnabled());
    EXPECT_EQ(dumpedMark(), QStringLiteral("1000|testbox"));
    EXPECT_TRUE(m_prompts.shown().isEmpty());
}

TEST_F(RecordWindowTest, CtrlEOpensEditModeAndNeverLeavesIt)
{
    const qint32 id = addCustomer(QStringLiteral("Acme"));
    CustomerTestWindow* window = open(id);
    // Even a control that takes every key itself leaves Ctrl+E to the window.
    auto* greedy = new GreedyEdit(window);
    m_main.show();
    // Shortcuts fire only in the active window, so the main window is shown and made active first.
    QApplication::setActiveWindow(&m_main);
    greedy->setFocus();
    // The press carries Shift as well and still opens edit mode, even though the greedy box has
    // the focus.
    QTest::keyClick(greedy, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(window->EM->InEditMode());
    QTest::keyClick(greedy, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(greedy->keys.contains(Qt::Key_X));
    EXPECT_FALSE(greedy->keys.contains(Qt::Key_E));
    window->txtCompany->setText(QStringLiteral("typed"));

    // In edit mode Ctrl+E asks nothing and keeps the values, the mode and
    // the mark.
    QTest::keyClick(window, Qt::Key_E, Qt::ControlModifier);
    // Ctrl+E is sent both to the window and to a text box inside it.
    QTest::keyClick(window->txtCompany, Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(m_prompts.shown().isEmpty());
    EXPECT_TRUE(window->EM->InEditMode());
    EXPECT_EQ(window->txtCompany->text(), QStringLiteral("typed"));
    EXPECT_EQ(dumpedMark(), QStringLiteral("1000|testbox"));

    // The edit label leaves it: No and Cancel keep the values, the mode and
    // the mark; Yes gives them up.
    for (MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Cancel}) {
        // Sets the answer to the next prompt before the click that raises it.
        m_prompts.button(answer);
        window->lblEdit->click();
        EXPECT_TRUE(window->EM->InEditMode());
        EXPECT_EQ(window->txtCompany->text(), QStringLiteral("typed"));
        EXPECT_EQ(dumpedMark(), QStringLiteral("1000|testbox"));
    }
    m_prompts.button(MsgAnswer::Yes);
    window->lblEdit->click();
    EXPECT_FALSE(window->EM->InEditMode());
    EXPECT_EQ(window->txtCompany->text(), QStringLiteral("Acme"));
    EXPECT_EQ(dumpedMark(), QStringLiteral("0|"));

    // Three questions: No and Cancel in the loop and the final Yes; the Ctrl+E presses asked
    // nothing.
    EXPECT_EQ(questions(), QStringList(3, kDiscard));
    const ShownPrompt question = m_prompts.shown().first();
    EXPECT_EQ(question.title, QStringLiteral("Brindlemark"));
    // Yes, No and Cancel buttons, with the second button (No) as the default.
    EXPECT_EQ(question.style, MsgStyle::YesNoCancel + MsgStyle::Question + MsgStyle::DefaultButton2);
}

TEST_F(RecordWindowTest, EditRefusedWithoutPermissionOrWhenTheRowIsGone)
{
    const qint32 id = addCustomer(QStringLiteral("Acme"));
    const QString folder = DB().DBPath();
    // The clerk's permission text is all '0' characters; closing the database, logging in and
    // reopening makes the clerk the current user.
    addUser(QStringLiteral("clerk"), QString(30, QLatin1Char('0')));
    DB().CloseDB();
    m_logins.login(QStringLiteral("clerk"), QStringLiteral("clerk"));
    ASSERT_TRUE(DB().OpenDB(folder));

    CustomerTestWindow* window = open(id);
    window->DoEditModeBtn();
    EXPECT_FALSE(window->EM->InEditMode());
    ASSERT_EQ(m_prompts.shown().size(), 1);
    EXPECT_TRUE(m_prompts.last().text.startsWith(QLatin1String("Sorry, you are not permitted")));
    // A refused edit leaves the mark as it was.
    EXPECT_EQ(dumpedMark(), QStringLiteral("|"));
    window->close();
    DB().CloseDB();

    openAsAdmin(folder);
    CustomerTestWindow* second = open(id);
    // The row is deleted after the window opened, so the edit finds it gone.
    ASSERT_TRUE(DB().DeleteRecord(id, DB().CustomerTable()));
    m_prompts.clear();
    second->DoEditModeBtn();
    EXPECT_FALSE(second->EM->InEditMode());
    EXPECT_EQ(shownTexts(ShownPrompt::Kind::MessageWindow), QStringList{kGone});
}

TEST_F(RecordWindowTest, AnotherUsersMarkBringsTheUnderEditDialog)
{
    const qint32 id = addCustomer(QStringLiteral("Acme"));
    // These two fields make the row look held by another station.
    pokeField(DB().CustomerTable(), id, "underedit", 1);
    pokeField(DB().CustomerTable(), id, "edtstation", QStringLiteral("DESK7"));
    CustomerTestWindow* window = open(id);

    window->DoEditModeBtn();
    EXPECT_FALSE(window->EM->InEditMode());
    // The login double records the station it was asked about and, by default, declines to edit,
    // so the mark stays with the other station.
    EXPECT_EQ(m_logins.underEditAsked, QStringList{QStringLiteral("@DESK7")});
    EXPECT_EQ(dumpedMark(), QStringLiteral("1|DESK7"));

    // Editing anyway takes the mark over.
    m_logins.editAnyway = true;
    window->DoEditModeBtn();
    EXPECT_TRUE(window->EM->InEditMode());
    EXPECT_EQ(dumpedMark(), QStringLiteral("1000|testbox"));
}

TEST_F(RecordWindowTest, AWindowInEditModeClosesOnlyWhenTheDiscardIsConfirmed)
{
    const qint32 id = addCustomer(QStringLiteral("Acme"));
    // QPointer becomes null once the window is deleted, which tells whether a close went through.
    QPointer<CustomerTestWindow> window = open(id);
    window->DoEditModeBtn();
    ASSERT_TRUE(window->EM->InEditMode());

    // Close Database answered No: the window, its edit and the database stay.
    m_prompts.button(MsgAnswer::No);
    m_main.mnuFileClose_Click();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isHidden());
    EXPECT_TRUE(DB().IsOpen());
    EXPECT_EQ(dumpedMark(), QStringLiteral("1000|testbox"));

    // Opening another database answered No: the same.
    const QString other = makeDatabase(QStringLiteral("other"));
    const QString folder = DB().DBPath();
    // Primes the answer to the prompt carrying the other database's text and the No to the discard
    // question.
    m_prompts.text(other).button(MsgAnswer::No);
    m_main.mnuFileOpen_Click();
    EXPECT_TRUE(window && !window->isHidden());
    EXPECT_EQ(DB().DBPath(), folder);
    // Only the first login ran, so no switch to the other database happened.
    EXPECT_TRUE(m_logins.loginFolders.size() == 1);

    // Close All answered Cancel: the same.
    m_prompts.button(MsgAnswer::Cancel);
    m_main.mnuWindowCloseAll_Click();
    EXPECT_TRUE(window && !window->isHidden());

    // The close box answered Yes: closed, mark cleared.
    m_prompts.button(MsgAnswer::Yes);
    m_main.mdiArea()->subWindowList().first()->close();
    // The subwindow deletes the window later, so deferred deletes are delivered before the
    // QPointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    EXPECT_EQ(dumpedMark(), QStringLiteral("0|"));
    // Four questions: Close Database, Open, Close All and the close box.
    EXPECT_EQ(questions(), QStringList(4, kDiscard));

    // A window in view mode closes without a question.
    m_prompts.clear();
    // A view-mode window on the same row.
    open(id);
    m_main.mnuFileClose_Click();
    EXPECT_FALSE(DB().IsOpen());
    EXPECT_TRUE(m_prompts.shown().isEmpty());
}

TEST_F(RecordWindowTest, AFailedSaveKeepsEditModeAndTheMark)
{
    const qint32 id = addCustomer(QStringLiteral("Acme"));
    CustomerTestWindow* window = open(id);
    window->DoEditModeBtn();
    window->txtCompany->setText(QStringLiteral("Acme Ltd"));

    // Another engine holds the row's lock (a lock of its own open file,
    // exactly as another process's would be).
    CODE4* other = d4init_v();
    ASSERT_NE(other, nullptr);
    DATA4* table = d4open(other, DB().CustomerTable().toLocal8Bit().constData());
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(d4lock(table, 1), 0);
    window->cmdApply->click();
    // Releases the second engine and its lock once the save has been tried.
    d4initUndo(other);

    EXPECT_TRUE(window->EM->InEditMode());
    EXPECT_EQ(window->txtCompany->text(), QStringLiteral("Acme Ltd"));
    EXPECT_EQ(dumpedMark(), QStringLiteral("1000|testbox"));
    EXPECT_FALSE(m_prompts.shown().isEmpty());

    // A save refused while the row itself is free keeps the mark as well.
    window->incompleteSave = true;
    m_prompts.clear();
    window->cmdApply->click();
    EXPECT_TRUE(window->EM->InEditMode());
    EXPECT_EQ(dumpedMark(), QStringLiteral("1000|testbox"));
    // Exactly one prompt reports the refusal.
    EXPECT_EQ(m_prompts.shown().size(), 1);

    // Once the fault is gone the save goes through and the mark with it.
    window->incompleteSave = false;
    m_prompts.clear();
    window->cmdApply->click();
    EXPECT_FALSE(window->EM->InEditMode());
    EXPECT_EQ(window->txtCompany->text(), QStringLiteral("Acme Ltd"));
    EXPECT_EQ(dumpedMark(), QStringLiteral("0|"));
    EXPECT_TRUE(m_prompts.shown().isEmpty());
}

TEST_F(RecordWindowTest, AFirstSaveRetagsTheWindowWithTheNewRow)
{
    // A new record opens with RowID -1 in edit mode, so the tag ends in -1 and the mode background
    // is white.
    CustomerTestWindow* window = open(-1, true);
    EXPECT_EQ(objectTag(window), QStringLiteral("C-1"));
    EXPECT_EQ(window->EM->lblMode->text(), QStringLiteral("edit-data"));
    EXPECT_EQ(window->EM->lblMode->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(window->LE->ModifiedBy(), QString());
    EXPECT_TRUE(m_prompts.shown().isEmpty());
    window->txtCompany->setText(QStringLiteral("Newco"));
    window->cmdApply->click();

    // The save gives the window the new row's id (at least 1000 here), and the tag follows it.
    ASSERT_GE(window->RowID, 1000);
    EXPECT_EQ(objectTag(window), QStringLiteral("C%1").arg(window->RowID));
    EXPECT_FALSE(window->EM->InEditMode());
    // ShowCustomer finds the existing window by its tag, so the subwindow count stays at one.
    m_main.ShowCustomer(window->RowID, false);
    EXPECT_EQ(m_main.mdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(m_prompts.shown().isEmpty());
}

TEST_F(RecordWindowTest, LastEditStampShowsEachPartItCanRead)
{
    const qint32 id = addCustomer(QStringLiteral("Acme"));
    CustomerTestWindow* window = open(id);
    EXPECT_EQ(window->LE->ModifiedBy(), QStringLiteral("admin"));
    EXPECT_EQ(window->LE->ModifiedOn(), QStringLiteral("Friday, March 15, 2024"));
    EXPECT_EQ(window->LE->ModifiedAt(), QStringLiteral("10:30:00 AM"));
    EXPECT_EQ(window->LE->txtModifiedOn->text(), window->LE->ModifiedOn());

    const struct {
        const char* field;
        QVariant value;
        const char* by;
        const char* on;
        const char* at;
    } cases[] = {
        {"lastmoddt", QStringLiteral("20241399"), "admin", "", "10:30:00 AM"},
        {"lastmoddt", QString(), "admin", "", "10:30:00 AM"},
        {"lastmodtm", QStringLiteral("25:61:00"), "admin", "", ""},
        {"lastmoddt", QStringLiteral("20240316"), "admin", "Saturday, March 16, 2024", ""},
        {"lastmodby", 4711, "", "Saturday, March 16, 2024", ""},
    };
    // The pokes accumulate, so each case also keeps the earlier ones. An invalid or empty date
    // blanks only the date. A bad time then blanks the time, and a valid date brings the date back
    // while the time stays blank. A lastmodby value that yields no name blanks only the author.
    for (const auto& c : cases) {
        pokeField(DB().CustomerTable(), id, c.field, c.value);
        window->UpdateLastEditCtl();
        EXPECT_EQ(window->LE->ModifiedBy(), QString::fromLatin1(c.by))
            << c.field << "=" << c.value.toString().toStdString();
        EXPECT_EQ(window->LE->ModifiedOn(), QString::fromLatin1(c.on))
            << c.field << "=" << c.value.toString().toStdString();
        EXPECT_EQ(window->LE->ModifiedAt(), QString::fromLatin1(c.at))
            << c.field << "=" << c.value.toString().toStdString();
    }
}

TEST_F(RecordWindowTest, StoredCustomLabelShowsAfterInitControls)
{
    // The caption is stored before the window is built, because its constructor applies captions
    // in InitControls.
    ASSERT_TRUE(DB().SetParamValue(QStringLiteral("bcccust.dbf_custom1"), QStringLiteral("Region")));
    CustomerTestWindow window;
    EXPECT_EQ(window.lblCustom1->text(), QStringLiteral("Region:"));
    EXPECT_EQ(window.LE->title(), QStringLiteral("Last Modified"));
}

} // namespace
