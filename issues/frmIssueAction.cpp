/*
 * Implements the dialog for a single issue action, in one of four modes given to Init. LoadData
 * first resets the controls to the defaults for a new action; for an existing action, ReadData
 * then reads the row, keeps it as read in m_edited, and fills the controls. m_shown then snapshots
 * the fields as the dialog first shows them. On OK, Add and Edit save through SaveData, Delete
 * asks before removing the row, and View only closes. Saved and the dialog result tell the caller
 * whether the row changed. Cancel, Escape and closing the window all go through
 * CancelButton_Click.
 */
#include "issues/frmIssueAction.h"

#include "common/WaitCursor.h"
#include "issues/IssueControls.h"

#include "common/Module1.h"
#include "common/PromptService.h"
#include "common/clsSystem.h"
#include "common/ui/FirstField.h"
#include "common/ui/ObjectTag.h"
#include "common/ui/TabChain.h"
#include "common/ui/clsSystemUI.h"
#include "data/DbNotices.h"
#include "data/FieldNumber.h"
#include "data/HeldTable.h"
#include "data/RecColl.h"
#include "data/Schema.h"
#include "data/clsDB.h"
#include "data/ui/FieldBox.h"
#include "data/ui/clsDBUI.h"
#include "forms/RecordControls.h"
#include "forms/RecordFrame.h"
#include "issues/core/IssueActionsWalk.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using RecordControls::editable;

// Builds a label tied to the control it names.
QLabel* label(QWidget* parent, const QString& caption, QWidget* buddy)
{
    auto* l = new QLabel(caption, parent);
    l->setBuddy(buddy);
    return l;
}

} // namespace

frmIssueAction::frmIssueAction(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmIssueAction"));
    setWindowTitle(QStringLiteral("Issue Action"));
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));

    auto* tab0 = new QWidget;
    txtDate = editable(new QLineEdit(tab0), "txtDate");
    txtDate->setMaxLength(18);
    cmdCalendar = RecordControls::calendarButton(tab0, "cmdCalendar", QStringLiteral("action date"));
    cboAction = editable(new QComboBox(tab0), "cboAction");
    cmdCatStatus = RecordControls::listButton(tab0, "cmdCatStatus", QStringLiteral("issue actions"));
    cboAssignedTo = editable(new QComboBox(tab0), "cboAssignedTo");
    txtDesc = editable(FieldBox::textBox(tab0, Schema::Table::IActions, "desc"), "txtDesc");
    // Tab moves on from the description, but the notes box keeps the default, where Tab types a
    // tab character.
    txtDesc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtDesc->setTabChangesFocus(true);
    txtDuration = editable(new QLineEdit(tab0), "txtDuration");
    txtDuration->setMaxLength(20);
    txtDuration->setAlignment(Qt::AlignRight);

    auto* grid = new QGridLayout(tab0);
    using RecordControls::row;
    grid->addWidget(label(tab0, QStringLiteral("Date:"), txtDate), 0, 0);
    grid->addLayout(row(txtDate, cmdCalendar), 0, 1);
    grid->addWidget(label(tab0, QStringLiteral("Action:"), cboAction), 1, 0);
    grid->addLayout(row(cboAction, cmdCatStatus), 1, 1);
    grid->addWidget(label(tab0, QStringLiteral("By:"), cboAssignedTo), 2, 0);
    grid->addWidget(cboAssignedTo, 2, 1);
    grid->addWidget(label(tab0, QStringLiteral("Description:"), txtDesc), 3, 0, Qt::AlignTop);
    grid->addWidget(txtDesc, 3, 1);
    grid->addWidget(label(tab0, QStringLiteral("Duration:"), txtDuration), 4, 0);
    grid->addWidget(txtDuration, 4, 1);
    grid->setColumnStretch(1, 1);
    SSTab1->addTab(tab0, QStringLiteral("&Action"));

    auto* tab1 = new QWidget;
    txtNote = editable(FieldBox::textBox(tab1, Schema::Table::IActions, "notes"), "txtNote");
    txtNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtNote->setAccessibleName(QStringLiteral("Notes"));
    cmdDTStamp_Desc = editable(new QPushButton(QStringLiteral("Date-Time Sta&mp"), tab1), "cmdDTStamp_Desc");
    auto* notes = new QVBoxLayout(tab1);
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(cmdDTStamp_Desc);
    notes->addLayout(top);
    notes->addWidget(txtNote, 1);
    SSTab1->addTab(tab1, QStringLiteral("&Notes"));

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* main = new QVBoxLayout(this);
    main->addWidget(SSTab1, 1);
    main->addLayout(buttons);

    setTabChain({SSTab1, txtDate, cmdCalendar, cboAction, cmdCatStatus, cboAssignedTo, txtDesc, txtDuration,
                 cmdDTStamp_Desc, txtNote, OKButton, CancelButton});
    // OK starts as the default button because the dialog opens on the Action tab.
    OKButton->setDefault(true);

    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    connect(cmdCalendar, &QPushButton::clicked, this, [this] { cmdCalendar_Click(); });
    connect(cmdCatStatus, &QPushButton::clicked, this, [this] { cmdCatStatus_Click(); });
    connect(cmdDTStamp_Desc, &QPushButton::clicked, this, [this] { cmdDTStamp_Desc_Click(); });
    // Enter makes a new line in the notes, so OK is not the default there.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int tab) {
        OKButton->setDefault(tab == 0);
        OKButton->setAutoDefault(tab == 0);
    });
    // Index 0 is already current, so currentChanged does not fire here. The default-button state
    // comes from the setDefault call above.
    SSTab1->setCurrentIndex(0);
}

void frmIssueAction::Init(qint32 ActionID, qint32 IssueID, int Mode)
{
    // Init must run before the dialog is shown. ActionID 0 or below means a new action belonging
    // to IssueID.
    m_actionId = ActionID;
    m_issueId = IssueID;
    m_mode = Mode;
    // Focus is set after the load so that it lands on controls that are already filled and locked
    // for the mode.
    LoadData();
    // Where a user adds or edits, the first field takes what is typed; where
    // a user views or deletes, it holds the focus read-only.
    focusFirstField(this, m_mode == AddMode || m_mode == EditMode);
}

void frmIssueAction::LoadData()
{
    InitCtls();
    // The snapshot is emptied so that an add, or a read that found nothing, has no field counted
    // as unchanged.
    m_shown.clear();
    if (m_actionId > 0) {
        ReadData();
        if (m_edited.isFor(m_actionId))
            collectFields(m_shown);
    }
    // SetUI runs after the controls are filled, so their locking and the captions match the mode.
    SetUI();
}

void frmIssueAction::loadActions(qint32 selectId)
{
    // Fills the actions from the category table, one kind of row, by row identifier and
    // description.
    DBUI().LoadCbo(cboAction, DB().CategoryTable(), QStringLiteral("rowid"), QStringLiteral("desc"),
                   QStringLiteral("type"), 106, true, false, -1);
    // The list starts with nothing chosen. selectId, when it names a loaded row, is then chosen;
    // cmdCatStatus_Click uses this to keep the user's pick after the list has been edited.
    cboAction->setCurrentIndex(-1);
    SysUI().cboSelectAtID(cboAction, selectId);
}

void frmIssueAction::InitCtls()
{
    // The defaults for a new action are today's date, a duration of 0.00, empty texts, no action,
    // and the logged-in user as the performer.
    txtDate->setText(Sys().CurrDateShort());
    txtDuration->setText(QStringLiteral("0.00"));
    txtDesc->clear();
    txtNote->clear();
    cboAction->clear();
    cboAssignedTo->clear();
    loadActions(-1);
    DBUI().LoadCbo_Users(cboAssignedTo, true, true);
    cboAssignedTo->setCurrentIndex(-1);
    SysUI().cboSelectAtID(cboAssignedTo, DB().LoginID());
}

void frmIssueAction::ReadData()
{
    const WaitCursor busy;
    // m_edited is emptied before the read, so a failed or missing read leaves nothing from an
    // earlier load.
    m_edited = EditedRow{};
    HeldTable table(DB().IssuesActionsTable());
    // If the table cannot be opened, the controls keep their defaults.
    if (!table)
        return;
    std::optional<IssueActionsWalk::Action> found;
    const RunError error = IssueActionsWalk::readAction(table.get(), m_actionId, found);
    table.close();
    // A read error is reported under this function's name, and the controls keep their defaults.
    if (error.isError()) {
        Sys().ShowError(QStringLiteral("frmIssueAction_ReadData"), error);
        return;
    }
    // When the row is missing, the defaults stay and m_edited stays empty.
    if (!found)
        return;
    // The row as read, in the values the database object compares.
    RecColl& asRead = m_edited.asRead;
    asRead = RecColl(DB().IssuesActionsTable(), m_actionId, QStringLiteral("_issueaction"));
    asRead.add(QStringLiteral("issueid"), found->issueId);
    asRead.add(QStringLiteral("date"), found->date);
    asRead.add(QStringLiteral("action"), found->action);
    asRead.add(QStringLiteral("perfby"), found->perfby);
    asRead.add(QStringLiteral("desc"), found->desc);
    // The stored copy holds the duration as a plain number with two decimals, so 1.5 becomes
    // "1.50". The box, filled below, shows the same value in the user's locale.
    asRead.add(QStringLiteral("duration"), QString::number(found->duration, 'f', 2));
    asRead.add(QStringLiteral("notes"), found->notes);
    // m_issueId is replaced by the issue stored on the row, so SaveData's owner check and
    // collectFields use the issue the row really belongs to.
    m_issueId = found->issueId;
    // The stored date is converted to the short display date shown in the box.
    txtDate->setText(Sys().DBDateToDislayDate(found->date, QStringLiteral("Short Date")));
    txtDesc->setPlainText(found->desc);
    SysUI().cboSelectAtID(cboAction, found->action);
    // The stored performer, also one no longer active (listed for this
    // action), so that a save keeps him; none when the row names nobody.
    cboAssignedTo->setCurrentIndex(-1);
    IssueControls::selectUser(cboAssignedTo, found->perfby);
    txtDuration->setText(QLocale().toString(found->duration, 'f', 2));
    txtNote->setPlainText(found->notes);
}

void frmIssueAction::SetUI()
{
    // View and Delete lock the controls, so only Add and Edit accept typing.
    const bool locked = m_mode == ViewMode || m_mode == DeleteMode;
    SysUI().LockControls(this, locked, QStringLiteral("E"));
    switch (m_mode) {
    case AddMode: setWindowTitle(QStringLiteral("Add Issue Action")); break;
    case EditMode: setWindowTitle(QStringLiteral("Edit Issue Action")); break;
    case ViewMode: setWindowTitle(QStringLiteral("View Issue Action")); break;
    case DeleteMode: setWindowTitle(QStringLiteral("Delete Issue Action")); break;
    default: break;
    }
    // In View mode Cancel is hidden and OK reads Close. In Delete mode OK reads DELETE.
    CancelButton->setVisible(m_mode != ViewMode);
    OKButton->setText(m_mode == ViewMode         ? QStringLiteral("Close")
                          : m_mode == DeleteMode ? QStringLiteral("DELETE")
                                                 : QStringLiteral("OK"));
}

void frmIssueAction::NoIssueMsg()
{
    Sys().ShowMsg(QStringLiteral("The Issue record to which this Action record belongs to no longer exists or is "
                                 "inaccessible."),
                  MsgIcon::Critical, MsgHelp::None);
}

bool frmIssueAction::Validate()
{
    // Every fault is collected first, each followed by two line breaks, and all of them are shown
    // together in one message.
    const QString crlf2 = Sys().CRLF(2);
    QString faults;
    const QString date = txtDate->text().trimmed();
    if (date.isEmpty())
        faults += QStringLiteral("  - DATE must be entered.") + crlf2;
    else if (!Sys().isDate(date))
        faults += QStringLiteral("  - DATE entered is not a valid date.") + crlf2;
    // Only the date, the action and the duration are checked; the performer, the description and
    // the notes may be left empty.
    if (cboAction->currentIndex() < 0)
        faults += QStringLiteral("  - ACTION must be selected.") + crlf2;
    // Read as the data store's number writer reads it, and checked against
    // the stored field, so that a value that passes here is the value written.
    const QString duration = FieldNumber::fault(Schema::Table::IActions, "duration", QStringLiteral("DURATION"),
                                                txtDuration->text());
    if (!duration.isEmpty())
        faults += duration + crlf2;
    // With no faults, no message is shown.
    if (faults.isEmpty())
        return true;
    Sys().ShowMsg(QStringLiteral("Please correct the following data entry fields:") + crlf2 + faults, MsgIcon::Critical,
                  MsgHelp::None);
    return false;
}

bool frmIssueAction::SaveData()
{
    const WaitCursor busy;
    if (!Validate())
        return false;
    const QString rowid = QStringLiteral("rowid");
    // The owning issue is checked first. If another user deleted it while the dialog was open,
    // nothing is saved and the dialog stays open.
    if (DB().RecordExists(2, m_issueId, DB().IssuesTable(), rowid, rowid) < 1) {
        NoIssueMsg();
        return false;
    }
    // For an existing action, its own row must also still be there. An add (ActionID 0 or below)
    // skips this check.
    if (m_actionId > 0 && DB().RecordExists(2, m_actionId, DB().IssuesActionsTable(), rowid, rowid) < 1) {
        Sys().ShowMsg(DbNotice::recordGone(), MsgIcon::Critical, MsgHelp::None);
        return false;
    }
    RecColl coll(DB().IssuesActionsTable(), m_actionId, QStringLiteral("_issueaction"));
    // The data file name is set so the database object can find the table it writes.
    coll.set(QStringLiteral("_tablename"), Schema::dataFileName(Schema::Table::IActions));
    collectFields(coll);
    // A field that shows as it did when the dialog read the row is one the
    // user left alone.
    m_edited.unchanged.clear();
    // For example, when the user changed only the duration, every other key of m_shown matches and
    // is listed as unchanged. For an add, m_shown is empty, so no key is.
    for (const QString& key : m_shown.keys())
        if (m_shown.value(key) == coll.value(key))
            m_edited.unchanged.append(key);
    // The database object receives both the new values and m_edited, which holds the row as read
    // and the keys left alone. Three outcomes are handled: Saved, Reload, and any other.
    const clsDB::EditSave outcome = DB().SaveEditedRecord(coll, m_edited);
    if (outcome == clsDB::EditSave::Saved)
        m_actionId = coll.value(QStringLiteral("_rowid")).toInt();
    coll.clear();
    // Reload reads the row again into the controls and returns false, so the dialog stays open and
    // shows the row as it is now stored.
    if (outcome == clsDB::EditSave::Reload)
        LoadData();
    return outcome == clsDB::EditSave::Saved;
}

void frmIssueAction::collectFields(RecColl& coll)
{
    // The issue identifier comes from m_issueId, which ReadData has replaced with the stored one.
    coll.add(QStringLiteral("issueid"), m_issueId);
    coll.add(QStringLiteral("date"), txtDate->text());
    coll.add(QStringLiteral("action"), SysUI().cboGetItemID(cboAction));
    coll.add(QStringLiteral("perfby"), SysUI().cboGetItemID(cboAssignedTo));
    coll.add(QStringLiteral("desc"), IssueControls::storedText(txtDesc));
    // A cleared duration is stored as none, not left as it was.
    const QString duration = txtDuration->text().trimmed();
    // For example, a duration of "  " is stored as "0".
    coll.add(QStringLiteral("duration"), duration.isEmpty() ? QStringLiteral("0") : duration);
    coll.add(QStringLiteral("notes"), IssueControls::storedText(txtNote));
}

bool frmIssueAction::DeleteRecord()
{
    // The second button, No, is the default, so pressing Enter does not delete.
    const int style = MsgStyle::YesNoCancel + MsgStyle::Question + MsgStyle::DefaultButton2;
    // Any answer other than Yes keeps the dialog open and the row in place.
    if (MsgBox(QStringLiteral("Are you sure you want to delete this Issue Action?"), style) != MsgAnswer::Yes)
        return false;
    return DB().DeleteRecord(m_actionId, DB().IssuesActionsTable());
}

void frmIssueAction::OKButton_Click()
{
    bool ok = true;
    // View mode neither saves nor deletes; ok stays true and the dialog simply closes.
    if (m_mode == AddMode || m_mode == EditMode)
        ok = SaveData();
    else if (m_mode == DeleteMode)
        ok = DeleteRecord();
    // A failed save, a delete that was declined or failed, and a Reload all keep the dialog open.
    if (!ok)
        return;
    // Saved is true after an add, edit or delete, so the caller refreshes. After View, the result
    // is Rejected.
    Saved = m_mode != ViewMode;
    hide();
    done(Saved ? QDialog::Accepted : QDialog::Rejected);
}

void frmIssueAction::CancelButton_Click()
{
    Saved = false;
    hide();
    done(QDialog::Rejected);
}

// Escape and closing the window come here, so they also clear Saved.
void frmIssueAction::reject() { CancelButton_Click(); }

void frmIssueAction::cmdCalendar_Click()
{
    // An empty result means the calendar was cancelled, and the typed date is kept.
    const QString picked = RecordFrame::calendar()(txtDate->text());
    if (!picked.isEmpty())
        txtDate->setText(picked);
    SysUI().CtlSetFocus(txtDate);
}

void frmIssueAction::cmdCatStatus_Click()
{
    // The current pick is remembered before the list editor runs, so the list can be refilled with
    // the same action chosen.
    const qint32 selected = SysUI().cboGetItemID(cboAction);
    RecordFrame::listEditor()(CatType::IssueAction);
    loadActions(selected);
    SysUI().CtlSetFocus(cboAction);
}

// The stamp goes into the notes box, which is on the same page as the button.
void frmIssueAction::cmdDTStamp_Desc_Click() { RecordFrame::insertStamp(txtNote); }
