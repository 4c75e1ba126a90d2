#pragma once

#include <QObject>
#include <QPointer>

class QMdiSubWindow;
class QWidget;

// Where a window of the work area came from: closing it while it is the
// active window brings forward the window that was current when it opened,
// when that one is still open, rather than whichever window the area would
// choose (the one opened first); the windows behind keep their order.
class OpenedFrom : public QObject {
public:
    // Watches `sub`, opened while `opener` was the current window (null:
    // none); the watch lives as long as the frame.
    static void watch(QMdiSubWindow* sub, QWidget* opener);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    OpenedFrom(QMdiSubWindow* sub, QWidget* opener);
    bool isCurrent() const;
    void bringOpenerForward();

    QMdiSubWindow* m_sub = nullptr;
    // The frame's window, kept here: the frame is asked nothing while it
    // is being destroyed.
    QWidget* m_window = nullptr;
    QPointer<QWidget> m_opener;
    // The frame was the current one when it was asked to close.
    bool m_wasCurrent = false;
};
