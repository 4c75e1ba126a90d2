/*
 * Tests what a customer or product/service window does when another program saves the same row
 * while the window is in edit mode. The fixture stores a state category and Acme Tools.
 * openForEditing opens the customer and switches it to edit mode, otherProgramSaves writes the row
 * with the clock fixed at 11:15:42, and stored and storedTime read it back. Changes that don't
 * overlap are merged without a word, and an unchanged window writes nothing. A field both sides
 * changed raises a three-way question, and the answer decides what is stored and shown.
 */
#include "CustomerFixture.h"
#include "WhenModal.h"

#include "common/Clock.h"
#include "common/ui/WidgetPrompts.h"
#include "common/ui/clsSystemUI.h"
#include "customers/frmPS.h"
#include "data/RecColl.h"
#include "data/clsDB.h"
#include "forms/EditModeCtl.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

namespace {

// The question's tail after its list of fields; the scripted prompt gets CRLF line breaks, which
// the real box in a later test shows as plain newlines.
const QString kAnswers = QStringLiteral(
    "\r\n\r\nOverwrite saves your values in place of theirs; their other changes stay.\r\n"
    "Reload shows the record as it is stored now; your changes are lost.\r\n"
    "Keep Editing goes back to your changes without saving.");

// A customer window in edit mode while another program saves the same
// customer.
class SaveOverOtherUserTest : public CustomerFixture {
protected:
    SaveOverOtherUserTest()
    {
        // The category's row is what the customer's state field stores.
        m_state = addCategory(QStringLiteral("Texas"), 3);
        addAcme();
    }

    // Acme Tools with a state, phones, notes and a contact; m_id is its row.
    void addAcme()
    {
        // Each call stores a new Acme row and moves m_id to it, so a loop can start each case on a
        // fresh record.
        m_id = addCustomer(
            {{QStringLiteral("company"), QStringLiteral("Acme Tools")},
             {QStringLiteral("firstname"), QStringLiteral("Ann")},
             {QStringLiteral("lastname"), QStringLiteral("Miller")},
             {QStringLiteral("state"), m_state},
             {QStringLiteral("workphone"), QStringLiteral("(979) 555-1000")},
             {QStringLiteral("mobilphone"), QStringLiteral("(979) 555-7520")},
             {QStringLiteral("notes"), QStringLiteral("Gate code 4711.\r\nAsk for Ann.")},
             {QStringLiteral("contacts"), QStringLiteral("Bob\u00FEBuyer\u00FE555\u00FEbob@acme.test\r")}});
    }

    frmCustomer* openForEditing()
    {
        frmCustomer* w = open(m_id);
        EXPECT_NE(w, nullptr);
        // The guard lets a failed open record a failure instead of crashing.
        if (w)
            w->DoEditModeBtn();
        EXPECT_TRUE(w && w->EM->InEditMode());
        return w;
    }

    // Another program reads the customer, makes `changes` and saves it at
    // 11:15:42 AM.
    void otherProgramSaves(const QList<std::pair<QString, QVariant>>& changes)
    {
        // The clock is fixed only for this save and restored after it, so the stored edit time,
        // 11:15:42, marks the other program's save.
        const QDateTime now = Clock::now();
        Clock::setFixed(QDateTime(now.date(), QTime(11, 15, 42)));
        RecColl coll(DB().CustomerTable(), m_id, QStringLiteral("_customer"));
        ASSERT_TRUE(DB().ReadRecord(coll, false));
        for (const auto& [field, value] : changes)
            coll.set(field, value);
        ASSERT_TRUE(DB().SaveRecord(coll, false));
        Clock::setFixed(now);
    }

    QString stored(const char* field)
    {
        RecColl coll(DB().CustomerTable(), m_id, QStringLiteral("_customer"));
        EXPECT_TRUE(DB().ReadRecord(coll, true));
        return coll.text(QLatin1String(field));
    }

    QString storedTime()
    {
        // The _lastedit set reads the row's last-modified time.
        RecColl coll(DB().CustomerTable(), m_id, QStringLiteral("_lastedit"));
        EXPECT_TRUE(DB().ReadRecord(coll, true));
        return coll.text(QStringLiteral("lastmodtm"));
    }

    bool isOpen() const
    {
        QWidget* found = nullptr;
        // The customer counts as open while a form tagged C followed by its row is loaded.
        return SysUI().GetFormWithTag(QStringLiteral("C%1").arg(m_id), found);
    }

    qint32 m_state = -1;
    qint32 m_id = -1;
};

// The reported case: the window changes the work phone while another
// program saves a new mobile phone; Apply stores the work phone, keeps the
// mobile phone and shows it.
TEST_F(SaveOverOtherUserTest, ApplyKeepsAndShowsWhatAnotherProgramSavedMeanwhile)
{
    frmCustomer* w = openForEditing();
    ASSERT_NE(w, nullptr);
    w->txtWorkPhone->setText(QStringLiteral("(979) 555-2000"));
    // The other save touches only the mobile phone, a field the window left alone.
    otherProgramSaves({{QStringLiteral("mobilphone"), QStringLiteral("0171 2223334")}});

    w->cmdApply->click();
    EXPECT_FALSE(w->EM->InEditMode());
    EXPECT_EQ(stored("mobilphone"), QStringLiteral("0171 2223334"));
    EXPECT_EQ(stored("workphone"), QStringLiteral("(979) 555-2000"));
    // A stamp other than 11:15:42 shows that the window's own save rewrote the row.
    EXPECT_EQ(storedTime(), QStringLiteral("10:30:00"));
    // After Apply the window shows the other program's value, which it did not have before.
    EXPECT_EQ(w->txtMobilePhone->text(), QStringLiteral("0171 2223334"));
    EXPECT_EQ(w->txtWorkPhone->text(), QStringLiteral("(979) 555-2000"));
    // The mark reads 0| once the save is done; in the cases below it reads 1000|testbox while the
    // window stays in edit mode.
    EXPECT_EQ(mark(m_id), QStringLiteral("0|"));
    EXPECT_TRUE(m_prompts.shown().isEmpty()) << shownTexts().join(QLatin1Char('|')).toStdString();
}

// Saved without a change of its own after another program changed fields,
// the window writes nothing: every field it shows reads back as stored.
TEST_F(SaveOverOtherUserTest, AnUnchangedWindowWritesNothingOverAnotherProgramsSave)
{
    frmCustomer* w = openForEditing();
    ASSERT_NE(w, nullptr);
    otherProgramSaves({{QStringLiteral("city"), QStringLiteral("Bryan")}});
    // OK with no change of its own closes the window.
    w->cmdOK->click();
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(stored("city"), QStringLiteral("Bryan"));
    // The edit time is still the other program's, so the window wrote nothing.
    EXPECT_EQ(storedTime(), QStringLiteral("11:15:42"));
    EXPECT_EQ(mark(m_id), QStringLiteral("0|"));
    EXPECT_TRUE(m_prompts.shown().isEmpty()) << shownTexts().join(QLatin1Char('|')).toStdString();
}

// Both changed the mobile phone: the question names the field, and each
// answer does what it says. Keep Editing leaves the window as it was; Reload
// shows the stored row in edit mode (and a save after it asks nothing);
// Overwrite stores the window's value and closes it.
TEST_F(SaveOverOtherUserTest, AFieldBothChangedIsAskedAboutAndEachAnswerDoesWhatItSays)
{
    // The date in the text comes from the fixed clock the fixture sets; the time is the other
    // program's save.
    const QString question =
        QStringLiteral("User 'admin' saved this record on Friday, March 15, 2024 at 11:15:42 AM after you opened it "
                       "for editing. You both changed:\r\n\r\n    Mobile Phone")
        + kAnswers;
    const struct {
        MsgAnswer answer;
        bool open;
        const char* shown;
        const char* stored;
    } cases[] = {
        {MsgAnswer::Cancel, true, "0160 9998887", "0171 2223334"},
        {MsgAnswer::No, true, "0171 2223334", "0171 2223334"},
        {MsgAnswer::Yes, false, "", "0160 9998887"},
    };
    // Cancel is Keep Editing: the other program's value stays stored and the window's value stays
    // shown. No is Reload: both show the other program's value. Yes is Overwrite: the window's
    // value is stored and the window closes.
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.answer));
        m_prompts.clear();
        // A fresh Acme row for each case, so each answer starts from the same stored state.
        addAcme();
        QPointer<frmCustomer> w = openForEditing();
        ASSERT_NE(w, nullptr);
        w->txtMobilePhone->setText(QStringLiteral("0160 9998887"));
        otherProgramSaves({{QStringLiteral("mobilphone"), QStringLiteral("0171 2223334")},
                           {QStringLiteral("city"), QStringLiteral("Bryan")}});
        // Scripts the answer the next question gets.
        m_prompts.button(c.answer);
        w->cmdOK->click();

        // Exactly one question, naming only Mobile Phone; the city, which only the other program
        // changed, isn't listed.
        ASSERT_EQ(boxTexts(), QStringList{question});
        EXPECT_EQ(m_prompts.last().title, QStringLiteral("Record Changed by Another User"));
        EXPECT_EQ(stored("mobilphone"), QLatin1String(c.stored));
        // The other program's city survives every answer.
        EXPECT_EQ(stored("city"), QStringLiteral("Bryan"));
        EXPECT_EQ(isOpen(), c.open);
        if (!c.open) {
            EXPECT_EQ(mark(m_id), QStringLiteral("0|"));
            continue;
        }
        ASSERT_FALSE(w.isNull());
        EXPECT_TRUE(w->EM->InEditMode());
        EXPECT_EQ(w->txtMobilePhone->text(), QLatin1String(c.shown));
        EXPECT_EQ(mark(m_id), QStringLiteral("1000|testbox"));
        // After Reload a further save asks nothing, so the prompt count stays at one.
        if (c.answer == MsgAnswer::No) {
            EXPECT_EQ(w->txtCity->text(), QStringLiteral("Bryan"));
            w->txtWorkPhone->setText(QStringLiteral("(979) 555-2000"));
            w->cmdOK->click();
            EXPECT_FALSE(isOpen());
            EXPECT_EQ(stored("workphone"), QStringLiteral("(979) 555-2000"));
            EXPECT_EQ(stored("mobilphone"), QStringLiteral("0171 2223334"));
            EXPECT_EQ(m_prompts.shown().size(), 1);
            continue;
        }
        // Keep Editing: the changes are still there; cancel them.
        m_prompts.button(MsgAnswer::Yes);
        // Cancel asks whether to throw away the kept changes, and the scripted Yes lets the window
        // close.
        w->CancelButton->click();
        EXPECT_FALSE(isOpen());
    }
}

// The question as the program shows it, over the OK button's click: a real
// box with the three buttons, Keep Editing the default, the field by its
// custom label; Overwrite saves.
TEST_F(SaveOverOtherUserTest, TheQuestionIsARealBoxWhoseOverwriteSaves)
{
    // Renames the mobile phone field through its custom-label parameter; the question must use the
    // new name.
    ASSERT_TRUE(
        DB().SetParamValue(DB().MakeCustomFieldParamName(QStringLiteral("bcccust.dbf"), QStringLiteral("mobilphone")),
                           QStringLiteral("Cell Phone")));
    frmCustomer* w = openForEditing();
    ASSERT_NE(w, nullptr);
    w->txtMobilePhone->setText(QStringLiteral("0160 9998887"));
    otherProgramSaves({{QStringLiteral("mobilphone"), QStringLiteral("0171 2223334")}});

    WidgetPrompts widgets;
    // Real message boxes replace the scripted prompts until the previous service is set back after
    // the click.
    PromptService* previous = setPrompts(&widgets);
    QStringList buttons;
    QString text;
    QString title;
    QString byDefault;
    bmtest::whenModal<QMessageBox>([&](QMessageBox* box) {
        title = box->windowTitle();
        text = box->text();
        // Records each standard button's text, or empty if it is missing, then the total count, so
        // an extra button fails the check.
        for (QMessageBox::StandardButton b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
            buttons.append(box->button(b) ? box->button(b)->text() : QString());
        buttons.append(QString::number(box->buttons().size()));
        byDefault = box->defaultButton() ? box->defaultButton()->text() : QString();
        // Overwrite is the Yes button.
        box->button(QMessageBox::Yes)->click();
    });
    w->cmdOK->click();
    setPrompts(previous);

    EXPECT_EQ(title, QStringLiteral("Record Changed by Another User"));
    // The real box shows plain newlines where the scripted text has CRLF.
    EXPECT_TRUE(text.contains(QStringLiteral("You both changed:\n\n    Cell Phone\n\n"))) << text.toStdString();
    EXPECT_EQ(buttons,
              (QStringList{QStringLiteral("&Overwrite"), QStringLiteral("&Reload"), QStringLiteral("&Keep Editing"),
                           QStringLiteral("3")}));
    EXPECT_EQ(byDefault, QStringLiteral("&Keep Editing"));
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(stored("mobilphone"), QStringLiteral("0160 9998887"));
}

// The product/service window: its change and another program's both stay,
// and saved unchanged it writes nothing.
TEST_F(SaveOverOtherUserTest, TheProductServiceWindowKeepsAnotherProgramsSave)
{
    const qint32 kind = addCategory(QStringLiteral("Disk Drive"), 2);
    const qint32 ps = addPS(m_id, kind, QStringLiteral("3/1/2024"), QString());
    // The first pass changes the description and must keep the other program's tracking number.
    // The second pass changes nothing and must leave the other save untouched. The description
    // saved in the first pass is still expected in the second.
    for (const bool change : {true, false}) {
        SCOPED_TRACE(change);
        m_main.ShowPS(ps, m_id, false);
        QWidget* found = nullptr;
        ASSERT_TRUE(SysUI().GetFormWithTag(QStringLiteral("P%1").arg(ps), found));
        auto* w = dynamic_cast<frmPS*>(found);
        ASSERT_NE(w, nullptr);
        w->DoEditModeBtn();
        ASSERT_TRUE(w->EM->InEditMode());
        if (change)
            w->txtShortDesc->setText(QStringLiteral("Backup drive"));
        const QDateTime now = Clock::now();
        Clock::setFixed(QDateTime(now.date(), QTime(11, 15, 42)));
        // Another program writes the tracking number with the clock at 11:15:42, as
        // otherProgramSaves does for customers.
        RecColl other(DB().Customers2PSTable(), ps, QStringLiteral("_ps"));
        ASSERT_TRUE(DB().ReadRecord(other, false));
        other.set(QStringLiteral("trackno"), change ? QStringLiteral("TR-1") : QStringLiteral("TR-2"));
        ASSERT_TRUE(DB().SaveRecord(other, false));
        Clock::setFixed(now);

        w->cmdOK->click();
        RecColl coll(DB().Customers2PSTable(), ps, QStringLiteral("_ps"));
        ASSERT_TRUE(DB().ReadRecord(coll, true));
        EXPECT_EQ(coll.text(QStringLiteral("trackno")), change ? QStringLiteral("TR-1") : QStringLiteral("TR-2"));
        EXPECT_EQ(coll.text(QStringLiteral("shortdesc")), QStringLiteral("Backup drive"));
        RecColl stamp(DB().Customers2PSTable(), ps, QStringLiteral("_lastedit"));
        ASSERT_TRUE(DB().ReadRecord(stamp, true));
        // A changed window restamps the row; an unchanged one leaves the other program's time.
        EXPECT_EQ(stamp.text(QStringLiteral("lastmodtm")),
                  change ? QStringLiteral("10:30:00") : QStringLiteral("11:15:42"));
    }
    // No question in either pass, since no field was changed by both sides.
    EXPECT_TRUE(m_prompts.shown().isEmpty()) << shownTexts().join(QLatin1Char('|')).toStdString();
}

} // namespace
