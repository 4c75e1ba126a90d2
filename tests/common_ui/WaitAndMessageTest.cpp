/*
 * Tests the wait window, the message window and the widget-based prompt service by driving real
 * widgets with simulated clicks and keys. Most tests install ScriptedPrompts, which records each
 * prompt shown and answers prompts in the order they were scripted. The WidgetPrompts tests
 * install the real service with setPrompts and restore the previous one at the end, so later tests
 * get the service they expect. A modal dialog blocks the test inside its own event loop, so
 * whenModalShows schedules the answer before the call that opens it. The help and mail hooks are
 * replaced with recorders and reset to empty afterwards.
 */
#include "ScriptedPrompts.h"
#include "common/HelpViewer.h"
#include "common/MailSender.h"
#include "common/SettingsFile.h"
#include "common/ShellRunner.h"
#include "common/clsSystem.h"
#include "common/ui/HelpContext.h"
#include "common/ui/WidgetPrompts.h"
#include "common/ui/clsSystemUI.h"
#include "common/ui/frmMessage.h"
#include "common/ui/frmPrinterSelectionDlg.h"
#include "common/ui/frmProgress.h"
#include "common/ui/frmRptOption.h"

#include "ReadBack.h"
#include "RecordingSurface.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Runs `act` on the modal window once it is up, from the event loop.
void whenModalShows(std::function<void(QWidget*)> act)
{
    // The timer has no parent and deletes itself with deleteLater once it finds a modal. It polls
    // every 10 ms because the modal does not exist yet when this is called, and the caller then
    // blocks inside the modal's loop.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        // activeModalWidget stays null until the dialog runs, so the timer keeps firing until
        // then.
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopped before act runs, so this answer goes to this one modal even if act spins
            // events that open another.
            timer->stop();
            timer->deleteLater();
            act(modal);
        }
    });
    timer->start();
}

// Keeps the help topics asked for instead of showing them.
void recordHelpTopics(QList<long>& topics)
{
    // topics is captured by reference, so the caller must reset the viewer with
    // HelpViewer::set({}) before that list goes out of scope.
    HelpViewer::set([&topics](const QString&, long topic, QString&) {
        topics.append(topic);
        return true;
    });
}

TEST(WaitDialog, CancelFlagIsClearAtEachShowAndSetByCancel)
{
    ScriptedPrompts prompts;
    frmProgress* wait = nullptr;
    // Showing the wait window is expected to turn on the prompt service's wait cursor and to leave
    // the window modeless.
    SysUI().WaitDlgShow(wait, QStringLiteral("Brindlemark"), QStringLiteral("Listing Customers. Please wait..."), true,
                        true);
    ASSERT_NE(wait, nullptr);
    EXPECT_TRUE(prompts.waitCursor());
    EXPECT_TRUE(wait->isVisible());
    EXPECT_FALSE(wait->isModal());
    EXPECT_EQ(wait->windowTitle(), QStringLiteral("Brindlemark"));
    EXPECT_EQ(wait->lblMsg->text(), QStringLiteral("Listing Customers. Please wait..."));
    EXPECT_FALSE(wait->m_bCancel);
    EXPECT_TRUE(wait->report(10));

    // Two clicks still leave the flag set, so cancelling is not a toggle. report then returns
    // false so the work stops, while the window stays up.
    QTest::mouseClick(wait->cmdCancel, Qt::LeftButton);
    QTest::mouseClick(wait->cmdCancel, Qt::LeftButton);
    EXPECT_TRUE(wait->m_bCancel);
    EXPECT_FALSE(wait->report(20));
    EXPECT_TRUE(wait->isVisible());
    // Display starts a new show and clears the cancel flag left by the last run.
    wait->Display();
    EXPECT_FALSE(wait->m_bCancel);

    // Out-of-range percents (101, -1) leave the bar at its last value, 50. Both 0 and 100 are
    // taken, so the accepted range is 0 to 100 inclusive.
    for (const auto& [percent, expected] : {std::pair{50, 50}, {101, 50}, {-1, 50}, {0, 0}, {100, 100}}) {
        SysUI().WaitDlgUpdate(wait, percent);
        EXPECT_EQ(wait->pbar->value(), expected) << percent;
    }
    // Removing the window nulls the caller's pointer and turns the wait cursor off.
    SysUI().WaitDlgRemove(wait);
    EXPECT_EQ(wait, nullptr);
    EXPECT_FALSE(prompts.waitCursor());
}

// Work that reports after every row lets pending events run as the bar
// moves; a report without a percent always lets them run.
TEST(WaitDialog, PendingEventsRunWhenTheBarMovesAndWhenNoPercentIsGiven)
{
    ScriptedPrompts prompts;
    frmProgress* wait = nullptr;
    SysUI().WaitDlgShow(wait, QStringLiteral("Import Data"), QStringLiteral("Importing Data. Please wait..."), true,
                        true);
    ASSERT_NE(wait, nullptr);
    int served = 0;
    // Each queued call must be served by the report that follows it, even when the percent repeats
    // (-1, -1) or is out of range (101).
    for (int percent : {0, 1, 2, 50, 100, -1, -1, 101}) {
        QMetaObject::invokeMethod(
            wait, [&served] { ++served; }, Qt::QueuedConnection);
        const int before = served;
        EXPECT_TRUE(wait->report(percent));
        EXPECT_EQ(served, before + 1) << percent;
    }
    // The final 101 is ignored, so the bar ends at 100.
    EXPECT_EQ(wait->pbar->value(), 100);
    SysUI().WaitDlgRemove(wait);
}

TEST(WaitDialog, BarAndCancelShowAsAsked)
{
    ScriptedPrompts prompts;
    frmProgress* wait = nullptr;
    // With both the bar and Cancel off, neither widget shows.
    SysUI().WaitDlgShow(wait, QStringLiteral("T"), QStringLiteral("Counting records. Please wait..."), false, false);
    EXPECT_FALSE(wait->pbar->isVisible());
    EXPECT_FALSE(wait->cmdCancel->isVisible());
    wait->close(); // stays up until removed
    EXPECT_TRUE(wait->isVisible());
    // The refused close does not count as a cancel.
    EXPECT_FALSE(wait->m_bCancel);
    SysUI().WaitDlgRemove(wait);
}

TEST(MessageWindow, ShowsOneIconAndKeepsAHelpContextAboveZero)
{
    const struct {
        int icon;
        const char* visible;
    } cases[] = {{0, ""}, {1, "ImageInfo"}, {2, "imgWarn"}, {3, "imageCritical"}, {4, "imgLocked"}, {5, ""}};
    for (const auto& c : cases) {
        frmMessage window;
        // A help context of -1 is expected to become 0, and a lone CR in the text becomes a line
        // break.
        window.Init(QStringLiteral("line one\rline two"), c.icon, -1);
        window.show();
        QStringList visible;
        for (QLabel* l : {window.ImageInfo, window.imgWarn, window.imageCritical, window.imgLocked}) {
            if (l->isVisible())
                visible.append(l->objectName());
        }
        EXPECT_EQ(visible.join(QLatin1Char(',')), QString::fromLatin1(c.visible)) << c.icon;
        EXPECT_EQ(window.helpContextId(), 0);
        EXPECT_EQ(window.txtMsg->toPlainText(), QStringLiteral("line one\nline two"));
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Brindlemark"));
    }
    frmMessage window;
    // A positive context is kept as given.
    window.Init(QStringLiteral("x"), 1, 1310);
    EXPECT_EQ(window.helpContextId(), 1310);
}

TEST(MessageWindow, PrintAndSaveAsGoThroughTheRichTextServices)
{
    ScriptedPrompts prompts;
    RecordingPrinter printer;
    bmtest::TempFolder temp;
    const QString saved = temp.file(QStringLiteral("msg.rtf"));
    // Both of the first prompts, the printer choice and the Save As file dialog, are cancelled, so
    // nothing is printed and nothing is written to the folder.
    prompts.cancel().cancel();
    frmMessage window;
    window.Init(QStringLiteral("Login failed {user}"), 3, 0);
    window.show();
    QTest::mouseClick(window.cmdPrint, Qt::LeftButton);
    QTest::mouseClick(window.cmdSaveAs, Qt::LeftButton);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.txtMsg->toPlainText(), QStringLiteral("Login failed {user}"));
    EXPECT_TRUE(printer.log.isEmpty());
    EXPECT_TRUE(QDir(temp.path()).isEmpty());
    ASSERT_EQ(prompts.shown().size(), 2);
    EXPECT_EQ(prompts.shown().at(0).kind, ShownPrompt::Kind::PrinterSelection);
    EXPECT_EQ(prompts.shown().at(1).kind, ShownPrompt::Kind::FileDialog);
    EXPECT_EQ(prompts.shown().at(1).file.title, QStringLiteral("Save As"));

    prompts.clear();
    // This time the printer choice is accepted and the file dialog answers with a path inside the
    // temp folder.
    prompts.accept().text(saved);
    QTest::mouseClick(window.cmdPrint, Qt::LeftButton);
    ASSERT_FALSE(printer.log.isEmpty());
    // The first print step is expected to be the window title.
    EXPECT_EQ(printer.log.first().text, QStringLiteral("Brindlemark"));
    const QList<PrintStep> texts = printer.texts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [](const PrintStep& s) { return s.text == QStringLiteral("Brindlemark"); }));
    QTest::mouseClick(window.cmdSaveAs, Qt::LeftButton);
    // Braces are group markers in RTF, so reading the text back checks that the braces of the
    // message survive the save.
    EXPECT_TRUE(readback::unrtfText(saved).contains(QStringLiteral("Login failed {user}")));
    QTest::mouseClick(window.cmdClose, Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
}

// Email hands the text to the program's mail sending, titled as the window
// is, without a recipient: the user addresses it to whoever supports them.
// Without mail sending installed it goes to the desktop's mail program.
TEST(MessageWindow, EmailSendsTheTextTitledAsTheWindow)
{
    ScriptedPrompts prompts;
    QStringList sent;
    // The sender records the recipient, subject and body. The recipient is expected to be empty,
    // and the CR LF break arrives as LF.
    MailSender::set([&sent](const QString& to, const QString& subject, const QString& body) {
        sent = QStringList{to, subject, body};
    });
    frmMessage window;
    window.Init(QStringLiteral("Login failed\r\nfor ann"), 3, 0);
    window.show();
    QTest::mouseClick(window.cmdEmail, Qt::LeftButton);
    EXPECT_EQ(sent, (QStringList{QString(), QStringLiteral("Brindlemark"), QStringLiteral("Login failed\nfor ann")}));
    EXPECT_TRUE(prompts.shown().isEmpty());
    EXPECT_TRUE(window.isVisible());

    // With no sender installed, the hand-off becomes a Mail prompt rather than a mailto URL, still
    // with no recipient.
    MailSender::set({});
    prompts.accept();
    QTest::mouseClick(window.cmdEmail, Qt::LeftButton);
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().kind, ShownPrompt::Kind::Mail);
    EXPECT_FALSE(prompts.last().mailAsUrl);
    EXPECT_TRUE(prompts.last().mailTo.isEmpty());
    EXPECT_EQ(prompts.last().title, QStringLiteral("Brindlemark"));
    EXPECT_EQ(prompts.last().text, QStringLiteral("Login failed\nfor ann"));
}

TEST(WidgetPrompts, TheMessageWindowIsModalAndClosesWithOk)
{
    WidgetPrompts widgets;
    // setPrompts returns the service it replaces, which is restored at the end.
    PromptService* previous = setPrompts(&widgets);
    QString shownText;
    whenModalShows([&shownText](QWidget* modal) {
        auto* window = qobject_cast<frmMessage*>(modal);
        ASSERT_NE(window, nullptr);
        shownText = window->txtMsg->toPlainText();
        QTest::mouseClick(window->cmdClose, Qt::LeftButton);
    });
    // The wait cursor is turned on first so the test can see the message window turn it off,
    // override cursor included.
    widgets.setWaitCursor(true);
    Sys().ShowMsg(QStringLiteral("ROWID NOT FOUND"), MsgIcon::Warning, MsgHelp::None);
    EXPECT_EQ(shownText, QStringLiteral("ROWID NOT FOUND"));
    EXPECT_FALSE(widgets.waitCursor());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    whenModalShows([](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        box->button(QMessageBox::No)->click();
    });
    // The No button maps to MsgAnswer::No.
    EXPECT_EQ(MsgBox(QStringLiteral("Discard?"), MsgStyle::YesNo | MsgStyle::Question), MsgAnswer::No);
    setPrompts(previous);
}

TEST(WidgetPrompts, PrinterChoiceAndProgramDialogsAreModal)
{
    bmtest::TempFolder temp;
    // Any settings the printer dialog touches go to a file in the temp folder.
    SettingsFile::Override settings(temp.file(QStringLiteral("prefs.ini")));
    WidgetPrompts widgets;
    PromptService* previous = setPrompts(&widgets);
    QString title;
    whenModalShows([&title](QWidget* modal) {
        auto* dlg = qobject_cast<frmPrinterSelectionDlg*>(modal);
        ASSERT_NE(dlg, nullptr);
        title = dlg->windowTitle();
        dlg->CancelButton->click();
    });
    // Cancel yields an empty optional.
    EXPECT_FALSE(widgets.printerSelection(QString()).has_value());
    EXPECT_EQ(title, QStringLiteral("Printer Selection"));

    frmRptOption options;
    whenModalShows([](QWidget* modal) {
        auto* dlg = qobject_cast<frmRptOption*>(modal);
        ASSERT_NE(dlg, nullptr);
        dlg->optPortrait->setChecked(true);
        dlg->OKButton->click();
    });
    // OK makes execDialog return true, and the portrait option maps to orientation 1.
    EXPECT_TRUE(widgets.execDialog(&options));
    EXPECT_TRUE(options.m_bOK);
    EXPECT_EQ(options.m_nPageOrientation, 1);
    setPrompts(previous);
}

TEST(WidgetPrompts, F1InAnInputBoxOpensItsHelpContext)
{
    WidgetPrompts widgets;
    PromptService* previous = setPrompts(&widgets);
    QList<long> topics;
    recordHelpTopics(topics);
    // The F1 handler is installed after the recorder, so F1 in the input box asks for the context
    // passed to inputBox.
    HelpContext::installF1Handler();
    for (const int context : {1210, 0}) {
        whenModalShows([](QWidget* modal) {
            auto* box = qobject_cast<QInputDialog*>(modal);
            ASSERT_NE(box, nullptr);
            // The key goes to the focused editor when there is one, as a user's F1 would.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_F1);
            box->reject();
        });
        EXPECT_FALSE(
            widgets.inputBox(QStringLiteral("Enter Customer ID"), QStringLiteral("Brindlemark"), QString(), context));
    }
    // In an input box, F1 passes a context of 0 through as well. A message box instead shows no
    // Help button for 0.
    EXPECT_EQ(topics, (QList<long>{1210, 0}));
    HelpContext::removeF1Handler();
    HelpViewer::set({});
    setPrompts(previous);
}

// A message with a help context shows Help; Help opens the topic and the
// question stays until it is answered. Without a context there is no Help.
TEST(WidgetPrompts, HelpInAMessageBoxOpensItsTopicAndKeepsTheQuestion)
{
    WidgetPrompts widgets;
    PromptService* previous = setPrompts(&widgets);
    QList<long> topics;
    recordHelpTopics(topics);
    const QString text = QStringLiteral(
        "This report cannot be re-sorted because the report definition 'Suppresses repeating values' in the first "
        "column of the report!");
    bool openAfterHelp = false;
    whenModalShows([&openAfterHelp](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        QAbstractButton* help = box->button(QMessageBox::Help);
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->text().remove(QLatin1Char('&')), QStringLiteral("Help"));
        help->click();
        // Help must not close the box: the box is still visible after the click.
        openAfterHelp = box->isVisible();
        box->button(QMessageBox::Ok)->click();
    });
    // 1400 is the help context; the other fields are left empty.
    MsgBoxRequest request{text, QStringLiteral("Brindlemark"), MsgStyle::OkOnly | MsgStyle::Information, {}, 1400, {}};
    EXPECT_EQ(widgets.messageBox(request), MsgAnswer::Ok);
    EXPECT_TRUE(openAfterHelp);
    EXPECT_EQ(topics, QList<long>{1400});

    bool hasHelp = true;
    whenModalShows([&hasHelp](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        hasHelp = box->button(QMessageBox::Help) != nullptr;
        box->button(QMessageBox::Ok)->click();
    });
    // The same request with context 0 gets no Help button.
    request.helpContext = 0;
    EXPECT_EQ(widgets.messageBox(request), MsgAnswer::Ok);
    EXPECT_FALSE(hasHelp);
    HelpViewer::set({});
    setPrompts(previous);
}

TEST(WidgetPrompts, FiltersBecomeQtNameFilters)
{
    // Each label|patterns pair becomes one filter. A label without patterns gets them appended
    // with ';' turned into spaces, and *.* becomes * even inside a label.
    EXPECT_EQ(WidgetPrompts::nameFilters(QStringLiteral(
                  "MS Excel Comma Delimited File (*.csv)|*.csv|Text Files|*.txt;*.log|All Files (*.*)|*.*")),
              (QStringList{QStringLiteral("MS Excel Comma Delimited File (*.csv)"),
                           QStringLiteral("Text Files (*.txt *.log)"), QStringLiteral("All Files (*)")}));
}

TEST(WidgetPrompts, MailGoesToTheMailProgramAsSeparateArgumentsOrAsOneEncodedUrl)
{
    QString program;
    QStringList arguments;
    // The runner records the program and its arguments and reports 0 at once, so the hand-off
    // completes before mailHandOff returns.
    ShellRunner::setRunner([&](const QString& p, const QStringList& a, ShellRunner::Outcome done) {
        program = p, arguments = a;
        done(0);
    });
    WidgetPrompts widgets;
    // xdg-email ends each line with CR LF itself: it is given LF alone. A
    // mailto: body ends each line with %0D%0A. Texts break lines with CR
    // LF, LF (the message window) or CR alone.
    for (const QString& body : {QStringLiteral("Line 1\r\nLine 2?\r\n\r\nEnd"),
                                QStringLiteral("Line 1\nLine 2?\n\nEnd"), QStringLiteral("Line 1\rLine 2?\r\rEnd")}) {
        // The second address holds a space and the subject an ampersand. They must stay single
        // arguments and be percent-encoded in the URL.
        const MailMessage message{{QStringLiteral("anna@x.example"), QStringLiteral("bo b@y.example")},
                                  QStringLiteral("Issue 1004 & more"),
                                  body};
        std::optional<RunError> outcome;
        widgets.mailHandOff(message, false, [&outcome](const RunError& failure) { outcome = failure; });
        ASSERT_TRUE(outcome);
        EXPECT_FALSE(outcome->isError());
        EXPECT_EQ(program, QStringLiteral("xdg-email"));
        // All three line-break forms reach the program as LF alone, and the addresses come last,
        // after the options.
        EXPECT_EQ(arguments,
                  (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"), message.subject,
                               QStringLiteral("--body"), QStringLiteral("Line 1\nLine 2?\n\nEnd"),
                               QStringLiteral("anna@x.example"), QStringLiteral("bo b@y.example")}));
        // As a mailto URL, the addresses are comma-separated, a space becomes %20, & becomes %26,
        // ? becomes %3F, and each line break becomes %0D%0A.
        EXPECT_EQ(WidgetPrompts::mailtoUrl(message).toEncoded(),
                  QByteArray("mailto:anna@x.example,bo%20b@y.example?subject=Issue%201004%20%26%20more"
                             "&body=Line%201%0D%0ALine%202%3F%0D%0A%0D%0AEnd"));
    }
    ShellRunner::setRunner({});
}

// An address that begins with "-" would pass as an option of the mail
// program: the hand-off is refused and nothing runs.
TEST(WidgetPrompts, AnAddressThatLooksLikeAnOptionIsNeverHandedOver)
{
    int runs = 0;
    ShellRunner::setRunner([&](const QString&, const QStringList&, ShellRunner::Outcome done) {
        ++runs;
        done(0);
    });
    WidgetPrompts widgets;
    // Both a bare option and one with a leading space are refused, and the message quotes the
    // trimmed address.
    for (const QString& bad : {QStringLiteral("--utf8"), QStringLiteral(" -x@y.example")}) {
        const MailMessage message{{QStringLiteral("anna@x.example"), bad}, QStringLiteral("S"), QStringLiteral("B")};
        RunError failure;
        widgets.mailHandOff(message, false, [&failure](const RunError& f) { failure = f; });
        EXPECT_TRUE(failure.isError()) << bad.toStdString();
        EXPECT_EQ(failure.description,
                  QStringLiteral("'") + bad.trimmed() + QStringLiteral("' is not a valid e-mail address."));
    }
    ShellRunner::setRunner({});
    // Neither refused address ever started the runner.
    EXPECT_EQ(runs, 0);
}

} // namespace
