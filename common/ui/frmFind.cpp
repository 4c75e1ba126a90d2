/*
 * A single modeless find dialog that passes search requests on to whichever window currently owns
 * it. instance() creates it on demand as a child of the main form, and creates a new one if the
 * old one was destroyed. setOwner binds it to a widget that implements FindTarget and filters that
 * widget's events, so a completed close of the owner ends the binding. Typing text enables Find
 * Next, which sends the text, the whole-phrase and case options and the direction to the owner's
 * Find; Cancel only hides the dialog.
 */
#include "common/ui/frmFind.h"

#include "common/ui/FindTarget.h"
#include "common/ui/WindowRegistry.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

frmFind& frmFind::instance()
{
    // The QPointer becomes null when the dialog is deleted, for example along with its parent, so
    // the next call builds a fresh one.
    static QPointer<frmFind> window;
    if (!window)
        window = new frmFind(WindowRegistry::current().mainForm());
    return *window;
}

frmFind::frmFind(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(QStringLiteral("Find"));
    setModal(false);

    auto* label = new QLabel(QStringLiteral("Fi&nd what:"), this);
    textFind = new QLineEdit(this);
    textFind->setObjectName(QStringLiteral("textFind"));
    // The buddy lets the label's Alt+N shortcut move focus into the text field.
    label->setBuddy(textFind);

    auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
    optUp = new QRadioButton(QStringLiteral("&Up"), direction);
    optUp->setObjectName(QStringLiteral("optUp"));
    optDown = new QRadioButton(QStringLiteral("&Down"), direction);
    optDown->setObjectName(QStringLiteral("optDown"));
    // The radio buttons share the group box as parent, so they exclude each other, and Down starts
    // checked.
    optDown->setChecked(true);
    auto* directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(optUp);
    directionLayout->addWidget(optDown);

    ckWholeWordOnly = new QCheckBox(QStringLiteral("Match &whole phrase only"), this);
    ckWholeWordOnly->setObjectName(QStringLiteral("ckWholeWordOnly"));
    ckMatchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    ckMatchCase->setObjectName(QStringLiteral("ckMatchCase"));

    OKButton = new QPushButton(QStringLiteral("&Find Next"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    // Starts disabled because the field starts empty; textFind_Change keeps it in step with the
    // text.
    OKButton->setEnabled(false);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));

    auto* grid = new QGridLayout;
    grid->addWidget(label, 0, 0);
    grid->addWidget(textFind, 0, 1, 1, 2);
    grid->addWidget(ckWholeWordOnly, 1, 0, 1, 2);
    // The direction box spans grid rows 1 and 2 in column 2, beside both check boxes.
    grid->addWidget(direction, 1, 2, 2, 1);
    grid->addWidget(ckMatchCase, 2, 0, 1, 2);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
    setTabOrder(textFind, ckWholeWordOnly);
    setTabOrder(ckWholeWordOnly, ckMatchCase);
    setTabOrder(ckMatchCase, optUp);
    setTabOrder(optUp, optDown);
    setTabOrder(optDown, OKButton);
    setTabOrder(OKButton, CancelButton);

    connect(textFind, &QLineEdit::textChanged, this, &frmFind::textFind_Change);
    connect(OKButton, &QPushButton::clicked, this, &frmFind::OKButton_Click);
    // Hiding keeps the widgets and their text and options for the next time the dialog is shown.
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::hide);
}

void frmFind::setOwner(QWidget* owner)
{
    // The filter is removed from the previous owner first, so at most one owner is watched;
    // passing the same owner again removes the filter and then installs it again.
    if (m_owner)
        m_owner->removeEventFilter(this);
    // A widget that is not a FindTarget yields null here, and m_owner is then cleared too.
    m_target = dynamic_cast<FindTarget*>(owner);
    m_owner = m_target ? owner : nullptr;
    if (m_owner)
        m_owner->installEventFilter(this);
}

bool frmFind::eventFilter(QObject* watched, QEvent* event)
{
    // A close may still be refused; whether the owner went is clear once
    // the close event has been handled.
    if (watched == m_owner && event->type() == QEvent::Close) {
        // A zero-delay timer runs after the close event has been handled. The QPointer turns null
        // if the owner is deleted. Comparing it with m_owner keeps an owner set in the meantime,
        // and isHidden shows that the close was accepted.
        QTimer::singleShot(0, this, [this, closing = QPointer<QWidget>(m_owner)] {
            if (closing && closing == m_owner && closing->isHidden())
                setOwner(nullptr);
        });
    }
    // Events are never consumed, so the owner handles its own close normally.
    return QDialog::eventFilter(watched, event);
}

// Find Next is enabled only while the field holds at least one character.
void frmFind::textFind_Change() { OKButton->setEnabled(!textFind->text().isEmpty()); }

void frmFind::OKButton_Click()
{
    // The QPointer drops a destroyed owner; the target pointer is only
    // trusted while it does not.
    if (!m_owner || !m_target)
        return;
    // Up checked means upward; otherwise Down, the other radio in the group, is the direction.
    bool upwards = optUp->isChecked();
    m_target->Find(textFind->text(), ckWholeWordOnly->isChecked(), ckMatchCase->isChecked(), upwards);
}
