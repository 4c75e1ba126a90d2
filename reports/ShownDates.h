#pragma once

#include "xbase/c4.h"

#include <QDate>
#include <QHash>
#include <QString>

// The short-date texts of a date field as a run shows them, each worked out
// once: a run meets few distinct dates among many rows. Keyed by the stored
// eight bytes.
class ShownDates {
public:
    struct Shown {
        QString text; // "" for an empty or malformed date
        QDate date;   // valid where the text is not empty
    };
    // The field's date in the record in hand. The reference holds until the
    // next call.
    const Shown& of(FIELD4* field);

private:
    QHash<quint64, Shown> m_known;
};
