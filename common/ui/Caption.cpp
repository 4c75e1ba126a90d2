/*
 * Doubles each "&" so a caption shows user text as typed; a label doubles only with a buddy.
 */
#include "common/ui/Caption.h"

#include <QLabel>

QString captionAsTyped(const QString& text)
{
    QString caption = text;
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return caption;
}

void showAsTyped(QLabel* label, const QString& text)
{
    label->setTextFormat(Qt::PlainText);
    label->setText(label->buddy() ? captionAsTyped(text) : text);
}
