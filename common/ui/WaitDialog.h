#pragma once

#include <QString>

class frmProgress;

// The wait window of one piece of long work: shown (WaitDlgShow) when the
// guard is made, removed (WaitDlgRemove) when it goes, on every way out of
// its scope, or at remove(). The window is the work's Progress: its Cancel
// button and the events it serves act at each report.
class WaitDialog {
public:
    WaitDialog(const QString& caption, const QString& message, bool showBar, bool showCancel);
    ~WaitDialog() { remove(); }
    WaitDialog(const WaitDialog&) = delete;
    WaitDialog& operator=(const WaitDialog&) = delete;

    // The window; only while it is there.
    frmProgress& window() const { return *m_window; }
    // Cancel was pressed (or the window asked to close); false once removed.
    bool cancelled() const;
    // Serves the window's events (its Cancel button among them): false once
    // Cancel was pressed; true without the window.
    bool goOn() const;
    // Sets the bar for 0 to 100 (WaitDlgUpdate); other values change nothing.
    void update(int percent) const;
    // Removes the window now; nothing once it is gone.
    void remove();

private:
    frmProgress* m_window = nullptr;
};
