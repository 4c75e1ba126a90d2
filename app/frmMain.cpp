#include "app/frmMain.h"

#include "app/OpenedFrom.h"
#include "app/frmTip.h"
#include "common/MailSender.h"
#include "common/ui/ObjectTag.h"
#include "common/ui/ScreenFit.h"
#include "common/ui/clsWndStartupPos.h"
#include "data/clsDB.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

frmMain::frmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setObjectTag(this, QStringLiteral("MAINFORM"));
    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(m_mdiArea);
    // A child window larger than the area can be scrolled to its far side.
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    buildMenus();
    buildToolBar();
    buildStatusBar();
    for (QStyle::StandardPixmap image : {QStyle::SP_DirHomeIcon, QStyle::SP_DriveHDIcon, QStyle::SP_FileIcon,
                                         QStyle::SP_MessageBoxWarning, QStyle::SP_FileDialogDetailedView})
        SysImageList.append(style()->standardIcon(image));
    // Every window of the program, this one too, keeps inside the screen.
    new ScreenFit(this);
    resize(firstSize());

    SetWindowCaption();
    InitToolBar();
    clsWndStartupPos().RestorePosition(this);
    SetUI();
    WindowRegistry::install(this);
    // The mail of windows below the main window (the message window's) goes
    // through SendMail too.
    MailSender::set([self = QPointer<frmMain>(this)](const QString& to, const QString& subject, const QString& body) {
        if (self)
            self->SendMail(to, subject, body);
    });
    QCoreApplication::instance()->installEventFilter(this);
}

frmMain::~frmMain()
{
    if (WindowRegistry::isInstalled(this)) {
        WindowRegistry::install(nullptr);
        MailSender::set({});
    }
}

QSize frmMain::firstSize() const
{
    // The largest child window (the report definition) with the menu,
    // tool and status bars around it.
    const QSize wanted(1100, 860);
    const QScreen* screen = this->screen();
    if (!screen)
        return wanted;
    return wanted.boundedTo(screen->availableGeometry().marginsRemoved(ScreenFit::frameOf(this)).size());
}

QMdiSubWindow* frmMain::addMdiChild(QWidget* form)
{
    // A window that chose its size keeps it inside the frame, unless it
    // opens maximized as the one in front was: then it fills the area.
    const QSize chosen = form->testAttribute(Qt::WA_Resized) ? form->size() : QSize();
    const QMdiSubWindow* current = m_mdiArea->currentSubWindow();
    QMdiSubWindow* sub = m_mdiArea->addSubWindow(form);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->installEventFilter(this);
    OpenedFrom::watch(sub, current ? current->widget() : nullptr);
    sub->show();
    if (!sub->isMaximized())
        placeChild(sub, chosen);
    return sub;
}

bool frmMain::closeChildren()
{
    (void)closeForms([this](const QWidget* form) { return form != this; });
    return openForms().size() == 1;
}

// Children go first, so that a window that refuses to close (an edit the
// user keeps) also keeps its database open.
bool frmMain::closeDatabase()
{
    // Work that holds the database (the bulk issues, whose wait window lets
    // this command through) keeps it, and every window, open.
    if (DB().IsBusy())
        return false;
    if (!closeChildren())
        return false;
    DB().CloseDB();
    return true;
}

QWidget* frmMain::mainForm() const { return const_cast<frmMain*>(this); }

QList<QWidget*> frmMain::openForms() const
{
    QList<QWidget*> forms{const_cast<frmMain*>(this)};
    // A closed sub-window stays listed until it is deleted; it is hidden by then.
    const QList<QMdiSubWindow*> subs = m_mdiArea->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow* sub : subs) {
        if (sub->widget() && !sub->isHidden())
            forms.append(sub->widget());
    }
    // Modeless windows of our own outside the MDI area carry a tag too.
    const QList<QWidget*> topLevel = QApplication::topLevelWidgets();
    for (QWidget* w : topLevel) {
        if (!qobject_cast<frmMain*>(w) && !w->isHidden() && !objectTag(w).isEmpty())
            forms.append(w);
    }
    return forms;
}

QMdiSubWindow* frmMain::subWindowOf(const QWidget* form) const
{
    const QList<QMdiSubWindow*> subs = m_mdiArea->subWindowList();
    for (QMdiSubWindow* sub : subs) {
        if (sub->widget() == form)
            return sub;
    }
    return nullptr;
}

void frmMain::activateForm(QWidget* form)
{
    if (QMdiSubWindow* sub = subWindowOf(form)) {
        sub->showNormal();
        m_mdiArea->setActiveSubWindow(sub);
        return;
    }
    form->showNormal();
    form->raise();
    form->activateWindow();
}

bool frmMain::closeForm(QWidget* form)
{
    if (QMdiSubWindow* sub = subWindowOf(form))
        return sub->close();
    return form->close();
}

void frmMain::runCommand(Command command) { (this->*command)(); }

// A key reaches a child's frame only when no control of the child took it;
// a frame being moved or sized from its system menu keeps Esc for ending
// that. The close runs after the key is done, so that a question it asks
// (the discard question of a record in edit mode) never opens inside a
// control's key handling; further Esc keys until it is over add nothing.
bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (keepKeyFromShortcuts(watched, event))
        return true;
    auto* sub = qobject_cast<QMdiSubWindow*>(watched);
    if (sub && event->type() == QEvent::KeyPress && QWidget::mouseGrabber() != sub) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && sub->widget()) {
            if (m_closingOnEscape != sub->widget()) {
                m_closingOnEscape = sub->widget();
                QMetaObject::invokeMethod(this, &frmMain::closeOnEscape, Qt::QueuedConnection);
            }
            return true;
        }
        // Return presses the focused button, as it does in a dialog.
        auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && button && sub->isAncestorOf(button)
            && button->isEnabled()) {
            button->click();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::closeOnEscape()
{
    if (m_closingOnEscape)
        (void)closeForm(m_closingOnEscape);
    m_closingOnEscape = nullptr;
}

// Closing the main window is the program's shut-down; it stops short when a
// child window keeps itself open, since closing the database under it would
// drop that window's edit, and while work holds the database busy.
void frmMain::closeEvent(QCloseEvent* event)
{
    if (!closeDatabase()) {
        event->ignore();
        return;
    }
    clsWndStartupPos().SavePosition(this);
    if (m_tip)
        m_tip->close();
    event->accept();
    emit unloaded();
}
