#include "data/clsDB.h"

#include "common/PromptService.h"
#include "common/clsSystem.h"
#include "data/DbMessages.h"
#include "data/EditedRow.h"
#include "data/Schema.h"
#include "data/clsDB_internal.h"

#include <QScopeGuard>

#include <cstring>
#include <vector>

using namespace dbdetail;

namespace {

// The fields that an edit compares and may write: the writer's, less the
// password of a user, which only a new user's row and a password change
// write.
std::vector<Schema::KindField> editedFields(const Schema::RecordType& rt)
{
    const bool user = QLatin1String(rt.name) == QLatin1String("_userinfo");
    std::vector<Schema::KindField> fields;
    for (const Schema::KindField& f : rt.writes)
        if (!user || std::strcmp(f.name, "password") != 0)
            fields.push_back(f);
    return fields;
}

bool isNumber(int kind)
{
    return kind == Schema::fkDecimal || kind == Schema::fkNumber || kind == Schema::fkWhole
        || kind == Schema::fkNumber7;
}

// The field's value in the current record as the readers give it.
QString storedValue(FIELD4* field, int kind)
{
    if (kind == Schema::fkWhole)
        return QString::number(f4long(field));
    return kind == Schema::fkMemo ? memoText(field) : fieldText(field);
}

// Whether two values of a field are the same stored value: numbers by their
// value (blank is 0), texts without the white space around them.
bool same(int kind, const QString& a, const QString& b)
{
    if (isNumber(kind)) {
        bool aNumber = false;
        bool bNumber = false;
        const QString at = a.trimmed();
        const QString bt = b.trimmed();
        const double x = at.isEmpty() ? 0 : at.toDouble(&aNumber);
        const double y = bt.isEmpty() ? 0 : bt.toDouble(&bNumber);
        if ((aNumber || at.isEmpty()) && (bNumber || bt.isEmpty()))
            return x == y;
    }
    return a.trimmed() == b.trimmed();
}

// The question after a save that met another user's change: Yes overwrites,
// No reloads, Cancel goes back to editing.
MsgAnswer askAboutChange(clsDB& db, const EditedRow& edit)
{
    QStringList fields;
    for (const QString& field : edit.conflicts) {
        const QString shown = edit.caption ? edit.caption(field) : QString();
        fields.append(shown.isEmpty() ? DbMsg::fieldName(field) : shown);
    }
    MsgBoxRequest request;
    request.text = DbMsg::changedByOther(db.GetUsername(edit.changedBy),
                                         Sys().DBDateToDislayDate(edit.changedOn, QStringLiteral("Long Date")),
                                         Sys().DBTimeToDislayTime(edit.changedAt), fields);
    request.title = DbMsg::changedTitle();
    request.style = MsgStyle::YesNoCancel + MsgStyle::Exclamation + MsgStyle::DefaultButton3;
    request.buttons = DbMsg::changedButtons();
    Sys().WaitEnd();
    return Prompts().messageBox(request);
}

} // namespace

clsDB::EditSave clsDB::SaveEditedRecord(RecColl& coll, EditedRow& edit)
{
    if (!edit.isFor(coll.value(QStringLiteral("_rowid")).toInt()))
        return SaveRecord(coll, false) ? EditSave::Saved : EditSave::Failed;
    for (;;) {
        edit.conflicts.clear();
        edit.storedNow.clear();
        edit.kept.clear();
        edit.changedBy = 0;
        edit.changedOn.clear();
        edit.changedAt.clear();
        bool saved = false;
        {
            m_edited = &edit;
            const auto done = qScopeGuard([this] { m_edited = nullptr; });
            saved = SaveRecord(coll, false);
        }
        if (saved)
            return EditSave::Saved;
        if (edit.conflicts.isEmpty())
            return EditSave::Failed;
        const MsgAnswer answer = askAboutChange(*this, edit);
        if (edit.gone && edit.gone())
            return EditSave::KeepEditing;
        switch (answer) {
        case MsgAnswer::Yes:
            for (const QString& field : std::as_const(edit.conflicts))
                edit.overwrite.insert(field, edit.storedNow.value(field));
            Sys().WaitStart();
            break;
        case MsgAnswer::No: return EditSave::Reload;
        default: return EditSave::KeepEditing;
        }
    }
}

bool clsDB::writeEdited(RecColl& coll, DATA4* table, qint32 rowid, EditedRow& edit)
{
    const Schema::RecordType& rt = *Schema::recordType(needText(coll, QStringLiteral("_rectype")));
    const std::vector<Schema::KindField> fields = editedFields(rt);
    auto asRead = [&edit](const QString& name) { return need(edit.asRead, name).toString(); };

    // The row is locked and was read again with the lock: nobody writes it
    // between this comparison and the write.
    QHash<QString, QString> now;
    QStringList theirs;
    for (const Schema::KindField& f : fields) {
        const QString name = QLatin1String(f.name);
        const QString stored = storedValue(needField(table, f.name), f.kind);
        now.insert(name, stored);
        if (!same(f.kind, stored, asRead(name)))
            theirs.append(name);
    }
    if (theirs.isEmpty())
        return UpdateFields(coll, table, rowid, false);
    if (rt.stamp) {
        edit.changedBy = qint32(f4long(needField(table, "lastmodby")));
        edit.changedOn = trimBlanks(fieldText(needField(table, "lastmoddt")));
        edit.changedAt = trimBlanks(fieldText(needField(table, "lastmodtm")));
    }

    // This user's values as the writer stores them, read back and dropped.
    (void)UpdateFields(coll, table, rowid, false);
    QStringList mine;
    for (const Schema::KindField& f : fields) {
        const QString name = QLatin1String(f.name);
        const QString written = storedValue(needField(table, f.name), f.kind);
        if (edit.unchanged.contains(name) || same(f.kind, written, asRead(name)))
            continue;
        mine.append(name);
        const auto agreed = edit.overwrite.constFind(name);
        const bool overwriting = agreed != edit.overwrite.cend() && same(f.kind, *agreed, now.value(name));
        if (theirs.contains(name) && !same(f.kind, written, now.value(name)) && !overwriting) {
            edit.conflicts.append(name);
            edit.storedNow.insert(name, now.value(name));
        }
    }
    const xbase::Status dropped = table->discardChanges();
    if (!dropped.isOk())
        raise(C4_ERR_IO, QString::fromStdString(dropped.toString()));
    for (const QString& name : std::as_const(theirs))
        if (!mine.contains(name))
            edit.kept.append(name);
    if (!edit.conflicts.isEmpty())
        return false;

    // Only what this user changed; the rest stays as the other user left it.
    for (const Schema::KindField& f : fields)
        if (mine.contains(QLatin1String(f.name)))
            AssignValue(needField(table, f.name), needText(coll, QLatin1String(f.name)), f.kind);
    if (!mine.isEmpty() && rt.stamp)
        UpdateFields_LastEdit(table);
    return true;
}
