/*
 * A small mode mark whose label always covers the whole control: the constructor and resizeEvent
 * set the label to rect(). EditMode and ViewMode change the caption, the background and the flag
 * together.
 */
#include "forms/EditModeCtl.h"

#include <QLabel>

#include <algorithm>

EditModeCtl::EditModeCtl(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("EM"));
    lblMode = new QLabel(QStringLiteral("View "), this);
    lblMode->setObjectName(QStringLiteral("lblMode"));
    lblMode->setAlignment(Qt::AlignCenter);
    // Without auto-fill the Window colour set in show() would not be painted behind the text.
    lblMode->setAutoFillBackground(true);
    // This replaces the placeholder caption at once, so the control starts out reading "read-only"
    // on yellow with the flag false.
    ViewMode();
    lblMode->setGeometry(rect());
}

// Room for the wider of its two captions, and never less than 80 by 20: the
// mark then never reaches over the control beside it.
QSize EditModeCtl::sizeHint() const
{
    const QFontMetrics metrics = lblMode->fontMetrics();
    const int text = std::max(metrics.horizontalAdvance(QStringLiteral("edit-data")),
                              metrics.horizontalAdvance(QStringLiteral("read-only")));
    // With caption widths of 60 and 55, an average character of 7 and a height of 14, the size is
    // 74 by 18, which expands to 80 by 20.
    return QSize(text + 2 * metrics.averageCharWidth(), metrics.height() + 4).expandedTo(QSize(80, 20));
}

QSize EditModeCtl::minimumSizeHint() const { return sizeHint(); }

void EditModeCtl::EditMode()
{
    show(QStringLiteral("edit-data"), QColor(0xFF, 0xFF, 0xFF));
    m_editMode = true;
}

void EditModeCtl::ViewMode()
{
    show(QStringLiteral("read-only"), QColor(0xFF, 0xFF, 0xC0));
    m_editMode = false;
}

void EditModeCtl::show(const QString& caption, const QColor& back)
{
    lblMode->setText(caption);
    QPalette palette = lblMode->palette();
    palette.setColor(QPalette::Window, back);
    // The text is forced to black so it stays readable on both fixed backgrounds, whatever text
    // colour the style gives.
    palette.setColor(QPalette::WindowText, Qt::black);
    lblMode->setPalette(palette);
}

void EditModeCtl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The label is refitted after every resize, so it keeps filling the control.
    lblMode->setGeometry(rect());
}
