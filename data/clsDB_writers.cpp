/*
 * Holds the record writers that UpdateFields dispatches to; each copies collection entries into
 * the fields of the table's current row. Most types go through writeFields, which follows the
 * schema's write list for the type. The user, password and lock writers keep their own rules.
 * AssignValue converts each text by the field's kind and, on an engine fault, shows the error and
 * throws ShownFault. That makes the save in progress drop its changes. UpdateFields_LastEdit
 * stamps who changed the row and when.
 */
#include "data/clsDB.h"

#include "common/Clock.h"
#include "common/Win1252.h"
#include "common/clsSystem.h"
#include "data/FieldNumber.h"
#include "data/Schema.h"
#include "data/clsDB_internal.h"

using namespace dbdetail;

namespace {

const Schema::RecordType& typeOf(const char* name) { return *Schema::recordType(QLatin1String(name)); }

} // namespace

bool clsDB::writeFields(RecColl& coll, DATA4* handle, const char* rectype)
{
    const Schema::RecordType& rt = typeOf(rectype);
    const QStringList& keys = writeKeys(rt);
    // The write list and writeKeys go in step: key i names the collection entry for field i.
    for (size_t i = 0; i < rt.writes.size(); ++i)
        AssignValue(d4field(handle, rt.writes[i].name), needText(coll, keys[qsizetype(i)]), rt.writes[i].kind);
    // Only types whose schema entry has `stamp` set get the last-edit fields.
    if (rt.stamp)
        UpdateFields_LastEdit(handle);
    return true;
}

bool clsDB::UpdateFields_UserInfo(RecColl& coll, DATA4* handle, qint32, bool isNew)
{
    for (const Schema::KindField& f : typeOf("_userinfo").writes) {
        const QString name = QLatin1String(f.name);
        if (name != QLatin1String("password")) {
            AssignValue(d4field(handle, f.name), needText(coll, name), f.kind);
        } else if (isNew) {
            // A new user's password is the login name; an existing one is kept.
            const QString login = needText(coll, QStringLiteral("login"));
            // Example: a new login "JSmith" gets the hexadecimal form of "jsmith" as its password.
            AssignValue(d4field(handle, f.name), Sys().StringToHexStr(login.toLower()), Schema::fkText);
        }
    }
    UpdateFields_LastEdit(handle);
    return true;
}

bool clsDB::UpdateFields_SetPassword(RecColl& coll, DATA4* handle, qint32, bool)
{
    const QString typed = needText(coll, QStringLiteral("password"));
    QString plain = typed;
    // An empty typed password resets it to the row's own login, with blanks trimmed.
    if (typed.isEmpty())
        plain = trimBlanks(fieldText(needField(handle, "login")));
    // The password is lower-cased before encoding, so passwords are stored case-blind.
    AssignValue(d4field(handle, "password"), Sys().StringToHexStr(plain.toLower()), Schema::fkText);
    UpdateFields_LastEdit(handle);
    return true;
}

bool clsDB::UpdateFields_LockInfo(RecColl& coll, DATA4* handle, qint32, bool)
{
    // Any "editoper" other than "C" sets the mark.
    const bool clear = needText(coll, QStringLiteral("editoper")) == QLatin1String("C");
    AssignValue(d4field(handle, "underedit"), clear ? QStringLiteral("0") : QString::number(m_loginId),
                Schema::fkWhole);
    // Clearing leaves the station empty, next to an "underedit" of 0.
    AssignValue(d4field(handle, "edtstation"), clear ? QString() : Sys().GetLocalComputerName(), Schema::fkText);
    return true;
}

bool clsDB::UpdateFields_NewCustomer(RecColl& coll, DATA4* handle, qint32, bool)
{
    return writeFields(coll, handle, "_newcustomer");
}

bool clsDB::UpdateFields_Customer(RecColl& coll, DATA4* handle, qint32, bool)
{
    return writeFields(coll, handle, "_customer");
}

bool clsDB::UpdateFields_Customer2PS(RecColl& coll, DATA4* handle, qint32, bool)
{
    return writeFields(coll, handle, "_ps");
}

bool clsDB::UpdateFields_Customer2Issue(RecColl& coll, DATA4* handle, qint32, bool)
{
    return writeFields(coll, handle, "_issue");
}

bool clsDB::UpdateFields_IssueTemplate(RecColl& coll, DATA4* handle, qint32, bool)
{
    return writeFields(coll, handle, "_issuetemplate");
}

bool clsDB::UpdateFields_ReportDef(RecColl& coll, DATA4* handle, qint32, bool)
{
    return writeFields(coll, handle, "_rptdef");
}

bool clsDB::UpdateFields_Issue2Action(RecColl& coll, DATA4* handle, qint32, bool)
{
    return writeFields(coll, handle, "_issueaction");
}

void clsDB::UpdateFields_LastEdit(DATA4* handle)
{
    // One reading of the clock, so that date and time belong together.
    const QDateTime now = Clock::now();
    // The last-edit user is the current login's id.
    AssignValue(d4field(handle, "lastmodby"), QString::number(m_loginId), Schema::fkWhole);
    AssignValue(d4field(handle, "lastmoddt"), clsSystem::StoredDate(now.date()), Schema::fkText);
    AssignValue(d4field(handle, "lastmodtm"), clsSystem::StoredTime(now.time()), Schema::fkText);
}

void clsDB::AssignValue(FIELD4* field, const QString& value, int kind)
{
    try {
        // A null field, as from a name the table lacks, is raised as an argument error, and so
        // shown and turned into ShownFault below.
        if (!field)
            raiseEngine(m_engine, C4_ERR_ARGUMENT);
        switch (kind) {
        case Schema::fkText: assignText(field, value); break;
        case Schema::fkDate: assignText(field, Sys().CBDateFormat(value)); break;
        case Schema::fkDecimal:
        case Schema::fkNumber:
        case Schema::fkWhole:
        case Schema::fkNumber7:
            // A text that FieldNumber cannot read assigns nothing, so the field keeps its value
            // (blank on a new row).
            if (const auto number = FieldNumber::valueOf(value))
                check(m_engine, f4assignDouble(field, *number));
            break;
        case Schema::fkFlag:
            // Any nonzero number is stored as true in the table's T/F form, and 0 as false.
            if (const auto number = FieldNumber::valueOf(value))
                assignText(field, Sys().Bool2TorF(*number != 0));
            break;
        case Schema::fkMemo: {
            // Memos have no length limit: the whole text is written.
            const std::string bytes = toWin1252(value);
            check(m_engine, f4memoAssignN(field, bytes.data(), uint32_t(bytes.size())));
            break;
        }
        case Schema::fkTime: assignText(field, Sys().CBTimeFormat(value)); break;
        // An unknown kind assigns nothing.
        default: break;
        }
    } catch (const Fault& f) {
        Sys().ShowError(QStringLiteral("clsDB_AssignValue"), f.error);
        // A row is saved whole or not at all: the save ends here and puts
        // back what its writer assigned before.
        throw ShownFault{};
    }
}

// Only "T" or "t" is true, so "Y" or "1" reads as false.
bool clsDB::TorF2Bool(const QString& flag) const { return flag.toUpper() == QLatin1String("T"); }

QString clsDB::TorF2Str(const QString& flag) const
{
    return TorF2Bool(flag) ? QStringLiteral("Yes") : QStringLiteral("No");
}
