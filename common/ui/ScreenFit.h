#pragma once

#include <QHash>
#include <QMargins>
#include <QMetaObject>
#include <QObject>
#include <QRect>

#include <optional>

class QWidget;

// Keeps every window of the program whole inside the available area of its
// screen, with its frame: the title bar and borders that the window manager
// puts around it. Installed on the application, it fits each framed window
// (dialogs and windows of their own, not popups, splash screens or windows
// without a frame) when it is shown, allowing for the frame it is likely to
// get, and again when the window manager's frame around it is first seen
// and whenever that frame changes. A window the user moves or sizes is left
// where the user puts it; a window that the window system makes smaller than
// its content needs, which no user can, is given its size again.
class ScreenFit : public QObject {
    Q_OBJECT
public:
    // Installs itself on the application for as long as it lives.
    explicit ScreenFit(QObject* parent = nullptr);
    ~ScreenFit() override;

    // The frame the window manager has put around the shown `window`, once
    // it has (until then the window system may report none, or a half-made
    // one, which is not taken).
    static std::optional<QMargins> shownFrame(const QWidget* window);

    // The frame of `window`, or, while it has none yet, the one to allow
    // for: that of the main window, else that of another framed window that
    // is shown, else a title bar and borders of a common size.
    static QMargins frameOf(const QWidget* window);

    // Where a window's frame `frame` goes to lie whole inside `available`:
    // as large as it was, but no larger than the area, never below `least`
    // (the frame around the least its content needs), and moved no further
    // than it has to. A frame whose least does not fit starts at the area's
    // top left edge, so that its title bar stays in view.
    static QRect fitted(const QRect& frame, const QSize& least, const QRect& available);

    // Fits `window` into the available area of its screen, allowing for
    // `frame`.
    static void fit(QWidget* window, const QMargins& frame);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Shown {
        // The window manager's frame it was last fitted to; none while only
        // an expected frame was allowed for.
        std::optional<QMargins> fittedTo;
        // The size it was shown at.
        QSize size;
        QMetaObject::Connection end;
    };
    void fitOnShow(QWidget* window);
    void fitToNewFrame(QWidget* window);
    void keepSize(QWidget* window);
    void forget(QWidget* window);

    QHash<QWidget*, Shown> m_shown;
};
