#include "forms/RecordWindow.h"

#include "common/PromptService.h"
#include "common/ui/FirstField.h"
#include "common/ui/ObjectTag.h"
#include "common/ui/WindowRegistry.h"
#include "data/RecColl.h"
#include "data/clsDB.h"
#include "forms/EditModeCtl.h"
#include "forms/StatisticCtl.h"
#include "forms/TermSignals.h"
#include "forms/clsCustomLabels.h"

#include <QAbstractButton>
#include <QPointer>
#include <QPushButton>

RecordForm::RecordForm(RecordTable table) : m_table(std::move(table)) {}

void RecordForm::makeContractControls(QWidget* window)
{
    EM = new EditModeCtl(window);
    LE = new StatisticCtl(window);
    lblEdit = new QPushButton(QStringLiteral("Edi&t Data"), window);
    lblEdit->setObjectName(QStringLiteral("lblEdit"));
    QObject::connect(lblEdit, &QPushButton::clicked, window, [this] { DoEditModeBtn(); });
}

QString RecordForm::WindowTag() const { return m_table.kind + QString::number(RowID); }

void RecordForm::SetTagVariant() { setObjectTag(formWidget(), WindowTag()); }

void RecordForm::Init(qint32 rowId, bool editMode)
{
    RowID = rowId;
    if (!m_table.kind.isEmpty())
        setObjectTag(formWidget(), WindowTag());
    editMode ? EM->EditMode() : EM->ViewMode();
    // A read that fails says so in a box (a row another user deleted, a
    // table out of reach), behind which the window may be closed.
    const QPointer<QWidget> alive(formWidget());
    LoadData();
    if (!alive)
        return;
    noteShownRow();
    SetUI();
    FocusFirstField();
    m_focusWhenShown = true;
}

void RecordForm::FocusFirstField() { focusFirstField(formWidget(), EM->InEditMode()); }

void RecordForm::shown()
{
    if (!m_focusWhenShown)
        return;
    m_focusWhenShown = false;
    FocusFirstField();
}

void RecordForm::InitControls()
{
    if (!m_table.labelTable.isEmpty())
        CustomLabels().SetLabels(formWidget(), m_table.labelTable);
    LE->Clear();
}

void RecordForm::SetUI()
{
    const bool edit = EM->InEditMode();
    lblEdit->setText(edit ? QStringLiteral("Cancel Edi&t") : QStringLiteral("Edi&t Data"));
    SysUI().LockControls(formWidget(), !edit, QStringLiteral("E"));
    if (cmdRefresh)
        cmdRefresh->setEnabled(!edit);
    if (cmdDelete)
        cmdDelete->setEnabled(edit && RowID >= 1);
    if (cmdOK)
        cmdOK->setEnabled(edit);
    if (cmdApply)
        cmdApply->setEnabled(edit);
}

void RecordForm::SetLock(bool Lock)
{
    if (RowID >= 1)
        DB().SetEditInfo(m_table.path, m_table.file, RowID, !Lock);
}

void RecordForm::editKeyPressed()
{
    if (EM->InEditMode() || !lblEdit->isVisibleTo(formWidget()))
        return;
    DoEditModeBtn();
}

// The questions, the under-edit dialog and a reload that fills lists serve
// events, and the window may be closed meanwhile: then nothing more is done,
// and no mark is left for it.
void RecordForm::DoEditModeBtn()
{
    if (m_table.permission && !(DB().*m_table.permission)())
        return;
    const QPointer<QWidget> alive(formWidget());
    if (EM->InEditMode()) {
        if (!DiscardChanges())
            return;
        EM->ViewMode();
        LoadData();
        if (!alive)
            return;
        SetUI();
        FocusFirstField();
        return;
    }
    if (!DB().CheckIfRecExists(m_table.path, m_table.file, RowID, false))
        return;
    if (!DB().CheckIfRecNotUnderEdit(m_table.path, m_table.file, RowID) || !alive)
        return;
    const RecordTable table = m_table;
    const qint32 rowId = RowID;
    // Setting the mark may fail in a box too.
    SetLock(true);
    if (alive)
        LoadData();
    if (!alive) {
        // Gone before its edit began: nobody edits the row now.
        (void)DB().SetEditInfo(table.path, table.file, rowId, true);
        return;
    }
    noteShownRow();
    EM->EditMode();
    SetUI();
    FocusFirstField();
}

bool RecordForm::DiscardChanges()
{
    // The window may be closed while the question is open (its own close
    // asked and was answered meanwhile): the answer then changes nothing.
    const QPointer<QWidget> alive(formWidget());
    const int style = MsgStyle::YesNoCancel + MsgStyle::Question + MsgStyle::DefaultButton2;
    if (MsgBox(QStringLiteral("Do you wish to discard your changes (if any)?"), style) != MsgAnswer::Yes || !alive)
        return false;
    // Clearing the mark may fail in a box, behind which the window may go.
    SetLock(false);
    return !alive.isNull();
}

void RecordForm::UpdateLastEditCtl() { LE->Init(m_table.path, m_table.file, RowID); }

bool RecordForm::StoreRecord(RecColl& coll)
{
    if (RowID >= 1 && !DB().CheckIfRecExists(m_table.path, m_table.file, RowID, false))
        return false;
    coll.set(QStringLiteral("_tablepath"), m_table.path);
    coll.set(QStringLiteral("_tablename"), m_table.file);
    coll.set(QStringLiteral("_rowid"), RowID);
    coll.set(QStringLiteral("_rectype"), m_table.rectype);
    m_edited.unchanged.clear();
    if (!m_shown.isEmpty()) {
        for (const QString& key : coll.keys())
            if (const QVariant* shown = m_shown.find(key); shown && *shown == coll.value(key))
                m_edited.unchanged.append(key);
    }
    // The question about another user's change serves events, and the window
    // may be closed meanwhile, its edit discarded: the save then writes
    // nothing, and works on a copy of the edit that outlives the window.
    const QPointer<QWidget> alive(formWidget());
    EditedRow edit = m_edited;
    edit.gone = [alive] { return alive.isNull(); };
    const clsDB::EditSave outcome = DB().SaveEditedRecord(coll, edit);
    if (!alive)
        return false;
    edit.gone = nullptr;
    m_edited = std::move(edit);
    const bool saved = outcome == clsDB::EditSave::Saved;
    m_keptChanges = saved && !m_edited.kept.isEmpty();
    if (saved)
        m_edited.overwrite.clear();
    if (outcome == clsDB::EditSave::Reload) {
        coll.clear();
        LoadData();
        if (!alive)
            return false;
        noteShownRow();
        SetLock(true);
        SetUI();
        return false;
    }
    if (saved && RowID < 1) {
        RowID = coll.value(QStringLiteral("_rowid")).toInt();
        if (!m_table.kind.isEmpty())
            setObjectTag(formWidget(), WindowTag());
    }
    coll.clear();
    // A failed save leaves the window in edit mode: it keeps the mark, so
    // that nobody else starts on the row meanwhile. So does a mark that could
    // not be cleared after the row was written (the folder out of reach for
    // a moment): in view mode nothing would clear it, and the next Edit would
    // find the user's own mark; the next Apply writes the row again and
    // clears it.
    return saved && DB().ClearOwnEditMark(m_table.path, m_table.file, RowID);
}

void RecordForm::showKeptChanges()
{
    if (!m_keptChanges)
        return;
    m_keptChanges = false;
    LoadData();
}

bool RecordForm::readRecord(RecColl& coll)
{
    m_edited = EditedRow{};
    if (!DB().ReadRecord(coll, false))
        return false;
    m_edited.asRead = coll;
    m_edited.caption = [this](const QString& field) { return fieldCaption(field); };
    return true;
}

void RecordForm::collectFields(RecColl&) {}

void RecordForm::noteShownRow()
{
    m_shown.clear();
    if (m_edited.isFor(RowID))
        collectFields(m_shown);
}

QString RecordForm::fieldCaption(const QString& field) const
{
    if (m_table.labelTable.isEmpty())
        return QString();
    QString name = CustomLabels().GetCurrentLabelName(m_table.labelTable, field, false);
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name;
}

bool RecordForm::QueryClose()
{
    if (!EM->InEditMode())
        return true;
    // Nobody is there to answer when the program ends on a signal: the edit
    // goes, and the mark with it.
    if (endingOnSignal()) {
        SetLock(false);
        EM->ViewMode();
        return true;
    }
    return DiscardChanges();
}

void RecordForm::SaveAndClose()
{
    if (!SaveData())
        return;
    EM->ViewMode();
    CloseWindow();
}

bool RecordForm::SaveAndStay()
{
    if (!SaveData())
        return false;
    EM->ViewMode();
    const QPointer<QWidget> alive(formWidget());
    showKeptChanges();
    if (!alive)
        return true;
    UpdateLastEditCtl();
    if (alive)
        SetUI();
    return true;
}

void RecordForm::CancelAndClose()
{
    if (EM->InEditMode()) {
        if (!DiscardChanges())
            return;
        EM->ViewMode();
    }
    CloseWindow();
}

void RecordForm::CloseWindow() { WindowRegistry::current().closeForm(formWidget()); }
