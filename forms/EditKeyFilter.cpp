/*
 * Installs one filter on a record window and, recursively, on each widget inside it, adding
 * widgets as ChildAdded reports them. Ctrl+E aimed at the window or its controls becomes a call to
 * the form's editKeyPressed.
 */
#include "forms/EditKeyFilter.h"

#include "common/ui/clsSystemUI.h"
#include "forms/RecordWindow.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QWidget>

EditKeyFilter::EditKeyFilter(QWidget* window, RecordForm& form) : QObject(window), m_window(window), m_form(form)
{
    watch(window);
}

void EditKeyFilter::watch(QObject* object)
{
    // Layouts, actions and other non-widget children, this filter included, get no filter.
    if (!object->isWidgetType())
        return;
    object->installEventFilter(this);
    for (QObject* child : object->children())
        watch(child);
}

bool EditKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::ChildAdded) {
        watch(static_cast<QChildEvent*>(event)->child());
        // Returning false lets the child event go on as usual.
        return false;
    }
    // ShortcutOverride is taken too, so no shortcut claims the key before its KeyPress arrives.
    if ((type != QEvent::KeyPress && type != QEvent::ShortcutOverride) || !watched->isWidgetType())
        return false;
    // Popups and dialogs of the window's controls are windows of their own.
    auto* target = static_cast<QWidget*>(watched);
    if (target != m_window && !m_window->isAncestorOf(target))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!SysUI().KeyPressedCtrlE(key->key(), key->modifiers()))
        return false;
    // Only the KeyPress acts, so one press runs editKeyPressed once even though both events are
    // taken.
    if (type == QEvent::KeyPress)
        m_form.editKeyPressed();
    event->accept();
    return true;
}
