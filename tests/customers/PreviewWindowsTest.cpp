#include "CustomerFixture.h"
#include "WhenModal.h"

#include "common/ui/ObjectTag.h"
#include "common/ui/WidgetPrompts.h"
#include "common/ui/clsSystemUI.h"
#include "common/ui/frmRichEdit.h"
#include "data/clsDB.h"
#include "forms/EditModeCtl.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <functional>

namespace {

using bmtest::whenModal;

// The program's own message boxes in place of the scripted answers, for as
// long as it lives.
struct RealBoxes {
    WidgetPrompts widgets;
    PromptService* previous = setPrompts(&widgets);
    ~RealBoxes() { setPrompts(previous); }
};

class PreviewWindowsTest : public CustomerFixture {
protected:
    // The preview windows open now, in the order they opened.
    static QList<QPointer<frmRichEdit>> previews()
    {
        QList<QPointer<frmRichEdit>> found;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* preview = qobject_cast<frmRichEdit*>(top); preview && preview->isVisible())
                found.append(preview);
        }
        return found;
    }

    QStringList openTags() const
    {
        QStringList tags;
        for (const QWidget* w : m_main.openForms())
            tags.append(objectTag(w));
        return tags;
    }
};

// The Preview and the mailing label of a record window are windows of
// their own over it, inside the screen's work area, and the registry knows
// them: Close All, closing the database and the end of the program (on
// SIGTERM too, which closes the main window) close them with the others.
TEST_F(PreviewWindowsTest, PreviewsCloseWithTheOtherWindows)
{
    const qint32 id = addCustomer({{QStringLiteral("company"), QStringLiteral("Acme")}});
    const QString folder = DB().DBPath();
    const struct {
        const char* what;
        std::function<void(frmMain&)> close;
    } cases[] = {
        {"Close All", [](frmMain& main) { main.mnuWindowCloseAll_Click(); }},
        {"Close Database", [](frmMain& main) { main.mnuFileClose_Click(); }},
        {"the end of the program", [](frmMain& main) { main.close(); }},
    };
    m_main.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!DB().IsOpen())
            openAsAdmin(folder);
        frmCustomer* w = open(id);
        w->cmdPrint->click();
        w->cmdLabel->click();
        const QList<QPointer<frmRichEdit>> opened = previews();
        ASSERT_EQ(opened.size(), 2);
        const QRect workArea = w->screen()->availableGeometry();
        for (const QPointer<frmRichEdit>& preview : opened) {
            EXPECT_TRUE(preview->isWindow());
            EXPECT_FALSE(m_main.isAncestorOf(preview));
            EXPECT_TRUE(workArea.contains(preview->geometry())) << preview->windowTitle().toStdString();
            EXPECT_TRUE(openTags().contains(QStringLiteral("PREVIEW")));
        }
        c.close(m_main);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QPointer<frmRichEdit>& preview : opened)
            EXPECT_FALSE(preview);
        EXPECT_FALSE(SysUI().IsFormLoaded(QStringLiteral("C%1").arg(id)));
    }
}

// Close All with a new customer in edit mode and its Preview open: the
// customer window asks its discard question in a real box, inside the
// Close All; while the box is up the Preview goes (here closed from the
// box's event loop). The closing goes on past the destroyed Preview, and
// Yes closes the customer window.
TEST_F(PreviewWindowsTest, CloseAllGoesOnPastAWindowDestroyedWhileTheDiscardQuestionIsUp)
{
    m_main.show();
    QPointer<frmCustomer> w = open(-1, true);
    ASSERT_TRUE(w->EM->InEditMode());
    w->txtCoName->setText(QStringLiteral("Acme"));
    w->cmdPrint->click();
    const QList<QPointer<frmRichEdit>> opened = previews();
    ASSERT_EQ(opened.size(), 1);
    ASSERT_EQ(openTags(), (QStringList{QStringLiteral("MAINFORM"), QStringLiteral("C-1"), QStringLiteral("PREVIEW")}));

    RealBoxes boxes;
    QString asked;
    whenModal<QMessageBox>([&asked, &opened](QMessageBox* box) {
        asked = box->text();
        opened.first()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
    });
    m_main.mnuWindowCloseAll_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(asked.isEmpty());
    EXPECT_FALSE(opened.first());
    EXPECT_FALSE(w);
    EXPECT_EQ(openTags(), QStringList{QStringLiteral("MAINFORM")});
}

} // namespace
