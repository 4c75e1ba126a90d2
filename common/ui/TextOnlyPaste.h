#pragma once

#include <QMimeData>
#include <QString>

// A multi-line text box of kind `Box` (QPlainTextEdit or QTextEdit) that
// takes only plain text from whatever is pasted or dropped into it: Ctrl+V,
// Shift+Insert, a middle click, the context menu's Paste and a drop alike.
// Contents without text (nothing at all, as when the program that copied
// has since closed; an empty text; only a picture or files) put nothing in
// and leave the selection as it is; the context menu's Paste is then
// disabled and such a drop is not taken.
//
// The boxes must never hand such contents on to Qt's own insertion: the Qt
// this program is built with ends the process when it gets data without a
// single format.
template <class Box>
class TextOnlyPaste : public Box {
public:
    using Box::Box;

protected:
    // Whether `source` holds text that a paste or drop would put in. The
    // addresses of files, which Qt would take as text too, are not.
    static bool holdsText(const QMimeData* source)
    {
        return source && source->hasFormat(QStringLiteral("text/plain")) && !source->text().isEmpty();
    }

    // Puts in the plain text that a paste or drop brought; a box that keeps
    // to a stored field fits it first.
    virtual void insertPasted(const QString& text) { Box::insertPlainText(text); }

    bool canInsertFromMimeData(const QMimeData* source) const override
    {
        return holdsText(source) && !Box::isReadOnly();
    }

    void insertFromMimeData(const QMimeData* source) override
    {
        if (!holdsText(source) || Box::isReadOnly())
            return;
        insertPasted(source->text());
        Box::ensureCursorVisible();
    }
};
