#pragma once

#include <QString>
#include <QStringList>

// The texts that the database object shows. Boxes are titled with the
// product name.
namespace DbMsg {

// "Unable to open: " + path, then, after an empty line, what was wrong.
QString unableToOpen(const QString& path, const QString& reason = QString());
QString rowidNotFound();                                            // "ROWID NOT FOUND: Unable to update record!"
QString recordLockedUpdate();                                       // "RECORD LOCKED: Unable to update record!"
QString recordLockedNextId();                                       // "RECORD LOCKED: Unable to get next id (locked)!"
QString unableToRead(qint32 rowid, const QString& path);            // "Unable to read row_id N from table P"
QString recordLockedDelete(const QString& path, const QString& id); // "...Delete from P(id=N) !"
QString unknownRecordType(const QString& rectype);                  // a save of a type without writer
QString attachDirFailed(const QString& path); // "Unable to create subdirectory for attachments: 'P'"

// A save that found fields the user changed also changed, to other values,
// by another user since the window read the row: who saved it and when
// ("" for a user or a time the row does not name), the fields by the names
// the window shows, and what each of the three buttons does.
QString changedTitle(); // "Record Changed by Another User"
QString changedByOther(const QString& user, const QString& date, const QString& time, const QStringList& fields);
QStringList changedButtons(); // "&Overwrite", "&Reload", "&Keep Editing"
// The built-in name of a field of a record that windows edit ("mobilphone":
// "Mobile Phone"); the field itself when it has none.
QString fieldName(const QString& field);

} // namespace DbMsg
