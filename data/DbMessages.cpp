/*
 * Builds the texts that the database layer shows. Some messages are fixed, for locked records and
 * missing row identifiers; others insert a path, a row identifier, an id or a record type. It also
 * builds the three-way prompt for a record changed by another user, and maps stored field names to
 * display captions. Every function is pure and shares no state, and multi-line texts use CR LF.
 */
#include "data/DbMessages.h"

namespace DbMsg {

QString unableToOpen(const QString& path, const QString& reason)
{
    const QString first = QStringLiteral("Unable to open: ") + path;
    // With an empty reason only the first line is returned; otherwise a blank line separates the
    // path line from the reason.
    return reason.isEmpty() ? first : first + QStringLiteral("\r\n\r\n") + reason;
}

QString rowidNotFound() { return QStringLiteral("ROWID NOT FOUND: Unable to update record!"); }

QString recordLockedUpdate() { return QStringLiteral("RECORD LOCKED: Unable to update record!"); }

QString recordLockedNextId() { return QStringLiteral("RECORD LOCKED: Unable to get next id (locked)!"); }

QString unableToRead(qint32 rowid, const QString& path)
{
    // For example, row 7 and path "x" give "Unable to read row_id 7 from table x".
    return QStringLiteral("Unable to read row_id ") + QString::number(rowid) + QStringLiteral(" from table ") + path;
}

QString recordLockedDelete(const QString& path, const QString& id)
{
    // The path is followed directly by "(id=", with no space between them.
    return QStringLiteral("RECORD LOCKED: Unable to Delete from ") + path + QStringLiteral("(id=") + id
        + QStringLiteral(") !");
}

QString unknownRecordType(const QString& rectype)
{
    return QStringLiteral("Unknown record type '") + rectype + QStringLiteral("': nothing was saved.");
}

QString attachDirFailed(const QString& path)
{
    return QStringLiteral("Unable to create subdirectory for attachments: '") + path + QStringLiteral("'");
}

QString changedTitle() { return QStringLiteral("Record Changed by Another User"); }

QString changedByOther(const QString& user, const QString& date, const QString& time, const QStringList& fields)
{
    const QString crlf = QStringLiteral("\r\n");
    // With no user, a date and no time, this gives "Another user saved this record on D after you
    // opened it for editing." An empty date or time leaves out its " on " or " at " part.
    QString text = user.isEmpty() ? QStringLiteral("Another user")
                                  : QStringLiteral("User '") + user + QLatin1Char('\'');
    text += QStringLiteral(" saved this record");
    if (!date.isEmpty())
        text += QStringLiteral(" on ") + date;
    if (!time.isEmpty())
        text += QStringLiteral(" at ") + time;
    text += QStringLiteral(" after you opened it for editing. You both changed:") + crlf + crlf;
    // Each field goes on its own line, indented by four spaces; an empty list leaves only the
    // blank lines before the button explanations.
    for (const QString& field : fields)
        text += QStringLiteral("    ") + field + crlf;
    // The three explanations follow the same order as the labels from changedButtons.
    return text + crlf + QStringLiteral("Overwrite saves your values in place of theirs; their other changes stay.")
        + crlf + QStringLiteral("Reload shows the record as it is stored now; your changes are lost.") + crlf
        + QStringLiteral("Keep Editing goes back to your changes without saving.");
}

QStringList changedButtons()
{
    // The ampersands mark the keyboard letters O, R and K.
    return {QStringLiteral("&Overwrite"), QStringLiteral("&Reload"), QStringLiteral("&Keep Editing")};
}

QString fieldName(const QString& field)
{
    // clang-format off
    static const std::pair<const char*, const char*> names[] = {
        {"custno", "Customer Number"},      {"firstname", "First Name"},       {"lastname", "Last Name"},
        {"company", "Company"},             {"custcat", "Category"},           {"salutation", "Salutation"},
        {"title", "Title"},                 {"address1", "Address (line 1)"},  {"address2", "Address (line 2)"},
        {"city", "City"},                   {"state", "State"},                {"postalcode", "Postal Code"},
        {"country", "Country"},             {"workphone", "Work Phone"},       {"homephone", "Home Phone"},
        {"mobilphone", "Mobile Phone"},     {"faxphone", "Fax Phone"},         {"emailname", "Default Email"},
        {"emailname2", "Alternate Email"},  {"notes", "Notes"},                {"contacts", "Contacts"},
        {"custom1", "Custom 1"},            {"custom2", "Custom 2"},           {"custid", "Customer"},
        {"psid", "Product/Service"},        {"shortdesc", "Short Description"}, {"dateinit", "Date Initiated"},
        {"dateterm", "Date Terminated"},    {"contno", "Contract or Part Number"}, {"trackno", "Tracking Number"},
        {"conttype", "Contract Type"},      {"contdur", "Contract Duration"},  {"assignedto", "Assigned To"},
        {"priority", "Priority"},           {"status", "Status"},              {"issuecat", "Category"},
        {"submitdt", "Submit Date"},        {"responsedt", "Response Date"},   {"resolvedt", "Resolution Date"},
        {"desc", "Description"},            {"resolution", "Resolution"},      {"issueid", "Issue"},
        {"date", "Date"},                   {"action", "Action"},              {"perfby", "By"},
        {"duration", "Duration"},           {"login", "Login Name"},           {"dept", "Department"},
        {"useractive", "Active"},           {"usertype", "Role"},              {"perm", "Permissions"},
        {"note", "Notes"},                  {"type", "Type"},                  {"def", "Definition"},
    };
    // clang-format on
    for (const auto& [name, caption] : names)
        if (field == QLatin1String(name))
            return QLatin1String(caption);
    // A name not in the table is returned unchanged, so a caller always gets some text.
    return field;
}

} // namespace DbMsg
