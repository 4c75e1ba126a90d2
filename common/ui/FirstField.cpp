#include "common/ui/FirstField.h"

#include "common/ui/LockedLook.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {

// The text box of a combo or spin box is a part of that box, not a field.
bool isField(const QWidget* w)
{
    if (qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
        || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w))
        return true;
    const QWidget* parent = w->parentWidget();
    return qobject_cast<const QLineEdit*>(w) && !qobject_cast<const QComboBox*>(parent)
        && !qobject_cast<const QAbstractSpinBox*>(parent);
}

// Marks the window as moved about by keyboard once the field has the focus,
// so that its focus frame shows; a click anywhere clears the mark again.
class ShowFocusOnArrival final : public QObject {
public:
    explicit ShowFocusOnArrival(QWidget* field) : QObject(field) { field->installEventFilter(this); }

    static void show(QWidget* field)
    {
        field->window()->setAttribute(Qt::WA_KeyboardFocusChange);
        field->update();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            show(static_cast<QWidget*>(watched));
            deleteLater();
        }
        return false;
    }
};

} // namespace

QWidget* firstField(QWidget* window, bool editable)
{
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (!window->isAncestorOf(w) || !isField(w) || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled()
            || !w->isVisibleTo(window))
            continue;
        if (editable && lockedForViewing(w))
            continue;
        return w;
    }
    return nullptr;
}

bool focusFirstField(QWidget* window, bool editable)
{
    QWidget* field = firstField(window, editable);
    if (!field)
        return false;
    focusShown(field);
    return true;
}

void focusShown(QWidget* control)
{
    for (QObject* child : control->children()) {
        if (dynamic_cast<ShowFocusOnArrival*>(child))
            delete child;
    }
    control->setFocus(Qt::OtherFocusReason);
    // A window not shown or not active yet gives the control the focus when
    // it becomes active.
    if (control->hasFocus())
        ShowFocusOnArrival::show(control);
    else
        new ShowFocusOnArrival(control);
}
