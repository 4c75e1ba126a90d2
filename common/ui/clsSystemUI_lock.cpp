#include "common/ui/clsSystemUI.h"

#include "common/ui/EditEnabledControl.h"
#include "common/ui/LockedLook.h"
#include "common/ui/ObjectTag.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTableView>
#include <QTextEdit>

namespace {

const QColor kLockedColour(0xFF, 0xFF, 0xC0);
const QColor kUnlockedColour(0xFF, 0xFF, 0xFF);
const char* const kLockedProperty = "bmLocked";
const char* const kFilteredProperty = "bmLockFilter";
const char* const kOwnPaletteProperty = "bmUnlockedPalette";

// A combo box has no read-only state: while locked, this filter swallows
// the input that would change it, and the box keeps showing its text.
class ComboLock final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->property(kLockedProperty).toBool())
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel: return true;
        case QEvent::KeyPress: {
            // Some keys change nothing here and belong to the window the box
            // stands in, whose handlers come after the box: Tab, Ctrl+E (edit
            // mode), Esc (close) and, where the box does not take it to keep
            // what was typed, Return (the default button).
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool pickOnly = !static_cast<QComboBox*>(watched)->isEditable();
            switch (key->key()) {
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Escape: return false;
            case Qt::Key_Return:
            case Qt::Key_Enter: return !pickOnly;
            default: return !SysUI().KeyPressedCtrlE(key->key(), key->modifiers());
            }
        }
        default: return false;
        }
    }
};

// Many styles draw a pick-only combo box as a push button, shaded from the
// palette's button colour so that a light colour comes out nearly white.
// Locked, such a box is drawn as a text box instead, filled with its base
// colour as the locked text boxes are, and showing its focus as they do.
// Styles that fill the box with the button colour itself need nothing of
// this: the button colour is the locked one too.
class LockedComboStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        const auto* cbo = qobject_cast<const QComboBox*>(widget);
        if (element == PE_PanelButtonCommand && cbo && !cbo->isEditable() && lockedForViewing(cbo)) {
            QStyleOptionFrame frame;
            frame.QStyleOption::operator=(*option);
            frame.lineWidth = 1;
            frame.midLineWidth = 0;
            QProxyStyle::drawPrimitive(PE_PanelLineEdit, &frame, painter, widget);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

// One such style over each application style the combo boxes are locked
// under; null when that style cannot be made again by its name.
QStyle* lockedComboStyle()
{
    static QHash<QString, QPointer<QStyle>> styles;
    const QString name = QApplication::style()->name();
    QPointer<QStyle>& style = styles[name];
    if (!style) {
        if (QStyle* base = QStyleFactory::create(name)) {
            style = new LockedComboStyle(base);
            style->setParent(qApp);
        }
    }
    return style;
}

void paintBackground(QWidget* w, bool lock)
{
    QPalette palette = w->palette();
    palette.setColor(QPalette::Base, lock ? kLockedColour : kUnlockedColour);
    w->setPalette(palette);
}

// The box's base colour as any text box's; its button colour, of which
// many styles draw a pick-only box, light yellow while locked and as it was
// before the first lock otherwise.
void paintCombo(QComboBox* cbo, bool lock)
{
    if (!cbo->property(kOwnPaletteProperty).isValid())
        cbo->setProperty(kOwnPaletteProperty, cbo->palette());
    QPalette palette = cbo->property(kOwnPaletteProperty).value<QPalette>();
    palette.setColor(QPalette::Base, lock ? kLockedColour : kUnlockedColour);
    if (lock)
        palette.setColor(QPalette::Button, kLockedColour);
    cbo->setPalette(palette);
}

void lockCombo(QComboBox* cbo, bool lock)
{
    if (!cbo->property(kFilteredProperty).toBool()) {
        cbo->installEventFilter(new ComboLock(cbo));
        cbo->setProperty(kFilteredProperty, true);
        if (QStyle* style = lockedComboStyle())
            cbo->setStyle(style);
    }
    cbo->setProperty(kLockedProperty, lock);
    if (cbo->lineEdit())
        cbo->lineEdit()->setReadOnly(lock);
    paintCombo(cbo, lock);
    cbo->update();
}

// Text boxes keep showing their text but refuse changes.
bool lockText(QWidget* w, bool lock)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setReadOnly(lock);
    else if (auto* t = qobject_cast<QTextEdit*>(w))
        t->setReadOnly(lock);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        p->setReadOnly(lock);
    else if (auto* s = qobject_cast<QAbstractSpinBox*>(w))
        s->setReadOnly(lock);
    else
        return false;
    return true;
}

void lockOne(QWidget* w, bool lock)
{
    if (auto* own = dynamic_cast<EditEnabledControl*>(w)) {
        own->SetEditEnabled(!lock);
    } else if (auto* cbo = qobject_cast<QComboBox*>(w)) {
        lockCombo(cbo, lock);
    } else if (lockText(w, lock)) {
        paintBackground(w, lock);
    } else if (qobject_cast<QListView*>(w) || qobject_cast<QTableView*>(w)) {
        paintBackground(w, lock);
        w->setEnabled(!lock);
    } else {
        w->setEnabled(!lock);
    }
}

} // namespace

bool lockedForViewing(const QWidget* control)
{
    if (!control)
        return false;
    if (const auto* cbo = qobject_cast<const QComboBox*>(control))
        return cbo->property(kLockedProperty).toBool();
    if (const auto* e = qobject_cast<const QLineEdit*>(control))
        return e->isReadOnly();
    if (const auto* t = qobject_cast<const QTextEdit*>(control))
        return t->isReadOnly();
    if (const auto* p = qobject_cast<const QPlainTextEdit*>(control))
        return p->isReadOnly();
    if (const auto* s = qobject_cast<const QAbstractSpinBox*>(control))
        return s->isReadOnly();
    return !control->isEnabled();
}

void clsSystemUI::LockControls(QWidget* window, bool lock, const QString& tag) const
{
    const QList<QWidget*> controls = window->findChildren<QWidget*>();
    for (QWidget* w : controls) {
        if (objectTag(w) == tag)
            lockOne(w, lock);
    }
}

void clsSystemUI::TxtCtlInsertStr(QLineEdit* txt, const QString& text) const { txt->insert(text); }

void clsSystemUI::TxtCtlInsertStr(QTextEdit* txt, const QString& text) const
{
    QTextCursor cursor = txt->textCursor();
    cursor.insertText(text);
    txt->setTextCursor(cursor);
}

void clsSystemUI::TxtCtlInsertStr(QPlainTextEdit* txt, const QString& text) const
{
    QTextCursor cursor = txt->textCursor();
    cursor.insertText(text);
    txt->setTextCursor(cursor);
}
