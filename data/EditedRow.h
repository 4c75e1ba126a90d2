#pragma once

#include "data/RecColl.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

// A stored row as a window read it before its user began to change it. A
// save of the user's changes (clsDB::SaveEditedRecord) compares it with the
// row as stored at the moment of writing, so that it never undoes what
// another user saved meanwhile.
struct EditedRow {
    // The row's writable fields as read (the reader's values: whole numbers
    // as numbers, the rest as text).
    RecColl asRead;
    // The fields whose stored value the user chose to overwrite, each with
    // the value then stored: written over that value, but not over another
    // one saved after it.
    QHash<QString, QString> overwrite;
    // Fields that the window knows its user left as they were read: never
    // written over another user's save, whatever their value reads back as.
    QStringList unchanged;
    // The name of a field as the window shows it; null or empty: the
    // built-in one.
    std::function<QString(const QString& field)> caption;
    // True once the window that holds the edit is gone (closed while the
    // question about another user's change was open, its edit discarded):
    // the answer then writes nothing. Null: the window stays.
    std::function<bool()> gone;

    // What the last save found in the stored row (empty when it was as read).
    // Fields that the user and another user both changed, to different
    // values (nothing is written then), with the values stored now.
    QStringList conflicts;
    QHash<QString, QString> storedNow;
    // Fields that only another user changed: kept as stored.
    QStringList kept;
    // The stored row's last-edit stamp (user 0: the table has none).
    qint32 changedBy = 0;
    QString changedOn; // "YYYYMMDD"
    QString changedAt; // "hh:mm:ss"

    bool isFor(qint32 rowid) const { return asRead.value(QStringLiteral("_rowid")).toInt() == rowid && rowid >= 1; }
};
