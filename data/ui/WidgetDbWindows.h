#pragma once

#include "data/DbWindows.h"

#include <functional>

// The database object's windows for the running program: the login and
// under-edit dialogs, modal over the main window of the WindowRegistry, the
// closing of every window but the main one, and what the window shows while
// a lock is waited for. The main window's label
// refresh is handed in, since the main window lives above this library:
//
//     WidgetDbWindows dbWindows;
//     dbWindows.setMenuLabelsHandler([&window] { window.SetCustomMenuLabels(); });
//     DbWindows::install(&dbWindows);   // and install(nullptr) before it goes
class WidgetDbWindows final : public DbWindows {
public:
    WidgetDbWindows() = default;
    ~WidgetDbWindows() override;

    void setMenuLabelsHandler(std::function<void()> handler) { m_menuLabels = std::move(handler); }

    bool promptLogin(const QString& folder, const QString& login, const QString& password,
                     LoginAnswer& answer) override;
    bool askEditAnyway(const QString& userName, const QString& computerName) override;
    void unloadAllButMain() override;
    void setCustomMenuLabels() override;
    // The busy pointer, and in the main window's status bar which table the
    // program waits for, shown on the display at once; both go again when
    // the wait ends.
    void lockWaitGoesOn(const QString& table) override;
    void lockWaitEnded(const QString& table) override;

    // The status bar's text while a wait for `table` lasts.
    static QString lockWaitText(const QString& table);

private:
    std::function<void()> m_menuLabels;
    int m_waits = 0; // waits shown and not yet ended
};
