#pragma once

#include <QList>

#include <functional>

class QWidget;

// The open windows of the program, found by their tag (ObjectTag.h). The
// main window implements it over its MDI area and installs itself; without
// one, the tagged top-level windows of the application are used.
class WindowRegistry {
public:
    virtual ~WindowRegistry() = default;

    // The main window, the owner of the program's dialogs; may be null.
    virtual QWidget* mainForm() const = 0;
    // Every open window, the main window first, then in the order opened.
    virtual QList<QWidget*> openForms() const = 0;
    // Gives the window its normal state and brings it to the front.
    virtual void activateForm(QWidget* form) = 0;
    // Closes the window; false when it refused to close.
    virtual bool closeForm(QWidget* form) = 0;

    // Closes, one at a time, the open windows for which `which` holds, from
    // a list taken first. A close may ask a question whose event loop
    // closes or destroys other windows of the list: those are passed over,
    // never touched again. False when one of them refused to close.
    bool closeForms(const std::function<bool(QWidget*)>& which);

    // The installed registry (installing null goes back to the fallback).
    static WindowRegistry& current();
    static void install(WindowRegistry* registry);
    static bool isInstalled(const WindowRegistry* registry);
};
