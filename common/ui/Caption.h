#pragma once

#include <QString>

class QLabel;

// A user's text (a name, a title, a field name typed in Customizations) made
// the caption of a menu item, a button, a tab or a label that names a
// control. Such captions read "&" as the mark of an Alt key, so each one is
// doubled: the caption shows the text as typed and underlines nothing.
QString captionAsTyped(const QString& text);

// Makes `label` show a text built from a user's data as typed: never read
// as rich text ("<b>" stays two brackets and a letter), and with a buddy
// each "&" doubled as above.
void showAsTyped(QLabel* label, const QString& text);
