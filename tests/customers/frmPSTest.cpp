/*
 * Tests the product/service record window and its attachments control: opening a record from its
 * customer, validation, saving into the customer-to-product/service table, deletion along with the
 * attachment folder, and attaching, saving out, renaming and removing files within the record's
 * folder. PSTest adds a customer with an email address and a type-2 "Hardware" category before
 * each test, and opens windows through the main window's ShowPS, finding them again by their P
 * tag. AttachTest adds a saved record already in edit mode. File choices are queued with
 * m_prompts.text before the click that opens the dialog, and the hooks that replace the calendar,
 * list editor or mail sender are reset to null by each test that sets them.
 */
#include "CustomerFixture.h"
#include "DataFixture.h"

#include "common/ui/AttachmentsCtl.h"
#include "common/ui/ObjectTag.h"
#include "common/ui/clsSystemUI.h"
#include "customers/frmPS.h"
#include "data/RecColl.h"
#include "data/clsDB.h"
#include "forms/EditModeCtl.h"
#include "forms/StatisticCtl.h"

#include <QAccessible>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class PSTest : public CustomerFixture {
protected:
    // Every PSTest starts with the customer m_cust and the category m_hardware. A test may replace
    // m_cust, and openPS then uses the new one.
    PSTest()
    {
        m_cust = addCustomer({{QStringLiteral("company"), QStringLiteral("Acme")},
                              {QStringLiteral("emailname"), QStringLiteral("info@acme.test")}});
        m_hardware = addCategory(QStringLiteral("Hardware"), 2);
    }

    frmPS* openPS(qint32 psId, bool editMode = false)
    {
        // Opens through the main window so that the record joins the MDI area, then looks it up by
        // "P" plus the id (P-1 for a new record). The lookup result is ignored, so a missing
        // window comes back as null.
        m_main.ShowPS(psId, m_cust, editMode);
        QWidget* window = nullptr;
        SysUI().GetFormWithTag(QStringLiteral("P%1").arg(psId), window);
        return dynamic_cast<frmPS*>(window);
    }

    RecColl readPS(qint32 id)
    {
        RecColl coll(DB().Customers2PSTable(), id, QStringLiteral("_ps"));
        EXPECT_TRUE(DB().ReadRecord(coll, true));
        return coll;
    }

    QString file(const QString& name, const QByteArray& bytes)
    {
        // Writes the bytes to a temporary file and returns its path; a failed open is only
        // reported, and the path is returned anyway.
        const QString path = m_temp.file(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    static QByteArray bytes(const QString& path)
    {
        QFile f(path);
        // A missing file reads as "<missing>", so comparisons with expected content fail visibly
        // instead of matching empty bytes.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    qint32 m_cust = -1;
    qint32 m_hardware = -1;
};

// The message shown when the owning customer has gone; it is expected on save, on load and on the
// edit switch.
const QString kNoCustomer = QStringLiteral(
    "The Customer record to which this Product/Service record belongs no longer exists or is inaccessible.");

TEST_F(PSTest, TabGoesFromTheTabsDownTheFieldsToTheButtonBar)
{
    frmPS* w = openPS(-1, true);
    ASSERT_NE(w, nullptr);
    // clang-format off
    const QList<QWidget*> chain = {w->TabCtl->tabBar(), w->cboPS, w->cmdCatPS, w->txtShortDesc, w->txtDateInitiated,
                                   w->cmdCalendar0, w->txtDateTerminated, w->cmdCalendar1, w->txtContractNumber,
                                   w->txtTrackNo, w->cboContractType, w->cmdCatContractType, w->cboContractDuration,
                                   w->cmdCatContractDuration, w->txtCust1, w->cmdCust1Cat, w->txtCust2,
                                   w->cmdCust2Cat, w->lblEdit, w->cmdPrint};
    // clang-format on
    for (int i = 0; i + 1 < chain.size(); ++i) {
        // The next listed widget along the focus chain (inner parts of a
        // control are passed over).
        QWidget* next = chain.at(i)->nextInFocusChain();
        // Follows the focus chain to the next listed widget, skipping the inner parts of controls;
        // it stops if it comes back around to where it started.
        while (!chain.contains(next) && next != chain.at(i))
            next = next->nextInFocusChain();
        EXPECT_EQ(next, chain.at(i + 1)) << chain.at(i)->objectName().toStdString();
    }
    // Queues Yes for the discard question, since the new record is still in edit mode when it
    // closes.
    m_prompts.button(MsgAnswer::Yes);
    w->CancelButton->click();
}

// The customer's name shows as it was typed: brackets are not read as markup.
TEST_F(PSTest, TheCustomerNameShowsAsTyped)
{
    const QString name = QStringLiteral("<b>\u00D8rsted</b> & S\u00F8n");
    m_cust = addCustomer({{QStringLiteral("company"), name}});
    frmPS* w = openPS(-1, true);
    ASSERT_NE(w, nullptr);
    // The accessible name must equal the raw name, angle brackets and ampersand included, which
    // shows the label does not read the name as rich text.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w->lblCustomer);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->text(QAccessible::Name), name);
}

TEST_F(PSTest, NewRecordIsStoredByApplyAndTheCustomerListSelectsIt)
{
    // The customer window is opened first, so that saving the record can refresh that customer's
    // list.
    frmCustomer* customer = open(m_cust);
    ASSERT_NE(customer, nullptr);
    frmPS* w = openPS(-1, true);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(objectTag(w), QStringLiteral("P-1"));
    // A new record's start date is filled in already, and it is stored later as 20240315.
    EXPECT_EQ(w->txtDateInitiated->text(), QStringLiteral("3/15/2024"));
    EXPECT_EQ(w->lblCustomer->text(), QStringLiteral("Acme"));
    EXPECT_FALSE(w->TabCtl->isTabEnabled(2));
    EXPECT_TRUE(w->lblNewPS->isVisibleTo(w));
    EXPECT_EQ(w->lblNewPS->text(),
              QStringLiteral("Press Apply button to save this record and to access Attachments tabs"));
    EXPECT_FALSE(w->lblEdit->isVisibleTo(w));
    EXPECT_EQ(w->cboPS->currentIndex(), -1);
    // There are no contract types, so the combo holds only its blank entry, while the
    // product/service combo starts with nothing selected.
    EXPECT_EQ(w->cboContractType->count(), 1); // the blank entry
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Product/Service: New @10:30:00 AM"));

    // Index 0 is "Hardware", the only type-2 category, because this combo has no blank entry.
    w->cboPS->setCurrentIndex(0);
    w->txtShortDesc->setText(QStringLiteral("Disk"));
    w->txtDateTerminated->setText(QStringLiteral("12/31/2035"));
    w->cmdApply->click();
    ASSERT_GE(w->RowID, 1000);
    const qint32 id = w->RowID;
    EXPECT_EQ(objectTag(w), QStringLiteral("P%1").arg(id));
    EXPECT_FALSE(w->EM->InEditMode());
    EXPECT_TRUE(w->TabCtl->isTabEnabled(2));
    EXPECT_TRUE(w->lblEdit->isVisibleTo(w));
    EXPECT_EQ(w->lblEdit->text(), QStringLiteral("Edi&t Data"));
    EXPECT_FALSE(w->lblNewPS->isVisibleTo(w));
    // Once saved, the caption joins the category and the short description, the description
    // followed by "...".
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Product/Service: Hardware - Disk... @10:30:00 AM"));
    // The attachments control now points at the folder for the new id, which is why the tab is
    // enabled.
    EXPECT_EQ(w->ACtl->Folder(), DB().GetAttachmentSubDir(id, QStringLiteral("_ps")));
    EXPECT_TRUE(windowTexts().isEmpty());

    RecColl coll = readPS(id);
    EXPECT_EQ(coll.value(QStringLiteral("custid")).toInt(), m_cust);
    EXPECT_EQ(coll.value(QStringLiteral("psid")).toInt(), m_hardware);
    EXPECT_EQ(coll.value(QStringLiteral("conttype")).toInt(), -1);
    // Dates are stored as yyyymmdd text: 3/15/2024 becomes 20240315.
    EXPECT_EQ(coll.text(QStringLiteral("dateinit")), QStringLiteral("20240315"));
    EXPECT_EQ(coll.text(QStringLiteral("dateterm")), QStringLiteral("20351231"));

    // The customer's window reloaded its list with the new row selected.
    ASSERT_EQ(customer->lvPS->topLevelItemCount(), 1);
    EXPECT_TRUE(customer->lvPS->topLevelItem(0)->isSelected());

    // A far end date survives a second save.
    w->DoEditModeBtn();
    ASSERT_TRUE(w->EM->InEditMode());
    // The far end date loads back as it was typed, and a second save stores it unchanged.
    EXPECT_EQ(w->txtDateTerminated->text(), QStringLiteral("12/31/2035"));
    w->cmdApply->click();
    EXPECT_EQ(readPS(id).text(QStringLiteral("dateterm")), QStringLiteral("20351231"));
    w->close();
}

TEST_F(PSTest, ValidationShowsEveryFaultUnderTheHeader)
{
    const struct {
        bool ps;
        const char* init;
        const char* term;
        QString message; // empty: saved
    } cases[] = {
        {false, "13/45/2024", "nonsense",
         QStringLiteral("Please correct the following data entry fields:\r\n\r\n"
                        "  - PRODUCT/SERVICE must be selected.\r\n\r\n"
                        "  - DATE INITIATED is not a valid date.\r\n\r\n"
                        "  - DATE TERMINATED is not a valid date.\r\n\r\n")},
        {false, "3/15/2024", "3/14/2024",
         QStringLiteral("Please correct the following data entry fields:\r\n\r\n"
                        "  - PRODUCT/SERVICE must be selected.\r\n\r\n"
                        "  - DATE TERMINATED cannot be before DATE INITIATED.\r\n\r\n")},
        {true, "bad", "3/14/2024",
         QStringLiteral("Please correct the following data entry fields:\r\n\r\n"
                        "  - DATE INITIATED is not a valid date.\r\n\r\n")},
        {true, "3/15/2024", "3/15/2024", QString()},
        {true, "", "", QString()},
    };
    // Unlike the customer window, every fault is listed under one header. A date that does not
    // parse skips the order check: in case three the start is "bad", so no "before" message
    // appears, even though 3/14 precedes 3/15. Equal dates, and two empty dates, save.
    for (const auto& c : cases) {
        frmPS* w = openPS(-1, true);
        ASSERT_NE(w, nullptr);
        m_prompts.clear();
        // Index -1 is no selection, which fails the product/service check.
        w->cboPS->setCurrentIndex(c.ps ? 0 : -1);
        w->txtDateInitiated->setText(QString::fromLatin1(c.init));
        w->txtDateTerminated->setText(QString::fromLatin1(c.term));
        w->cmdApply->click();
        if (c.message.isEmpty()) {
            EXPECT_GE(w->RowID, 1000) << c.init;
            EXPECT_TRUE(windowTexts().isEmpty()) << c.init;
        } else {
            EXPECT_EQ(w->RowID, -1) << c.init;
            EXPECT_TRUE(w->EM->InEditMode());
            EXPECT_EQ(windowTexts(), QStringList{c.message}) << c.init;
            // Queues Yes for the discard question that close() raises, since a refused save stays
            // in edit mode.
            m_prompts.button(MsgAnswer::Yes);
        }
        w->close();
    }
}

TEST_F(PSTest, DeletedCategoryLeavesTheComboEmptyAndTheSaveRefused)
{
    const qint32 gone = addCategory(QStringLiteral("Gone"), 2);
    const qint32 id = addPS(m_cust, gone, QStringLiteral("3/1/2024"), QString());
    // The category is deleted after the row was stored, so the row points at an id that no longer
    // exists.
    ASSERT_TRUE(DB().DeleteRecord(gone, DB().CategoryTable()));
    frmPS* w = openPS(id);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->cboPS->currentIndex(), -1);
    w->DoEditModeBtn();
    ASSERT_TRUE(w->EM->InEditMode());
    w->cmdApply->click();
    EXPECT_EQ(windowTexts(),
              QStringList{QStringLiteral("Please correct the following data entry fields:\r\n\r\n"
                                         "  - PRODUCT/SERVICE must be selected.\r\n\r\n")});
    EXPECT_TRUE(w->EM->InEditMode());
    // The mark stays while the window stays in edit mode.
    RecColl lock(DB().Customers2PSTable(), id, QStringLiteral("_lockinfo"));
    ASSERT_TRUE(DB().ReadRecord(lock, true));
    EXPECT_NE(lock.text(QStringLiteral("underedit")).trimmed(), QStringLiteral("0"));
    m_prompts.button(MsgAnswer::Yes);
    w->close();
}

TEST_F(PSTest, ActiveStatusFollowsTheTerminationDate)
{
    const struct {
        const char* term;
        const char* shown;
        bool red;
    } cases[] = {
        {"3/15/2024", "Active: YES", false}, {"3/14/2024", "Active: NO", true},    {"", "Active: YES", false},
        {"soon", "Active: YES", false},      {"12/31/2035", "Active: YES", false},
    };
    frmPS* w = openPS(-1, true);
    ASSERT_NE(w, nullptr);
    for (const auto& c : cases) {
        w->txtDateTerminated->setText(QString::fromLatin1(c.term));
        w->SetActiveStatus();
        EXPECT_EQ(w->lblActive->text(), QString::fromLatin1(c.shown)) << c.term;
        EXPECT_EQ(w->lblActive->styleSheet().contains(QStringLiteral("#FF0000")), c.red) << c.term;
    }
    m_prompts.button(MsgAnswer::Yes);
    w->close();
}

TEST_F(PSTest, CustomerDeletedMeanwhileStopsLoadEditAndSave)
{
    const qint32 id = addPS(m_cust, m_hardware, QStringLiteral("3/1/2024"), QString());
    frmPS* w = openPS(id);
    ASSERT_NE(w, nullptr);
    w->DoEditModeBtn();
    ASSERT_TRUE(w->EM->InEditMode());
    w->txtShortDesc->setText(QStringLiteral("changed"));
    // The owning customer is deleted while the record is open in edit mode.
    ASSERT_TRUE(DB().DeleteRecord(m_cust, DB().CustomerTable()));
    m_prompts.clear();
    w->cmdApply->click();
    EXPECT_EQ(windowTexts().last(), kNoCustomer);
    // Apply raises two messages in all, the last being the customer message; the other may come as
    // a box or as a window message, so only the total is checked. The change is not saved.
    EXPECT_EQ(windowTexts().size() + boxTexts().size(), 2);
    EXPECT_EQ(readPS(id).text(QStringLiteral("shortdesc")), QString());
    m_prompts.button(MsgAnswer::Yes);
    w->CancelButton->click();

    // Loading and Edit show only the customer message.
    m_prompts.clear();
    // A window built directly, without the main window, shows that loading alone already reports
    // the missing customer and leaves the fields empty.
    w = new frmPS;
    w->SetCustID(m_cust);
    w->Init(id, false);
    EXPECT_EQ(windowTexts(), QStringList{kNoCustomer});
    EXPECT_TRUE(w->txtShortDesc->text().isEmpty());
    m_prompts.clear();
    // The edit switch reports the same message and stays in view mode.
    w->DoEditModeBtn();
    EXPECT_EQ(windowTexts(), QStringList{kNoCustomer});
    EXPECT_FALSE(w->EM->InEditMode());
    w->close();
}

TEST_F(PSTest, DeleteRemovesTheRowAndItsFilesAndTellsTheCustomer)
{
    const qint32 withFiles = addPS(m_cust, m_hardware, QString(), QString());
    const qint32 without = addPS(m_cust, m_hardware, QString(), QString());
    const QString folder = DB().GetAttachmentSubDir(withFiles, QStringLiteral("_ps"));
    ASSERT_TRUE(QDir().mkpath(folder));
    file(QStringLiteral("x.txt"), "x");
    // Only the first record gets a file, so deletion is tried both with a folder and without one.
    ASSERT_TRUE(QFile::copy(m_temp.file(QStringLiteral("x.txt")), folder + QStringLiteral("/x.txt")));
    frmCustomer* customer = open(m_cust);
    ASSERT_EQ(customer->lvPS->topLevelItemCount(), 2);

    for (qint32 id : {withFiles, without}) {
        frmPS* w = openPS(id);
        ASSERT_NE(w, nullptr);
        w->DoEditModeBtn();
        ASSERT_TRUE(w->cmdDelete->isEnabled());
        m_prompts.clear();
        m_prompts.button(MsgAnswer::Yes);
        // Yes is queued before each Delete; the question names the caption and warns about
        // attachments.
        w->cmdDelete->click();
        ASSERT_FALSE(m_prompts.shown().isEmpty());
        EXPECT_EQ(m_prompts.shown().first().text,
                  QStringLiteral("Are you sure you want to *DELETE*  'Product/Service: Hardware @10:30:00 AM' and all "
                                 "of its attachments (if any)?"));
        EXPECT_EQ(m_prompts.shown().first().title, QStringLiteral("DELETE Confirmation"));
        // Each row is gone right after its Delete, which also updates the open customer list.
        EXPECT_FALSE(DB().CheckIfRecExists(DB().Customers2PSTable(), QStringLiteral("bcccust_ps.dbf"), id, true));
    }
    // The record's attachment folder is removed along with its file.
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(customer->lvPS->topLevelItemCount(), 0);
    // No empty frame stays behind in the main window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // After the deferred deletions, no MDI frame is left without its window.
    for (QMdiSubWindow* frame : m_main.findChildren<QMdiSubWindow*>())
        EXPECT_NE(frame->widget(), nullptr);
    EXPECT_TRUE(windowTexts().isEmpty());
}

TEST_F(PSTest, CaptionCalendarAndListButtons)
{
    frmPS* w = openPS(-1, true);
    ASSERT_NE(w, nullptr);
    w->txtShortDesc->setText(QStringLiteral("Disk"));
    w->SetWindowCaption();
    // With no category chosen, the caption shows only the short description and "...".
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Product/Service: Disk... @10:30:00 AM"));

    QStringList asked;
    QString answer = QStringLiteral("4/1/2024");
    // The calendar hook receives the field's current text and returns the chosen date; an empty
    // answer leaves the field as it was.
    frmPS::calendar() = [&](const QString& initial) {
        asked.append(initial);
        return answer;
    };
    w->cmdCalendar1->click();
    EXPECT_EQ(w->txtDateTerminated->text(), QStringLiteral("4/1/2024"));
    answer.clear();
    w->cmdCalendar0->click();
    EXPECT_EQ(w->txtDateInitiated->text(), QStringLiteral("3/15/2024"));
    // The first call came from the empty end date and the second from the filled start date, which
    // shows each button passes its own field.
    EXPECT_EQ(asked, (QStringList{QString(), QStringLiteral("3/15/2024")}));

    // The list editor deletes the shown category meanwhile.
    w->cboPS->setCurrentIndex(0);
    // The list editor is asked for type 2 and deletes the shown category meanwhile; after the
    // reload, the combo has no selection.
    frmPS::listEditor() = [&](qint32 type) {
        EXPECT_EQ(type, 2);
        DB().DeleteRecord(m_hardware, DB().CategoryTable());
    };
    w->cmdCatPS->click();
    EXPECT_EQ(w->cboPS->currentIndex(), -1);
    frmPS::calendar() = nullptr;
    frmPS::listEditor() = nullptr;
    m_prompts.button(MsgAnswer::Yes);
    w->close();
}

TEST_F(PSTest, ACustomLabelWithAnAmpersandShowsAndPrintsAsTyped)
{
    ASSERT_TRUE(DB().SetParamValue(QStringLiteral("bcccust_ps.dbf_custom1"), QStringLiteral("R&D Code")));
    frmPS* w = openPS(-1, true);
    ASSERT_NE(w, nullptr);
    // The "&" is doubled on the label so that it shows literally and takes no Alt key.
    EXPECT_EQ(w->lblCustom1->text(), QStringLiteral("R&&D Code:"));
    EXPECT_TRUE(QKeySequence::mnemonic(w->lblCustom1->text()).isEmpty());
    w->txtCust1->setEditText(QStringLiteral("Lab 4"));
    // In the text, the label appears as typed, padded to a 28-character column: "R&D Code:" is 9
    // characters plus 19 spaces.
    EXPECT_TRUE(w->FormContent().contains(QStringLiteral("\r\nR&D Code:                   Lab 4\r\n")))
        << w->FormContent().toStdString();
    m_prompts.button(MsgAnswer::Yes);
    w->close();
}

TEST_F(PSTest, TextHasTheFixedLayoutAndGoesToTheCustomerByMail)
{
    // This label is 29 characters long, one over the 28-character column.
    ASSERT_TRUE(
        DB().SetParamValue(QStringLiteral("bcccust_ps.dbf_contno"), QStringLiteral("A very long contract label xx")));
    frmPS* w = openPS(-1, true);
    ASSERT_NE(w, nullptr);
    w->cboPS->setCurrentIndex(0);
    w->txtShortDesc->setText(QStringLiteral("Disk"));
    w->txtContractNumber->setText(QStringLiteral("C-7"));
    w->txtNote->setPlainText(QStringLiteral("one\ntwo"));
    // The 29-character label is cut to 28 ("...label x") with no space before the value. Newlines
    // in the notes become CR-LF, and the empty end date is followed by the active status.
    const QString expected = QStringLiteral("PRODUCT/SERVICE DETAILS\r\n\r\n"
                                            "Customer Name:              Acme\r\n"
                                            "Product/Service:            Hardware\r\n"
                                            "Short Description:          Disk\r\n\r\n"
                                            "A very long contract label xC-7\r\n"
                                            "Tracking Number:            \r\n"
                                            "Contract Type:              \r\n\r\n"
                                            "Contract Duration:          \r\n"
                                            "Date Initiated:             3/15/2024\r\n"
                                            "Date Terminated:             (Active: YES) \r\n\r\n"
                                            "Custom 1:                   \r\n"
                                            "Custom 2:                   \r\n\r\n"
                                            "Notes:\r\n"
                                            "one\r\ntwo\r\n\r\n"
                                            "Last Modified By:           \r\n"
                                            "Last Modified On:           \r\n"
                                            "Last Modified At:           \r\n\r\n");
    EXPECT_EQ(w->FormContent(), expected);

    QStringList sent;
    // Records the mail arguments instead of sending; it captures a local by reference, hence the
    // reset below.
    frmPS::mailSender() = [&](const QString& to, const QString& subject, const QString& body) {
        sent = {to, subject, body};
        return true;
    };
    w->cmdEmail->click();
    // The mail goes to the customer's default address, with a placeholder subject and the form
    // text as its body.
    EXPECT_EQ(sent,
              (QStringList{QStringLiteral("info@acme.test"),
                           QStringLiteral("<<Verify Email Address and Enter Subject>>"), expected}));
    frmPS::mailSender() = nullptr;
    m_prompts.button(MsgAnswer::Yes);
    w->close();
}

// --- Attachments ---------------------------------------------------------------

class AttachTest : public PSTest {
protected:
    AttachTest()
    {
        // A saved record with no dates, opened in view mode and switched to edit mode. m_folder is
        // where its attachments go; it does not exist until the first attach.
        m_id = addPS(m_cust, m_hardware, QString(), QString());
        w = openPS(m_id);
        w->DoEditModeBtn();
        a = w->ACtl;
        m_folder = DB().GetAttachmentSubDir(m_id, QStringLiteral("_ps"));
    }
    ~AttachTest() override
    {
        // Queues Yes for the discard question, since the window is normally still in edit mode;
        // the null check only covers tests that cleared w.
        m_prompts.clear();
        m_prompts.button(MsgAnswer::Yes);
        if (w)
            w->close();
    }

    void attach(const QString& path)
    {
        // The path is queued as the answer to the attach button's file dialog.
        m_prompts.text(path);
        a->cmdAttach->click();
    }
    QStringList names() const
    {
        QStringList list;
        // The first column of each row, in the list's own order.
        for (int i = 0; i < a->lv->topLevelItemCount(); ++i)
            list.append(a->lv->topLevelItem(i)->text(0));
        return list;
    }
    // The list's order among names that differ only in letter case is not fixed.
    QStringList sortedNames() const
    {
        QStringList list = names();
        list.sort();
        return list;
    }

    qint32 m_id = -1;
    frmPS* w = nullptr;
    AttachmentsCtl* a = nullptr;
    QString m_folder;
};

TEST_F(AttachTest, FirstAttachMakesTheFolderAndSameNameAsksFirst)
{
    EXPECT_TRUE(names().isEmpty());
    EXPECT_TRUE(a->cmdAttach->isEnabled());
    // With nothing attached or selected, only Attach is enabled.
    EXPECT_FALSE(a->cmdRemove->isEnabled());
    EXPECT_FALSE(a->cmdSaveAs->isEnabled());
    EXPECT_FALSE(a->cmdView->isEnabled());
    ASSERT_FALSE(QFileInfo::exists(m_folder));

    attach(file(QStringLiteral("a.txt"), "first"));
    attach(file(QStringLiteral("b.txt"), "bee"));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
    // The file just attached becomes the selected row.
    EXPECT_EQ(SysUI().LvGetSelectedItemText(a->lv), QStringLiteral("b.txt"));
    EXPECT_EQ(m_prompts.shown().last().file.title, QStringLiteral("Open file to attach"));

    // Same name: No keeps the old bytes, Yes replaces them.
    const QString again = file(QStringLiteral("a.txt"), "second");
    m_prompts.clear();
    // No on the overwrite question keeps the old bytes; Yes then replaces them and selects that
    // row.
    m_prompts.text(again).button(MsgAnswer::No);
    a->cmdAttach->click();
    EXPECT_EQ(boxTexts(),
              QStringList{QStringLiteral(
                  "a.txt is already attached to this document. Do you want to overwrite existing attachment?")});
    EXPECT_EQ(bytes(m_folder + QStringLiteral("/a.txt")), QByteArray("first"));
    m_prompts.text(again).button(MsgAnswer::Yes);
    a->cmdAttach->click();
    EXPECT_EQ(bytes(m_folder + QStringLiteral("/a.txt")), QByteArray("second"));
    EXPECT_EQ(SysUI().LvGetSelectedItemText(a->lv), QStringLiteral("a.txt"));

    // A source gone meanwhile: the old attachment stays whole.
    QFile::remove(again);
    m_prompts.clear();
    m_prompts.text(again).button(MsgAnswer::Yes);
    a->cmdAttach->click();
    // The copy fails because the source is gone; the error ends with the copy function's name, and
    // the old attachment keeps its content.
    EXPECT_TRUE(m_prompts.last().text.endsWith(QStringLiteral("clsSystem_FileCopyFn")))
        << m_prompts.last().text.toStdString();
    EXPECT_EQ(bytes(m_folder + QStringLiteral("/a.txt")), QByteArray("second"));

    // The attachment itself is not copied onto itself.
    m_prompts.clear();
    // A path with "/./" in it names the attachment itself; it is compared as a file, not as text,
    // so it is refused as identical.
    m_prompts.text(m_folder + QStringLiteral("/./a.txt"));
    a->cmdAttach->click();
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("Source and Destination files are identical!")});
    EXPECT_EQ(bytes(m_folder + QStringLiteral("/a.txt")), QByteArray("second"));
}

TEST_F(AttachTest, SaveAsCopiesOutButNeverOntoItself)
{
    attach(file(QStringLiteral("Report.TXT"), "report"));
    EXPECT_EQ(names(), QStringList{QStringLiteral("Report.TXT")});
    const QString out = m_temp.file(QStringLiteral("out.txt"));
    m_prompts.clear();
    m_prompts.text(out);
    a->cmdSaveAs->click();
    ASSERT_GE(m_prompts.shown().size(), 2);
    // The save dialog suggests "Copy of " plus the name, and a box confirms the path saved.
    EXPECT_EQ(m_prompts.shown().first().file.fileName, QStringLiteral("Copy of Report.TXT"));
    EXPECT_EQ(m_prompts.shown().first().file.title, QStringLiteral("Save Attachment As..."));
    EXPECT_EQ(boxTexts(), QStringList{out + QStringLiteral(" has been saved!")});
    EXPECT_EQ(bytes(out), QByteArray("report"));

    const QString source = m_folder + QStringLiteral("/Report.TXT");
    const QString link = m_temp.file(QStringLiteral("link.txt"));
    // A link to the attachment and a "/./" spelling of its path are both the same file, so each is
    // refused and the source is untouched.
    ASSERT_TRUE(QFile::link(source, link));
    for (const QString& same : {source, link, m_folder + QStringLiteral("/./Report.TXT")}) {
        m_prompts.clear();
        m_prompts.text(same);
        a->cmdSaveAs->click();
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("Source and Destination files are identical!")})
            << same.toStdString();
        EXPECT_EQ(bytes(source), QByteArray("report")) << same.toStdString();
    }

    // A destination under a plain file fails and reports nothing saved.
    m_prompts.clear();
    // A destination inside a plain file cannot be created; exactly two prompts appear, the dialog
    // and the copy error, and there is no "saved" box.
    m_prompts.text(out + QStringLiteral("/inside.txt"));
    a->cmdSaveAs->click();
    ASSERT_EQ(m_prompts.shown().size(), 2);
    EXPECT_TRUE(m_prompts.last().text.endsWith(QStringLiteral("clsSystem_FileCopyFn")))
        << m_prompts.last().text.toStdString();
}

TEST_F(AttachTest, RenameStaysInTheFolderAndNeverReplaces)
{
    attach(file(QStringLiteral("a.txt"), "a"));
    attach(file(QStringLiteral("b.txt"), "b"));
    ASSERT_TRUE(SysUI().LvSelectItemByText(a->lv, QStringLiteral("a.txt")));
    // Each rejected name breaks a different rule: path separators or dots, an empty name, an
    // absolute path, 256 bytes, 128 × "é" (2 bytes each in UTF-8, so 256 bytes), a NUL, and a lone
    // surrogate that cannot be encoded. Each gets the same message and leaves the folder
    // untouched.
    for (const QString& bad :
         {QStringLiteral("../x"), QStringLiteral("a/b"), QString(), QStringLiteral(".."), QStringLiteral("."),
          m_temp.file(QStringLiteral("x")), QString(256, QLatin1Char('n')), QString(128, QChar(0xE9)),
          QStringLiteral("x") + QChar(0) + QStringLiteral("y"), QStringLiteral("x") + QChar(0xDC80)}) {
        m_prompts.clear();
        EXPECT_FALSE(a->RenameSelected(bad)) << bad.toStdString();
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("'") + bad + QStringLiteral("' is not a valid file name.")})
            << bad.toStdString();
    }
    EXPECT_EQ(QDir(m_folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}));

    // A link that holds a name, even one that leads nowhere, is never
    // written through.
    const QString nowhere = m_temp.file(QStringLiteral("nowhere.txt"));
    // l.txt is a link in the folder that leads nowhere. Renaming onto it is refused even after
    // Yes, and the link's target is never created.
    ASSERT_TRUE(QFile::link(nowhere, m_folder + QStringLiteral("/l.txt")));
    m_prompts.clear();
    m_prompts.button(MsgAnswer::Yes);
    EXPECT_FALSE(a->RenameSelected(QStringLiteral("l.txt")));
    EXPECT_FALSE(QFileInfo::exists(nowhere));
    EXPECT_EQ(QFileInfo(m_folder + QStringLiteral("/l.txt")).symLinkTarget(), nowhere);
    EXPECT_EQ(bytes(m_folder + QStringLiteral("/a.txt")), QByteArray("a"));
    ASSERT_TRUE(QFile::remove(m_folder + QStringLiteral("/l.txt")));
    m_prompts.clear();
    m_prompts.button(MsgAnswer::Yes);
    // Renaming onto an existing attachment asks first, then refuses even after Yes, leaving both
    // files as they were.
    EXPECT_FALSE(a->RenameSelected(QStringLiteral("b.txt")));
    EXPECT_EQ(boxTexts().first(), QStringLiteral("Are you sure you want to rename 'a.txt' to 'b.txt' ?"));
    EXPECT_EQ(bytes(m_folder + QStringLiteral("/a.txt")), QByteArray("a"));
    EXPECT_EQ(bytes(m_folder + QStringLiteral("/b.txt")), QByteArray("b"));
    // "../x", resolved from the record's folder, would land directly in the attachments folder;
    // nothing was created there.
    EXPECT_FALSE(QFileInfo::exists(DB().AttachPath() + QStringLiteral("/x")));

    // An in-place edit renames after Yes; No puts the name back.
    QTreeWidgetItem* item = a->lv->currentItem();
    m_prompts.clear();
    m_prompts.button(MsgAnswer::No);
    // Editing the item's text starts the rename. processEvents lets the handler run, and No puts
    // the old text back.
    item->setText(0, QStringLiteral("c.txt"));
    QCoreApplication::processEvents();
    EXPECT_EQ(item->text(0), QStringLiteral("a.txt"));
    m_prompts.button(MsgAnswer::Yes);
    item->setText(0, QStringLiteral("c.txt"));
    QCoreApplication::processEvents();
    EXPECT_EQ(bytes(m_folder + QStringLiteral("/c.txt")), QByteArray("a"));
    EXPECT_FALSE(QFileInfo::exists(m_folder + QStringLiteral("/a.txt")));

    // Enter ends the edit and renames, without opening the file too.
    w->show();
    w->TabCtl->setCurrentIndex(2);
    a->lv->setFocus();
    ASSERT_TRUE(SysUI().LvSelectItemByText(a->lv, QStringLiteral("c.txt")));
    a->lv->editItem(a->lv->currentItem(), 0);
    auto* editor = a->lv->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // An in-place editor opened by editItem, as a user's edit would be.
    editor->setText(QStringLiteral("d.txt"));
    // m_launched collects the programs started, so an empty list means Return did not also open
    // the file.
    m_launched.clear();
    m_prompts.clear();
    m_prompts.button(MsgAnswer::Yes);
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor commits at the next turn of the event loop, and the
    // question comes at the turn after it.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(bytes(m_folder + QStringLiteral("/d.txt")), QByteArray("a"));
    EXPECT_TRUE(m_launched.isEmpty()) << (m_launched.isEmpty()
                                              ? std::string()
                                              : m_launched.first().join(QLatin1Char(' ')).toStdString());
}

// Hostile names: whatever name a chosen file has, its copy stays a file of
// the record's folder, and nothing there (a link, a folder, a name the
// file system takes for another) is replaced without the question, nor
// written through.
TEST_F(AttachTest, AttachedNamesStayFilesOfTheRecordsFolder)
{
    const QString src = m_temp.file(QStringLiteral("src"));
    ASSERT_TRUE(QDir().mkpath(src + QStringLiteral("/sub")));
    auto put = [](const QString& path, const QByteArray& content) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(content);
    };
    // 251 + 4 = 255 bytes, the longest name accepted here.
    const QString longest = QString(251, QLatin1Char('l')) + QStringLiteral(".txt"); // 255 bytes
    put(src + QStringLiteral("/evil.txt"), "evil");
    put(src + QLatin1Char('/') + longest, "long");
    // A name that is not valid text: what a dialog makes of it is another name.
    const QByteArray raw = QFile::encodeName(src) + "/\xff\xfe.txt";
    const int fd = ::open(raw.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // 127 × 2 bytes for "é" plus 4 is 258 bytes, over the 255 limit.
    const QString tooLong = QString(127, QChar(0xE9)) + QStringLiteral(".txt"); // 258 bytes

    const struct {
        QString chosen;
        QString attached; // the one new file of the record's folder; "" for none
        QString message;  // the one message box; "" for none; "*" and an ending: an error box that ends so
    } cases[] = {
        {src + QStringLiteral("/sub/../evil.txt"), QStringLiteral("evil.txt"), QString()},
        {src + QStringLiteral("/sub/.."), QString(), QStringLiteral("'..' is not a valid file name.")},
        {src + QLatin1Char('/') + longest, longest, QString()},
        {src + QLatin1Char('/') + tooLong, QString(),
         QStringLiteral("'") + tooLong + QStringLiteral("' is not a valid file name.")},
        {QFile::decodeName(raw), QString(), QStringLiteral("*clsSystem_FileCopyFn")},
        {src + QStringLiteral("/x") + QChar(0xDC80), QString(),
         QStringLiteral("'x") + QChar(0xDC80) + QStringLiteral("' is not a valid file name.")},
    };
    for (const auto& c : cases) {
        const QStringList before = QDir(m_folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        m_prompts.clear();
        attach(c.chosen);
        // The entries present before the attach are removed, so added holds only what this attach
        // created.
        QStringList added = QDir(m_folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        for (const QString& name : before)
            added.removeOne(name);
        EXPECT_EQ(added, c.attached.isEmpty() ? QStringList() : QStringList{c.attached}) << c.chosen.toStdString();
        // The attachments folder must still hold only the record's folder, which shows nothing
        // landed beside it.
        EXPECT_EQ(QDir(DB().AttachPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{QFileInfo(m_folder).fileName()})
            << c.chosen.toStdString();
        const QStringList shown = boxTexts();
        if (c.message.isEmpty())
            EXPECT_TRUE(shown.isEmpty()) << c.chosen.toStdString() << ": "
                                         << shown.join(QLatin1Char('|')).toStdString();
        else if (c.message.startsWith(QLatin1Char('*')))
            EXPECT_TRUE(shown.size() == 1 && shown.first().endsWith(c.message.mid(1))) << c.chosen.toStdString();
        else
            EXPECT_EQ(shown, QStringList{c.message}) << c.chosen.toStdString();
    }
    EXPECT_EQ(bytes(m_folder + QLatin1Char('/') + longest), QByteArray("long"));

    // What holds a name in the folder: a link to a file outside, a link to
    // nowhere, a folder. Each is the existing attachment the question names;
    // No leaves it, Yes replaces the entry, never what a link leads to.
    const QString victim = m_temp.file(QStringLiteral("victim.txt"));
    put(victim, "victim");
    const QString nowhere = m_temp.file(QStringLiteral("nowhere.txt"));
    // a.txt links to a file outside, b.txt links to nowhere, and c.txt is a folder; each takes up
    // a name an attach will ask about.
    ASSERT_TRUE(QFile::link(victim, m_folder + QStringLiteral("/a.txt")));
    ASSERT_TRUE(QFile::link(nowhere, m_folder + QStringLiteral("/b.txt")));
    ASSERT_TRUE(QDir(m_folder).mkdir(QStringLiteral("c.txt")));
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        const QString chosen = src + QLatin1Char('/') + QLatin1String(name);
        put(chosen, "new");
        const QString question = QLatin1String(name)
            + QStringLiteral(" is already attached to this document. Do you want to overwrite "
                             "existing attachment?");
        m_prompts.clear();
        m_prompts.text(chosen).button(MsgAnswer::No);
        a->cmdAttach->click();
        EXPECT_EQ(boxTexts(), QStringList{question}) << name;
        m_prompts.clear();
        // Yes replaces a link entry with a plain file and never writes through it. The victim
        // keeps its content and nowhere.txt is never created.
        m_prompts.text(chosen).button(MsgAnswer::Yes);
        a->cmdAttach->click();
        EXPECT_EQ(boxTexts().value(0), question) << name;
        EXPECT_EQ(bytes(victim), QByteArray("victim")) << name;
        EXPECT_FALSE(QFileInfo::exists(nowhere)) << name;
    }
    EXPECT_EQ(bytes(m_folder + QStringLiteral("/a.txt")), QByteArray("new"));
    EXPECT_FALSE(QFileInfo(m_folder + QStringLiteral("/a.txt")).isSymLink());
    EXPECT_EQ(bytes(m_folder + QStringLiteral("/b.txt")), QByteArray("new"));
    // The folder c.txt stays a folder: the copy onto it fails and ends in the copy error checked
    // below.
    EXPECT_TRUE(QFileInfo(m_folder + QStringLiteral("/c.txt")).isDir()); // a folder is not replaced by a file
    EXPECT_TRUE(m_prompts.last().text.endsWith(QStringLiteral("clsSystem_FileCopyFn")))
        << m_prompts.last().text.toStdString();
}

// The users of a database are accounts of one group: a record's folder and
// the files attached to it are theirs as the attachments folder is, set-
// group-ID bit included, whatever the umask.
TEST_F(AttachTest, RecordFoldersAndAttachedFilesAreSharedLikeTheAttachmentsFolder)
{
    // A 022 umask would clear group write; the expected modes below still have it, so the code
    // sets modes explicitly.
    const mode_t umaskBefore = ::umask(022);
    const unsigned group = bmtest::handableGroup();
    const QByteArray attachments = QFile::encodeName(DB().AttachPath());
    ASSERT_EQ(::chown(attachments.constData(), uid_t(-1), gid_t(group)), 0);
    const QString source = file(QStringLiteral("a.txt"), "a");
    // With 0775 and then 02775 on the attachments folder, a newly made record folder takes the
    // same mode and group, set-group-ID bit included, while an attached file is always 0664 with
    // that group.
    for (const unsigned mode : {0775u, 02775u}) {
        ASSERT_EQ(::chmod(attachments.constData(), mode), 0);
        // The record folder is removed each round so that the attach creates it again under the
        // new mode.
        ASSERT_TRUE(QDir(m_folder).removeRecursively());
        attach(source);
        EXPECT_EQ(bmtest::fileAccess(m_folder), bmtest::accessText(mode, group));
        EXPECT_EQ(bmtest::fileAccess(m_folder + QStringLiteral("/a.txt")), bmtest::accessText(0664, group));
    }
    ::umask(umaskBefore);
}

// Letter case makes names different files: each is listed, selected, saved,
// attached and renamed as itself.
TEST_F(AttachTest, NamesThatDifferInLetterCaseAreTwoFiles)
{
    const QString upper = m_temp.file(QStringLiteral("up"));
    ASSERT_TRUE(QDir().mkpath(upper));
    {
        QFile f(upper + QStringLiteral("/Report.pdf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("upper");
    }
    attach(upper + QStringLiteral("/Report.pdf"));
    m_prompts.clear();
    // A name that differs only in letter case is another file, so no overwrite question is asked.
    attach(file(QStringLiteral("report.pdf"), "lower")); // no question: another name
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(sortedNames(), (QStringList{QStringLiteral("Report.pdf"), QStringLiteral("report.pdf")}));
    // The attach just made is the one selected.
    EXPECT_EQ(SysUI().LvGetSelectedItemKey(a->lv), QStringLiteral("report.pdf"));
    EXPECT_EQ(bytes(m_folder + QStringLiteral("/Report.pdf")), QByteArray("upper"));
    EXPECT_EQ(bytes(m_folder + QStringLiteral("/report.pdf")), QByteArray("lower"));

    // Save As onto the other spelling is a copy, not the file itself.
    ASSERT_TRUE(SysUI().LvSelectItem(a->lv, QStringLiteral("Report.pdf")));
    const QString other = m_folder + QStringLiteral("/REPORT.pdf");
    m_prompts.clear();
    // Save As onto the other spelling creates a third file instead of being refused as identical.
    m_prompts.text(other);
    a->cmdSaveAs->click();
    EXPECT_EQ(boxTexts(), QStringList{other + QStringLiteral(" has been saved!")});
    EXPECT_EQ(bytes(other), QByteArray("upper"));

    // A rename that changes only the letter case is a rename; onto the
    // other file's name it is refused.
    a->LoadLV();
    ASSERT_TRUE(SysUI().LvSelectItem(a->lv, QStringLiteral("REPORT.pdf")));
    QTreeWidgetItem* item = a->lv->currentItem();
    m_prompts.clear();
    m_prompts.button(MsgAnswer::Yes);
    // Renaming onto report.pdf, which exists, is refused: the row's text goes back and the
    // lower-case file keeps its bytes.
    item->setText(0, QStringLiteral("report.pdf"));
    QCoreApplication::processEvents();
    EXPECT_EQ(item->text(0), QStringLiteral("REPORT.pdf"));
    EXPECT_EQ(bytes(m_folder + QStringLiteral("/report.pdf")), QByteArray("lower"));
    m_prompts.button(MsgAnswer::Yes);
    // A rename that changes only the letter case is asked and done, and the old spelling is gone.
    item->setText(0, QStringLiteral("RePort.pdf"));
    QCoreApplication::processEvents();
    EXPECT_EQ(boxTexts().last(), QStringLiteral("Are you sure you want to rename 'REPORT.pdf' to 'RePort.pdf' ?"));
    EXPECT_EQ(bytes(m_folder + QStringLiteral("/RePort.pdf")), QByteArray("upper"));
    EXPECT_FALSE(QFileInfo::exists(other));
    a->LoadLV();
    EXPECT_EQ(sortedNames(),
              (QStringList{QStringLiteral("RePort.pdf"), QStringLiteral("Report.pdf"), QStringLiteral("report.pdf")}));
}

TEST_F(AttachTest, RemoveViewAndViewMode)
{
    attach(file(QStringLiteral("a.txt"), "a"));
    m_prompts.clear();
    m_prompts.button(MsgAnswer::No);
    // No on the remove question keeps the file, and only that one question is asked.
    a->cmdRemove->click();
    ASSERT_EQ(m_prompts.shown().size(), 1);
    EXPECT_EQ(m_prompts.shown().first().text,
              QStringLiteral("Are you sure you want to PERMANENTLY DELETE this attachment: 'a.txt' ?"));
    EXPECT_EQ(m_prompts.shown().first().style, MsgStyle::YesNoCancel + MsgStyle::Question + MsgStyle::DefaultButton2);
    EXPECT_TRUE(QFileInfo::exists(m_folder + QStringLiteral("/a.txt")));

    m_launched.clear();
    a->cmdView->click();
    ASSERT_EQ(m_launched.size(), 1);
    // View opens the file with xdg-open and the attachment's path; Return on the list opens it a
    // second time.
    EXPECT_EQ(m_launched.first(), (QStringList{QStringLiteral("xdg-open"), m_folder + QStringLiteral("/a.txt")}));
    QTest::keyClick(a->lv, Qt::Key_Return);
    EXPECT_EQ(m_launched.size(), 2);

    // View mode: only Save As and View.
    m_prompts.button(MsgAnswer::Yes);
    w->DoEditModeBtn();
    ASSERT_FALSE(w->EM->InEditMode());
    EXPECT_TRUE(a->isEnabled());
    EXPECT_TRUE(a->cmdSaveAs->isEnabled());
    EXPECT_TRUE(a->cmdView->isEnabled());
    EXPECT_FALSE(a->cmdAttach->isEnabled());
    EXPECT_FALSE(a->cmdRemove->isEnabled());
    // In view mode only Save As and View stay enabled, and a rename is refused without touching
    // the file.
    EXPECT_FALSE(a->RenameSelected(QStringLiteral("z.txt")));
    EXPECT_TRUE(QFileInfo::exists(m_folder + QStringLiteral("/a.txt")));

    w->DoEditModeBtn();
    m_prompts.clear();
    m_prompts.button(MsgAnswer::Yes);
    // Back in edit mode, Yes removes both the file and its row.
    a->cmdRemove->click();
    EXPECT_FALSE(QFileInfo::exists(m_folder + QStringLiteral("/a.txt")));
    EXPECT_TRUE(names().isEmpty());
}

} // namespace

namespace {

TEST_F(PSTest, DeleteOfALockedRowKeepsTheWindowAndTheFiles)
{
    const qint32 id = addPS(m_cust, m_hardware, QString(), QString());
    const QString folder = DB().GetAttachmentSubDir(id, QStringLiteral("_ps"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(file(QStringLiteral("x.txt"), "x"), folder + QStringLiteral("/x.txt")));
    frmPS* w = openPS(id);
    ASSERT_NE(w, nullptr);
    w->DoEditModeBtn();
    ASSERT_TRUE(w->EM->InEditMode());
    code4lockDelay(DB().CBEngine(), 5);
    {
        // Another holder of a lock on the product/service table, kept only for this block, so the
        // Delete below meets a locked row.
        bmtest::LockHolder other(DB().Customers2PSTable(), 1);
        ASSERT_TRUE(other.holding());
        m_prompts.clear();
        m_prompts.button(MsgAnswer::Yes);
        w->cmdDelete->click();
    }
    // The delete question comes first, then the message about the lock.
    ASSERT_GE(m_prompts.shown().size(), 2); // the question and the lock message
    EXPECT_TRUE(m_prompts.shown().at(1).text.startsWith(QStringLiteral("RECORD LOCKED: Unable to Delete from ")));
    EXPECT_TRUE(w->EM->InEditMode());
    // After the refused delete, the row, its attachment and edit mode all stay.
    EXPECT_TRUE(DB().CheckIfRecExists(DB().Customers2PSTable(), QStringLiteral("bcccust_ps.dbf"), id, true));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/x.txt")));
    m_prompts.button(MsgAnswer::Yes);
    w->close();
}

} // namespace
