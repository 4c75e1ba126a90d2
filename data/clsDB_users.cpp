/*
 * Helpers for user accounts on the user table. They read a login's stored password and a user's
 * login name, check and set a new password, check for an administrator and build the list rows of
 * users. Passwords are stored lower-cased as a hexadecimal string. GetUserPassword turns that
 * string back into text. SetPassword hands plain text to SaveRecord as a "_setpwd" record, whose
 * writer does the encoding. userRows walks the table in login order, reports an engine fault
 * itself and still returns the rows gathered before the fault.
 */
#include "data/clsDB.h"

#include "common/PromptService.h"
#include "common/Win1252.h"
#include "common/clsSystem.h"
#include "data/DbNotices.h"
#include "data/clsDB_internal.h"

using namespace dbdetail;

QString clsDB::GetUserPassword(const QString& login)
{
    QString result;
    // An id of 0 or less means no such login, and the result stays empty.
    const qint32 id = GetLoginID(login);
    if (id > 0) {
        RecColl coll(UserTable(), id, QStringLiteral("_userinfo"));
        if (ReadRecord(coll, false))
            result = Sys().HexStrToString(coll.text(QStringLiteral("password")));
    }
    return result;
}

QString clsDB::GetUserTypeStr(const QString& userType) const
{
    // Only the first character counts, upper-cased. Example: "admin" and "A" compare equal
    // whenever AdminCode() is "A".
    return userType.left(1).toUpper() == AdminCode() ? QStringLiteral("administrator") : QStringLiteral("user");
}

QString clsDB::GetUsername(qint32 userId)
{
    if (userId < 1)
        return QString();
    RecColl coll(UserTable(), userId, QStringLiteral("_userinfo"));
    return ReadRecord(coll, true) ? coll.text(QStringLiteral("login")) : QString();
}

QString clsDB::PasswordRuleBroken(const QString& newPassword)
{
    // Stored lower-cased, two hexadecimal digits a character, in a field of
    // 40: each character must survive the code page, and 20 fit.
    constexpr qsizetype kMaxLength = 20;
    const QString stored = newPassword.toLower();
    for (qsizetype i = 0; i < stored.size(); ++i) {
        // A surrogate pair is one character here, so an emoji (two QChars) is checked and reported
        // whole.
        const qsizetype len = stored.at(i).isHighSurrogate() && i + 1 < stored.size() ? 2 : 1;
        const QString c = stored.mid(i, len);
        // The lower-cased form is checked because that is what gets stored. A character that
        // changes in the round trip through the code page cannot be stored.
        if (fromWin1252(toWin1252(c)) != c)
            return DbNotice::passwordCharacter(newPassword.mid(i, len));
        // Steps past the low surrogate of a pair checked above.
        i += len - 1;
    }
    // A bad character is reported before the length. Example: 21 storable characters give the
    // too-long notice with 20.
    if (newPassword.size() > kMaxLength)
        return DbNotice::passwordTooLong(kMaxLength);
    return QString();
}

bool clsDB::SetPassword(qint32 userId, const QString& newPassword)
{
    const QString broken = PasswordRuleBroken(newPassword);
    if (!broken.isEmpty()) {
        MsgBox(broken, MsgStyle::Exclamation);
        return false;
    }
    RecColl coll(UserTable(), userId, QStringLiteral("_setpwd"));
    coll.add(QStringLiteral("password"), newPassword);
    // SaveRecord is not quiet here, so it shows its own failures.
    return SaveRecord(coll, false);
}

bool clsDB::CheckAdmin() const
{
    if (m_isAdmin)
        return true;
    Sys().ShowMsg(DbNotice::notAdmin(), MsgIcon::Warning, MsgHelp::None);
    return false;
}

std::optional<DbListRows> clsDB::userRows(bool activeOnly)
{
    DbListRows rows;
    try {
        HeldTable users(nullptr, OpenTable(UserTable()));
        if (!users)
            return std::nullopt;
        DATA4* t = users.get();
        selectTag(t, "login");
        FIELD4* rowid = needField(t, "rowid");
        FIELD4* login = needField(t, "login");
        FIELD4* active = needField(t, "useractive");
        FIELD4* first = needField(t, "firstname");
        FIELD4* last = needField(t, "lastname");
        TableWalk walk(t);
        for (walk.top(); walk.valid(); walk.next()) {
            // Only a flag that reads "T" counts as active.
            if (activeOnly && !TorF2Bool(trimBlanks(fieldText(active))))
                continue;
            const QString name = Sys().MakeFullName(trimBlanks(fieldText(first)), trimBlanks(fieldText(last)));
            const QString loginText = trimBlanks(fieldText(login));
            // Example: with no first or last name the row shows the login alone; otherwise it
            // shows the full name with the login in parentheses.
            const QString text = name.isEmpty() ? loginText
                                                : name + QStringLiteral(" (") + loginText + QLatin1Char(')');
            rows.append(DbListRow{qint32(f4long(rowid)), text});
        }
        // An error that stopped the walk is raised here and lands in the catch below.
        raiseIfFailed(walk);
    } catch (const Fault& f) {
        Sys().ShowError(QStringLiteral("clsDB_LoadCbo_Users"), f.error);
    }
    return rows;
}
