/*
 * Holds the process-wide installed registry and a fallback over tagged, visible top-level widgets,
 * used whenever none is installed. closeForms takes its list first, then closes each window,
 * checking every one again because an earlier close can close or destroy it.
 */
#include "common/ui/WindowRegistry.h"

#include "common/ui/ObjectTag.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace {

// Programs and tests without a main window: the tagged top-level windows.
class TopLevelWindows final : public WindowRegistry {
public:
    QWidget* mainForm() const override { return nullptr; }

    QList<QWidget*> openForms() const override
    {
        QList<QWidget*> forms;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // Only tagged top-level widgets that are not hidden count as open forms.
            if (!objectTag(w).isEmpty() && !w->isHidden())
                forms.append(w);
        }
        return forms;
    }

    void activateForm(QWidget* form) override
    {
        form->showNormal();
        form->raise();
        form->activateWindow();
    }

    bool closeForm(QWidget* form) override { return form->close(); }
};

TopLevelWindows g_fallback;
WindowRegistry* g_installed = nullptr;

} // namespace

WindowRegistry& WindowRegistry::current()
{
    return g_installed ? *g_installed : static_cast<WindowRegistry&>(g_fallback);
}

bool WindowRegistry::closeForms(const std::function<bool(QWidget*)>& which)
{
    // Each QPointer becomes null when its window is destroyed during an earlier close in the loop
    // below.
    QList<QPointer<QWidget>> forms;
    for (QWidget* form : openForms()) {
        if (which(form))
            forms.append(form);
    }
    bool closed = true;
    for (const QPointer<QWidget>& form : std::as_const(forms)) {
        // A window closed meanwhile by another close's event loop is no longer among the open
        // forms, so skipping it avoids closing it twice.
        if (!form || !openForms().contains(form.data()))
            continue;
        if (!closeForm(form))
            closed = false;
    }
    return closed;
}

void WindowRegistry::install(WindowRegistry* registry) { g_installed = registry; }

bool WindowRegistry::isInstalled(const WindowRegistry* registry) { return g_installed == registry; }
