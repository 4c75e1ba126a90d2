/*
 * One reused help window, reached through a static guarded pointer. `install` hands `HelpViewer` a
 * function that makes the window on first use and passes each request to `showTopic`. `showTopic`
 * finds the topic's link in the contents file, checks that its page exists, loads it and brings
 * the window up over the window that asked. The Back and Forward buttons follow the text browser's
 * own history signals, and the title and accessible name follow each page loaded.
 */
#include "app/HelpBrowser.h"

#include "common/HelpViewer.h"
#include "common/Product.h"
#include "common/clsSystem.h"
#include "common/ui/OpenOver.h"
#include "common/ui/WindowRegistry.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

QPointer<HelpBrowser>& instance()
{
    // The guarded pointer turns null by itself when the viewer is deleted, so the next request
    // makes a new one.
    static QPointer<HelpBrowser> viewer;
    return viewer;
}

QPushButton* addButton(QHBoxLayout* row, const QString& text, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
}

// Where a topic is: the page and anchor the contents link it to; the
// contents themselves for topic 0 or a topic they do not list.
QUrl topicAddress(const QString& helpFile, long topic)
{
    // Example: with help.html holding href="orders.html#12", topic 12 gives orders.html#12 beside
    // help.html; href="#12" gives help.html#12.
    const QUrl contents = QUrl::fromLocalFile(helpFile);
    QFile file(helpFile);
    if (topic <= 0 || !file.open(QIODevice::ReadOnly))
        return contents;
    // Group 1 is the page part before '#' (possibly empty), group 2 the digits of the anchor.
    static const QRegularExpression link(QStringLiteral(R"re(href\s*=\s*"([^"#]*)#(\d+)")re"));
    const QString text = QString::fromUtf8(file.readAll());
    for (const QRegularExpressionMatch& m : link.globalMatch(text)) {
        // The anchor is compared as text, so "012" does not match topic 12; the first matching
        // link wins.
        if (m.captured(2) != QString::number(topic))
            continue;
        // A relative page is resolved against the contents file, so it is looked for in the same
        // folder.
        QUrl address = m.captured(1).isEmpty() ? contents : contents.resolved(QUrl(m.captured(1)));
        address.setFragment(m.captured(2));
        return address;
    }
    return contents;
}

// A link to a non-local address gives an empty path here, which `showTopic` reports as the missing
// page.
QString pageOf(const QUrl& address) { return address.adjusted(QUrl::RemoveFragment).toLocalFile(); }

// A plain widget is told to assistive tools as a filler; the viewer is a
// window of its own.
QAccessibleInterface* windowFace(const QString& className, QObject* object)
{
    Q_UNUSED(className);
    // The factory is asked about every accessible object; returning null leaves all but the viewer
    // to the usual interfaces.
    if (auto* viewer = dynamic_cast<HelpBrowser*>(object))
        return new QAccessibleWidget(viewer, QAccessible::Window);
    return nullptr;
}

} // namespace

HelpBrowser::HelpBrowser(QWidget* parent) : QWidget(parent, Qt::Window)
{
    // The static's initializer runs once per process, so the factory is installed once however
    // many viewers are made.
    static const bool faceInstalled = [] {
        QAccessible::installFactory(windowFace);
        return true;
    }();
    Q_UNUSED(faceInstalled);
    setObjectName(QStringLiteral("HelpBrowser"));
    setWindowTitle(Product::name() + QStringLiteral(" Help"));
    auto* buttons = new QHBoxLayout;
    cmdContents = addButton(buttons, QStringLiteral("&Contents"), "cmdContents", this);
    cmdBack = addButton(buttons, QStringLiteral("&Back"), "cmdBack", this);
    cmdForward = addButton(buttons, QStringLiteral("&Forward"), "cmdForward", this);
    buttons->addStretch();
    cmdClose = addButton(buttons, QStringLiteral("Close"), "cmdClose", this);
    txtPage = new QTextBrowser(this);
    txtPage->setObjectName(QStringLiteral("txtPage"));
    // With this off, every link, external ones too, is followed inside the browser through its own
    // source handling.
    txtPage->setOpenExternalLinks(false);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(txtPage, 1);
    setTabOrder(cmdContents, cmdBack);
    setTabOrder(cmdBack, cmdForward);
    setTabOrder(cmdForward, cmdClose);
    setTabOrder(cmdClose, txtPage);

    // No history yet; the two signals enable the buttons as soon as there is something to go back
    // or forward to.
    cmdBack->setEnabled(false);
    cmdForward->setEnabled(false);
    connect(txtPage, &QTextBrowser::backwardAvailable, cmdBack, &QWidget::setEnabled);
    connect(txtPage, &QTextBrowser::forwardAvailable, cmdForward, &QWidget::setEnabled);
    connect(cmdBack, &QPushButton::clicked, txtPage, &QTextBrowser::backward);
    connect(cmdForward, &QPushButton::clicked, txtPage, &QTextBrowser::forward);
    connect(cmdContents, &QPushButton::clicked, this, [] { Sys().ShowHelpContents(); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    // A page without a title falls back to the product's title; the page's accessible name always
    // matches the window title.
    connect(txtPage, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = txtPage->documentTitle();
        setWindowTitle(title.isEmpty() ? Product::name() + QStringLiteral(" Help") : title);
        txtPage->setAccessibleName(windowTitle());
    });
    txtPage->setAccessibleName(windowTitle());
    // Only the first size; `bringUp` decides where the window opens.
    resize(760, 560);
}

bool HelpBrowser::showTopic(const QString& helpFile, long topic, QString& missingPage)
{
    const QUrl address = topicAddress(helpFile, topic);
    const QString page = pageOf(address);
    // Checked before loading, so a missing file is reported to the caller instead of showing an
    // empty page, and the window is not brought up.
    if (!QFileInfo(page).isFile()) {
        missingPage = page;
        return false;
    }
    txtPage->setSource(address);
    bringUp();
    return true;
}

QUrl HelpBrowser::address() const { return txtPage->source(); }

void HelpBrowser::bringUp()
{
    // It opens over the window the help was asked from; once open, it stays
    // where the user has it.
    if (!isVisible()) {
        const QWidget* from = QApplication::activeWindow();
        // The active window is skipped when it is the viewer itself; then, or with none active,
        // the registry's main form is used.
        placeOver(this, from && from != this ? from : WindowRegistry::current().mainForm());
    }
    // Opened from a modal dialog, the viewer must be modal too, or the dialog
    // would keep it from taking any input.
    QWidget* modal = QApplication::activeModalWidget();
    const Qt::WindowModality wanted = modal && modal != this ? Qt::ApplicationModal : Qt::NonModal;
    // A window's modality takes effect only when it is shown, so a visible viewer is hidden before
    // the change and shown again below.
    if (windowModality() != wanted) {
        hide();
        setWindowModality(wanted);
    }
    // `showNormal` also restores a minimized viewer.
    showNormal();
    raise();
    activateWindow();
}

void HelpBrowser::install()
{
    HelpViewer::set([](const QString& helpFile, long topic, QString& missingPage) {
        if (!instance())
            instance() = new HelpBrowser;
        return instance()->showTopic(helpFile, topic, missingPage);
    });
}

void HelpBrowser::uninstall()
{
    // An empty function takes the viewer away from `HelpViewer`.
    HelpViewer::set({});
    // Deleting a null pointer does nothing, so uninstalling with no viewer made is harmless.
    delete instance().data();
}

// Null until the first request or after `uninstall`.
HelpBrowser* HelpBrowser::current() { return instance(); }
