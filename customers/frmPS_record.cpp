/*
 * Loads, shows, checks and stores one product or service record of a customer. LoadData fills the
 * pick lists through InitControls and shows the customer's name. For a stored row it then reads
 * the fields into the controls, the attachments and the last-edit stamp; a new row only gets
 * today's date as its start date. SaveData validates, checks that the owner and the row still
 * exist, gathers the fields through collectFields, stores them and tells the main window. After
 * each call that may show a box, a QPointer guard is checked, because the window can be closed
 * while the box is open.
 */
#include "customers/frmPS.h"

#include "common/Clock.h"
#include "common/PromptService.h"
#include "common/WaitCursor.h"
#include "common/clsSystem.h"
#include "common/ui/AttachmentsCtl.h"
#include "common/ui/Caption.h"
#include "common/ui/clsSystemUI.h"
#include "data/RecColl.h"
#include "data/clsDB.h"
#include "data/ui/clsDBUI.h"
#include "forms/EditModeCtl.h"
#include "forms/MainWindow.h"
#include "forms/RecordControls.h"
#include "forms/RecordFrame.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

using RecordControls::loadCategories;
using RecordControls::selectCategory;

// The critical box used when the owning customer is gone, shown without a help link.
void frmPS::NoCustomerMsg()
{
    Sys().ShowMsg(QStringLiteral("The Customer record to which this Product/Service record belongs no longer exists "
                                 "or is inaccessible."),
                  MsgIcon::Critical, MsgHelp::None);
}

// The lists fill in this order and stop at the first failure, so the base class's control setup
// runs only when all five lists were read.
void frmPS::InitControls()
{
    // A list that cannot be read says so in a box, behind which the window
    // may be closed: the fills stop at the first whose list went.
    if (!loadCategories(cboPS, CatType::ProductService, false)
        || !loadCategories(cboContractType, CatType::ContractType, true)
        || !loadCategories(cboContractDuration, CatType::ContractDuration, true)
        || !loadCategories(txtCust1, CatType::PSCustom1, false) || !loadCategories(txtCust2, CatType::PSCustom2, false))
        return;
    RecordForm::InitControls();
}

// Each read that fails says so in a box (the row or its customer another
// user deleted, a table out of reach), behind which the window may be
// closed: it stops at the first read after which it is gone.
void frmPS::LoadData()
{
    const WaitCursor busy;
    // QPointer turns null once the window is deleted, so each check of alive returns before any
    // member of a freed window is used.
    const QPointer<frmPS> alive(this);
    InitControls();
    if (!alive || !ownerStillThere(true)) {
        return;
    }
    // The name comes from the customer identifier set through SetCustID; for a stored row it is
    // read again from the row's own owner.
    const QString customer = DB().GetCustomername(m_custId);
    if (!alive)
        return;
    showAsTyped(lblCustomer, customer);
    // Any RowID below 1 counts as a new record: only DATE INITIATED is prefilled, with the current
    // date in short form.
    if (RowID < 1) {
        txtDateInitiated->setText(Sys().CurrDateShort());
    } else {
        SetTagVariant();
        // A row that is gone leaves the fields empty, skips the attachments and the stamp, and the
        // caption is still set.
        const bool stored = DB().CheckIfRecExists(table().path, table().file, RowID, false);
        if (!alive)
            return;
        if (stored) {
            RecColl coll(table().path, RowID, table().rectype);
            coll.set(QStringLiteral("_tablename"), table().file);
            // If the read fails, the controls keep what they showed, but the attachments and the
            // last-edit stamp are still filled below.
            if (readRecord(coll)) {
                auto text = [&coll](const char* field) { return coll.text(QString::fromLatin1(field)); };
                auto date = [&text](const char* field) {
                    return Sys().DBDateToDislayDate(text(field), QStringLiteral("Short Date"));
                };
                // The row's own custid replaces the one passed in, so the name shown is the one of
                // the stored owner.
                m_custId = coll.value(QStringLiteral("custid")).toInt();
                const QString owner = DB().GetCustomername(m_custId);
                if (!alive)
                    return;
                showAsTyped(lblCustomer, owner);
                // Category choices are stored as row identifiers, which are selected by
                // identifier; the two custom quick lists keep plain text and get it through
                // setEditText.
                selectCategory(cboPS, coll.value(QStringLiteral("psid")).toInt());
                selectCategory(cboContractType, coll.value(QStringLiteral("conttype")).toInt());
                selectCategory(cboContractDuration, coll.value(QStringLiteral("contdur")).toInt());
                txtShortDesc->setText(text("shortdesc"));
                txtContractNumber->setText(text("contno"));
                txtTrackNo->setText(text("trackno"));
                // Dates are stored in database form and shown as short display dates.
                txtDateInitiated->setText(date("dateinit"));
                txtDateTerminated->setText(date("dateterm"));
                // This runs after the termination date is filled, so the active mark matches the
                // loaded date.
                SetActiveStatus();
                txtCust1->setEditText(text("custom1"));
                txtCust2->setEditText(text("custom2"));
                txtNote->setPlainText(text("notes"));
            }
            if (!alive)
                return;
            coll.clear();
            // The attachments list lets other events run as it fills.
            InitATC();
            if (!alive)
                return;
            UpdateLastEditCtl();
            if (!alive)
                return;
        }
    }
    // Built from the chosen product or service and the short description, for new and stored
    // records alike.
    SetWindowCaption();
}

void frmPS::SetUI()
{
    RecordForm::SetUI();
    // The active mark is hidden while editing. Refresh works only outside edit mode and Delete
    // only inside it, and both only for a stored record.
    const bool edit = EM->InEditMode();
    const bool stored = RowID >= 0;
    lblActive->setVisible(!edit);
    cmdRefresh->setEnabled(stored && !edit);
    cmdDelete->setEnabled(stored && edit);
    lblEdit->setVisible(stored);
    // The attachments of a new record wait for its first save.
    TabCtl->setTabEnabled(2, stored);
    lblNewPS->setVisible(!stored);
    SetActiveStatus();
}

void frmPS::SetActiveStatus()
{
    // A termination date that is empty or unreadable gives an invalid QDate and shows YES. A date
    // of today also shows YES, because the test is strict; yesterday gives a red "Active: NO".
    const QString text = txtDateTerminated->text().trimmed();
    const QDate end = Sys().isDate(text) ? Sys().readDate(text) : QDate();
    const bool ended = end.isValid() && end < Clock::today();
    lblActive->setText(ended ? QStringLiteral("Active: NO") : QStringLiteral("Active: YES"));
    lblActive->setStyleSheet(ended ? QStringLiteral("color: #FF0000") : QStringLiteral("color: #000000"));
}

void frmPS::SetWindowCaption()
{
    setWindowTitle(RecordFrame::caption(QStringLiteral("Product/Service"), cboPS->currentText(), txtShortDesc->text()));
}

void frmPS::InitATC()
{
    // Only a saved row has an attachment folder, so a new record leaves the control as it is.
    if (RowID > 0)
        ACtl->Init(DB().GetAttachmentSubDir(RowID, QStringLiteral("_ps")));
}

bool frmPS::ValidateData()
{
    // All faults are gathered into one box, each followed by two line breaks. Empty dates are
    // allowed, and the order of the dates is checked only when both are valid; the same day on
    // both passes, since only greater-than is a fault.
    const QString crlf2 = Sys().CRLF(2);
    QString faults;
    if (cboPS->currentIndex() < 0)
        faults += QStringLiteral("  - PRODUCT/SERVICE must be selected.") + crlf2;
    const QString init = txtDateInitiated->text().trimmed();
    const QString term = txtDateTerminated->text().trimmed();
    const bool initOk = !init.isEmpty() && Sys().isDate(init);
    const bool termOk = !term.isEmpty() && Sys().isDate(term);
    if (!init.isEmpty() && !initOk)
        faults += QStringLiteral("  - DATE INITIATED is not a valid date.") + crlf2;
    if (!term.isEmpty() && !termOk)
        faults += QStringLiteral("  - DATE TERMINATED is not a valid date.") + crlf2;
    if (initOk && termOk && Sys().readDate(init) > Sys().readDate(term))
        faults += QStringLiteral("  - DATE TERMINATED cannot be before DATE INITIATED.") + crlf2;
    if (faults.isEmpty())
        return true;
    Sys().ShowMsg(QStringLiteral("Please correct the following data entry fields:") + crlf2 + faults, MsgIcon::Critical,
                  MsgHelp::None);
    return false;
}

bool frmPS::SaveData()
{
    const WaitCursor busy;
    // Validation runs first, so a bad field stops the save before the owner is checked.
    if (!ValidateData() || !ownerStillThere(false)) {
        return false;
    }
    // A stored row deleted meanwhile ends the save here without writing anything.
    if (RowID > 0 && !DB().CheckIfRecExists(table().path, table().file, RowID, false)) {
        return false;
    }
    RecColl coll;
    collectFields(coll);
    // StoreRecord keeps the under-edit mark after a failed save, as the
    // window stays in edit mode. Its question about another user's change,
    // and the customer window's list that fills once told, let other events
    // run, in which this window may be closed.
    const QPointer<frmPS> alive(this);
    const bool saved = StoreRecord(coll);
    if (!alive)
        return false;
    // The caption is refreshed and the main window is told about this customer and row even when
    // StoreRecord failed.
    SetWindowCaption();
    if (MainWindow* main = mainWindow())
        main->NotifyCustomer(m_custId, 2, RowID);
    if (!alive)
        return false;
    // The store result is returned only if the window survived both calls.
    return saved;
}

void frmPS::collectFields(RecColl& coll)
{
    // Category fields store item identifiers, while dates are stored as typed and the custom lists
    // as their text. Notes get CR LF line ends.
    auto set = [&coll](const char* field, const QVariant& value) { coll.add(QString::fromLatin1(field), value); };
    set("custid", m_custId);
    set("psid", SysUI().cboGetItemID(cboPS));
    set("conttype", SysUI().cboGetItemID(cboContractType));
    set("contdur", SysUI().cboGetItemID(cboContractDuration));
    set("shortdesc", txtShortDesc->text());
    set("contno", txtContractNumber->text());
    set("trackno", txtTrackNo->text());
    set("dateinit", txtDateInitiated->text());
    set("dateterm", txtDateTerminated->text());
    set("notes", notesText());
    set("custom1", txtCust1->currentText());
    set("custom2", txtCust2->currentText());
}
