/*
 * Tests how the main window's SendMail hands a message on, according to the stored "emailhandler"
 * preference. A value of "1" runs xdg-email with the subject, the body and the recipients as
 * separate arguments. A value of "2" opens a mailto: link through xdg-open. The stored values the
 * first test tries ("", "7" and "0") open the Options dialog first and then send through the mail
 * program. RealHandOff routes the mail step through the real WidgetPrompts hand-off and counts
 * finished runs, so tests can wait for asynchronous program exits. RealXdgEmail points xdg-email
 * at a recording script and restores the environment afterwards. Failures are checked as an error
 * box followed by a message window.
 */
#include "AdminFixture.h"
#include "StandInPrograms.h"
#include "WaitFor.h"

#include "app/frmOptions.h"
#include "common/RunError.h"
#include "common/ShellRunner.h"
#include "common/mdlRegistry.h"
#include "common/ui/WidgetPrompts.h"
#include "common/ui/frmMessage.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>

namespace {

// The placeholder subject most tests send; its percent-encoded form appears in the expected links
// further down.
const QString kSubject = QStringLiteral("<<Verify Email Address and Enter Subject>>");
// Only the opening words are compared when the message is refused before any program runs, so they
// are kept apart from the full text.
const QString kNoProgramFirst = QStringLiteral("Unable to initiate your email software! ");
const QString kNoLinkFirst = QStringLiteral("Unable to open the mailto: link!");
// Besides ending both failure messages, this sentence is parsed by the menu-path test to find the
// menu items it names.
const QString kOptionsAdvice = QStringLiteral(
    "Please choose View, Database Admin, Email Options... to check or change your Email options.");
// The whole failure message of each mail option, in the option's own words.
const QString kNoProgram = kNoProgramFirst + QStringLiteral("\r\n\r\n")
    + QStringLiteral("The message is handed to the desktop's mail program, and no mail program "
                     "could take it on your machine.\r\n\r\n")
    + kOptionsAdvice + QStringLiteral("\r\n\r\n");
// Each part ends with CR LF twice, the trailing advice included, and the failure tests compare the
// whole text exactly.
const QString kNoLink = kNoLinkFirst + QStringLiteral("\r\n\r\n")
    + QStringLiteral("If you intend to use a mailto: link, please make sure the desktop has a "
                     "default mail program for such links and that it is functioning properly."
                     "\r\n\r\n")
    + kOptionsAdvice + QStringLiteral("\r\n\r\n");

// The scripted prompts for everything but the mail hand-off, which goes the
// real way (through the recorded helper programs).
class RealHandOff final : public ScriptedBesides {
public:
    using ScriptedBesides::ScriptedBesides;
    // Passes the message and the flag to the real hand-off unchanged and wraps only the completion
    // callback.
    void mailHandOff(const MailMessage& m, bool u, MailDone d) override
    {
        // The lambda captures this, so the object must outlive every hand-off; each test declares
        // it before sending and waits for ended() where programs really run.
        m_widgets.mailHandOff(m, u, [this, d](const RunError& f) {
            // Counted before the original callback runs, so a test polling ended() never sees the
            // count lag behind a reported failure.
            ++m_ended;
            d(f);
        });
    }

    // The hand-offs whose program has ended.
    int ended() const { return m_ended; }

private:
    // The real prompts that start the helper programs.
    WidgetPrompts m_widgets;
    // Grows by one per finished hand-off, whether it succeeded or failed; the tests wait for it to
    // reach 1, 2, 3 and so on.
    int m_ended = 0;
};

// The desktop's own xdg-email with a stand-in mail program (MAILER) that
// records the mailto: link it is given and opens nothing: the hand-off
// meets the real argument rules, in the plain C locale.
class RealXdgEmail {
public:
    // Saves both variables before changing them, so the destructor can put them back.
    RealXdgEmail() : m_oldMailer(qgetenv("MAILER")), m_oldLocale(qgetenv("LC_ALL"))
    {
        // The C locale makes xdg-email run without any UTF-8 locale; the accented case below
        // checks that the link is still encoded as UTF-8 bytes.
        qputenv("LC_ALL", "C");
        // m_temp is declared before m_log, so the folder exists by the time either file name is
        // taken.
        const QString mailer = m_temp.file(QStringLiteral("mailer"));
        QFile script(mailer);
        // The script appends its first argument, the mailto: link, as one line to the log; if the
        // file cannot be opened, no script is written and links() later comes back empty.
        if (script.open(QIODevice::WriteOnly))
            script.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + m_log.toLocal8Bit() + "'\n");
        script.close();
        // Without the owner execute bit, xdg-email could not start the script.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("MAILER", mailer.toLocal8Bit());
        // An empty runner; the tests using this helper read what the real programs recorded, so
        // their hand-off must start real processes.
        ShellRunner::setRunner({});
    }
    // Restores in the reverse order of setting; each variable is independent, so the order only
    // matters for readability.
    ~RealXdgEmail()
    {
        restore("MAILER", m_oldMailer);
        restore("LC_ALL", m_oldLocale);
    }
    // Copying is deleted because each copy would restore the environment again on destruction.
    RealXdgEmail(const RealXdgEmail&) = delete;
    RealXdgEmail& operator=(const RealXdgEmail&) = delete;

    // Looks xdg-email up on PATH; tests that need the real helper skip when it is absent.
    static bool installed() { return !QStandardPaths::findExecutable(QStringLiteral("xdg-email")).isEmpty(); }

    // One entry per link the mailer received, in order; SkipEmptyParts drops the empty piece after
    // the last newline.
    QStringList links() const
    {
        QFile f(m_log);
        // No log file means the mailer never ran, which gives an empty list.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    // An empty saved value is treated as unset, so a variable that was set to an empty string
    // comes back unset.
    static void restore(const char* name, const QByteArray& value)
    {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    bmtest::TempFolder m_temp;
    QString m_log = m_temp.file(QStringLiteral("links.log"));
    QByteArray m_oldMailer;
    QByteArray m_oldLocale;
};

// An unchecked cast: it may only be used inside steps that run for the Options dialog.
frmOptions& options(QDialog& d) { return static_cast<frmOptions&>(d); }

class MailTest : public AdminFixture {
protected:
    // Reads and writes the same preference that SendMail and the Options dialog use.
    static QString storedHandler() { return GetPrefString(QStringLiteral("emailhandler")); }
    static void storeHandler(const char* value)
    {
        SavePrefString(QStringLiteral("emailhandler"), QString::fromLatin1(value));
    }
};

TEST_F(MailTest, WithoutAChoiceTheOptionsComeFirstAndClosingThemSendsThroughTheMailProgram)
{
    // An empty value and values outside the two options ("7", "0") all count as no choice.
    for (const char* stored : {"", "7", "0"}) {
        storeHandler(stored);
        m_prompts.clear();
        // The single scripted answer goes to the mail prompt that follows the cancelled Options
        // dialog.
        m_prompts.accept();
        m_dialogs.then([](QDialog& d) {
            // Neither radio button is marked, because no stored value matches an option.
            EXPECT_FALSE(options(d).optEmail[0]->isChecked());
            EXPECT_FALSE(options(d).optEmail[1]->isChecked());
            options(d).CancelButton->click();
        });
        // The Options dialog runs modally inside this call, and its step cancels it.
        m_main.SendMail(QStringLiteral("ann@x.example"), kSubject, QStringLiteral("Body"));
        EXPECT_EQ(m_dialogs.captions.last(), QStringLiteral("Options"));
        // Exactly one prompt: the mail hand-off itself, with no error shown.
        ASSERT_EQ(m_prompts.shown().size(), 1) << stored;
        EXPECT_EQ(m_prompts.last().kind, ShownPrompt::Kind::Mail);
        // mailAsUrl false means the message goes to the mail program, not as a link.
        EXPECT_FALSE(m_prompts.last().mailAsUrl);
        // Cancelling leaves the stored value as it was.
        EXPECT_EQ(storedHandler(), QString::fromLatin1(stored));
    }
    // One Options dialog per stored value.
    EXPECT_EQ(m_dialogs.captions.size(), 3);
}

// The body's lines go with LF alone: xdg-email ends each with CR LF itself.
TEST_F(MailTest, TheMailProgramGetsAddressSubjectAndBodyAsTheyAre)
{
    // Option 1 is xdg-email.
    storeHandler("1");
    RealHandOff handOff(m_prompts);
    // The two recipients stay one argument, exactly as typed, comma and blank included.
    m_main.SendMail(QStringLiteral("a@x, b@y"), kSubject, QStringLiteral("Line 1\r\nLine 2 & ?"));
    // With a valid choice stored, no Options dialog is shown.
    EXPECT_TRUE(m_dialogs.captions.isEmpty());
    ASSERT_EQ(m_launched.size(), 1);
    // Argument order is --utf8, --subject and value, --body and value, then the recipients last;
    // CR LF in the body becomes LF.
    EXPECT_EQ(
        m_launched.first(),
        (QStringList{QStringLiteral("xdg-email"), QStringLiteral("--utf8"), QStringLiteral("--subject"), kSubject,
                     QStringLiteral("--body"), QStringLiteral("Line 1\nLine 2 & ?"), QStringLiteral("a@x, b@y")}));
    EXPECT_TRUE(m_prompts.shown().isEmpty());
}

// What the mail program is handed, through the desktop's own xdg-email or
// as a mailto: link through xdg-open, ends each line of the body with one
// line break (%0D%0A), never two.
TEST_F(MailTest, EachLineOfTheBodyReachesTheMailProgramWithOneLineBreak)
{
    // Both halves need the real xdg-email.
    if (!RealXdgEmail::installed())
        GTEST_SKIP() << "xdg-email is not installed";
    RealHandOff handOff(m_prompts);
    RealXdgEmail helper;
    bmtest::StandInPrograms standIns;
    const QString opened = standIns.file(QStringLiteral("opened.log"));
    standIns.add(QStringLiteral("xdg-open"), "printf '%s\\n' \"$1\" >> '" + opened.toLocal8Bit() + "'");
    const QString body = QStringLiteral("Customer: Ann\r\nPhone: 1\r\n\r\nNotes");
    // Every CR LF of the body becomes one %0D%0A; the blank line gives two in a row, and ':' and '
    // ' become %3A and %20.
    const QString lines = QStringLiteral("body=Customer%3A%20Ann%0D%0APhone%3A%201%0D%0A%0D%0ANotes");
    storeHandler("1");
    m_main.SendMail(QStringLiteral("ann@x.example"), QStringLiteral("S"), body);
    // The hand-off is asynchronous, so the first run must finish before the preference switches to
    // "2".
    ASSERT_TRUE(bmtest::waitForValue([&handOff] { return handOff.ended(); }, 1, 30000));
    storeHandler("2");
    m_main.SendMail(QStringLiteral("ann@x.example"), QStringLiteral("S"), body);
    ASSERT_TRUE(bmtest::waitForValue([&handOff] { return handOff.ended(); }, 2, 30000));
    EXPECT_TRUE(m_prompts.shown().isEmpty());
    // One line from the xdg-email run: subject first, then the body.
    EXPECT_EQ(helper.links(), QStringList{QStringLiteral("mailto:ann@x.example?subject=S&") + lines});
    QFile link(opened);
    ASSERT_TRUE(link.open(QIODevice::ReadOnly));
    // The link's body ends with two line breaks of its own.
    EXPECT_EQ(QString::fromUtf8(link.readAll()),
              QStringLiteral("mailto:ann@x.example?subject=S&") + lines + QStringLiteral("%0D%0A%0D%0A\n"));
}

TEST_F(MailTest, TheRealMailHelperTakesAMessageWithoutAddressOrBodyAndAnAddressWithoutAt)
{
    if (!RealXdgEmail::installed())
        GTEST_SKIP() << "xdg-email is not installed";
    storeHandler("1");
    RealHandOff handOff(m_prompts);
    RealXdgEmail helper;
    // Each case pairs a recipient string with a body, including empty and blank ones.
    const struct {
        const char* to;
        const char* body;
    } cases[] = {
        {"", "Customer: Ann"},           // a record without an address
        {"a@x.example,b@y.example", ""}, // a report's customers: no body
        {"ann.x.example", "B"},          // a typo the user puts right there
        {" ", ""},
        {"jörg@x.example", "Grüße aus Köln"}, // accents, whatever the locale
    };
    // The running total of hand-offs, each waited for in turn.
    int sent = 0;
    for (const auto& c : cases) {
        m_prompts.clear();
        m_main.SendMail(QString::fromUtf8(c.to), kSubject, QString::fromUtf8(c.body));
        // ++sent raises the target before each wait, so every case waits for its own run to end.
        EXPECT_TRUE(bmtest::waitForValue([&handOff] { return handOff.ended(); }, ++sent, 30000)) << c.to;
        EXPECT_TRUE(m_prompts.shown().isEmpty()) << c.to;
    }
    // The angle brackets encode as %3C and %3E, and the blanks as %20.
    const QString subject = QStringLiteral("subject=%3C%3CVerify%20Email%20Address%20and%20Enter%20Subject%3E%3E");
    // The expected links are, in order: an empty recipient gives "mailto:?"; the comma is encoded
    // as %2C; an address without '@' moves to a trailing &to=; a lone blank leaves only the
    // subject; accented letters become UTF-8 percent escapes.
    EXPECT_EQ(helper.links(),
              (QStringList{QStringLiteral("mailto:?") + subject + QStringLiteral("&body=Customer%3A%20Ann"),
                           QStringLiteral("mailto:a@x.example%2Cb@y.example?") + subject,
                           QStringLiteral("mailto:?") + subject + QStringLiteral("&body=B&to=ann.x.example"),
                           QStringLiteral("mailto:?") + subject,
                           QStringLiteral("mailto:j%C3%B6rg@x.example?") + subject
                               + QStringLiteral("&body=Gr%C3%BC%C3%9Fe%20aus%20K%C3%B6ln")}));
}

TEST_F(MailTest, TheLinkSplitsRecipientsEncodesAndEndsTheBodyWithTwoLineBreaks)
{
    // Option 2 is the mailto: link opened by xdg-open.
    storeHandler("2");
    RealHandOff handOff(m_prompts);
    m_main.SendMail(QStringLiteral("a@x,b@y"), QStringLiteral("Why?"), QStringLiteral("Tom & Ann"));
    // A null recipient gives a link starting "mailto:?".
    m_main.SendMail(QString(), QStringLiteral("S"), QStringLiteral("B"));
    ASSERT_EQ(m_launched.size(), 2);
    // The recipients stay comma-joined in the address part, while '?', '&' and ' ' in subject and
    // body become %3F, %26 and %20.
    EXPECT_EQ(m_launched.at(0),
              (QStringList{QStringLiteral("xdg-open"),
                           QStringLiteral("mailto:a@x,b@y?subject=Why%3F&body=Tom%20%26%20Ann%0D%0A%0D%0A")}));
    EXPECT_EQ(m_launched.at(1),
              (QStringList{QStringLiteral("xdg-open"), QStringLiteral("mailto:?subject=S&body=B%0D%0A%0D%0A")}));
    EXPECT_TRUE(m_prompts.shown().isEmpty());
}

// The helper's failure is told when it ends, not before: the call has long
// returned by then.
TEST_F(MailTest, AMissingOrFailingHelperGivesTheErrorBoxThenTheFailureMessageWhenItEnds)
{
    // Exit code -1 is reported as a program that could not be started, and other codes by their
    // number; each option has its own label and message.
    const struct {
        const char* handler;
        int exitCode;
        const char* label;
        const char* reason;
        QString message;
    } cases[] = {
        {"1", -1, "frmMain_SendMailMAPI", "xdg-email could not be started", kNoProgram},
        {"1", 3, "frmMain_SendMailMAPI", "xdg-email ended with exit code 3.", kNoProgram},
        {"2", -1, "frmMain_SendMailOutlook", "xdg-open could not be started", kNoLink},
        {"2", 4, "frmMain_SendMailOutlook", "xdg-open ended with exit code 4.", kNoLink},
    };
    RealHandOff handOff(m_prompts);
    for (const auto& c : cases) {
        storeHandler(c.handler);
        ShellRunner::Outcome running;
        // The outcome is stored without being called, so the test decides when and how the program
        // ends.
        ShellRunner::setRunner([&](const QString&, const QStringList&, ShellRunner::Outcome done) { running = done; });
        m_prompts.clear();
        int failed = 0;
        // The fourth argument is called once on failure.
        m_main.SendMail(QStringLiteral("a@x"), kSubject, QStringLiteral("B"), [&failed] { ++failed; });
        // The runner was reached during SendMail itself.
        ASSERT_TRUE(running) << c.label;
        // Nothing is shown while the program is still running.
        EXPECT_TRUE(m_prompts.shown().isEmpty()) << c.label;
        running(c.exitCode);
        EXPECT_EQ(failed, 1) << c.label;
        // First an error box whose text names the reason and ends with the label, then the
        // option's failure message window.
        ASSERT_EQ(m_prompts.shown().size(), 2) << c.label;
        const ShownPrompt box = m_prompts.shown().at(0);
        EXPECT_EQ(box.kind, ShownPrompt::Kind::MessageBox);
        EXPECT_EQ(box.title, QStringLiteral("Error"));
        EXPECT_TRUE(box.text.contains(QLatin1String(c.reason))) << box.text.toStdString();
        EXPECT_TRUE(box.text.endsWith(QLatin1String(c.label))) << box.text.toStdString();
        const ShownPrompt message = m_prompts.shown().at(1);
        EXPECT_EQ(message.kind, ShownPrompt::Kind::MessageWindow);
        // The message window must appear in style 3.
        EXPECT_EQ(message.style, 3);
        EXPECT_EQ(message.text, c.message);
    }
}

// A mail program that takes its time to fail holds nothing up, and its
// failure is still told: when it gives up, however late.
TEST_F(MailTest, AMailProgramThatFailsLateIsToldWhenItGivesUp)
{
    storeHandler("1");
    RealHandOff handOff(m_prompts);
    bmtest::StandInPrograms helpers;
    helpers.add(QStringLiteral("xdg-email"), "sleep 4\nexit 3");
    ShellRunner::setRunner({});
    QElapsedTimer clock;
    clock.start();
    m_main.SendMail(QStringLiteral("a@x"), kSubject, QStringLiteral("B"));
    // SendMail must return well before the 4 s sleep ends.
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_TRUE(m_prompts.shown().isEmpty());
    // Waits up to 30 s for the box and the message together.
    ASSERT_TRUE(bmtest::waitFor([this] { return m_prompts.shown().size() == 2; }, 30000));
    // At least 4000 ms shows the failure was reported at the late exit, not at start.
    EXPECT_GE(clock.elapsed(), 4000);
    EXPECT_TRUE(m_prompts.shown().at(0).text.contains(QLatin1String("xdg-email ended with exit code 3.")));
    EXPECT_EQ(m_prompts.shown().at(1).text, kNoProgram);
}

TEST_F(MailTest, AMessageTooLongToHandOverIsRefusedBeforeAnythingRuns)
{
    // Each case gives the option, an oversized body, the size text expected in the error box and
    // the start of the failure message.
    const struct {
        const char* handler;
        QString body;
        const char* reason;
        QString first;
    } cases[] = {
        {"1", QString(200 * 1024, QLatin1Char('x')), "204800 bytes", kNoProgramFirst},
        // Each blank becomes three characters in the link.
        {"2", QString(50 * 1024, QLatin1Char(' ')), "The mailto: link is 153638 characters long", kNoLinkFirst},
    };
    RealHandOff handOff(m_prompts);
    for (const auto& c : cases) {
        storeHandler(c.handler);
        m_prompts.clear();
        int failed = 0;
        m_main.SendMail(QStringLiteral("a@x"), QStringLiteral("S"), c.body, [&failed] { ++failed; });
        // The refusal happens during the call, so the failure callback has already run.
        EXPECT_EQ(failed, 1);
        ASSERT_EQ(m_prompts.shown().size(), 2);
        EXPECT_TRUE(m_prompts.shown().at(0).text.contains(QLatin1String(c.reason)))
            << m_prompts.shown().at(0).text.toStdString();
        EXPECT_TRUE(m_prompts.shown().at(1).text.startsWith(c.first));
    }
    // Neither case started a program.
    EXPECT_TRUE(m_launched.isEmpty());
}

TEST_F(MailTest, OptionsStoreTheMarkedChoiceOnApplyAndOkOnly)
{
    // Apply, then Cancel: the applied choice stays.
    m_dialogs.then([](QDialog& d) {
        // optEmail[1] stores "2", and optEmail[0] stores "1".
        options(d).optEmail[1]->setChecked(true);
        // Apply stores the choice at once, so the Cancel that follows cannot undo it.
        options(d).cmdApply->click();
        options(d).CancelButton->click();
    });
    m_main.EmailHandlerDlg();
    EXPECT_EQ(storedHandler(), QStringLiteral("2"));
    // The stored choice is marked; OK stores the new one.
    m_dialogs.then([](QDialog& d) {
        EXPECT_TRUE(options(d).optEmail[1]->isChecked());
        options(d).optEmail[0]->setChecked(true);
        options(d).OKButton->click();
    });
    m_main.EmailHandlerDlg();
    EXPECT_EQ(storedHandler(), QStringLiteral("1"));
    // OK without a choice writes nothing.
    storeHandler("");
    m_dialogs.then([](QDialog& d) { options(d).OKButton->click(); });
    m_main.EmailHandlerDlg();
    // Pressing OK with no button marked keeps the empty value.
    EXPECT_EQ(storedHandler(), QString());
    // Each of the three displays consumed one scripted step.
    EXPECT_EQ(m_dialogs.unscripted, 0);
}

// The message window's Email goes through the main window's mail sending:
// the mail option is asked for while none is chosen, and the text goes to
// the chosen mail program, subject the window's title, without a recipient.
TEST_F(MailTest, TheMessageWindowsEmailGoesThroughTheMailOption)
{
    // No handler is stored at first, so the first Email click opens Options.
    RealHandOff handOff(m_prompts);
    m_dialogs.then([](QDialog& d) {
        options(d).optEmail[1]->setChecked(true);
        options(d).OKButton->click();
    });
    frmMessage window;
    // Text with a CR LF, style 3; the last argument is passed as 0.
    window.Init(QStringLiteral("Login failed\r\nfor ann"), 3, 0);
    window.cmdEmail->click();
    // Only the first click opens Options; the second finds "1" already stored.
    EXPECT_EQ(m_dialogs.captions, QStringList{QStringLiteral("Options")});
    storeHandler("1");
    window.cmdEmail->click();
    ASSERT_EQ(m_launched.size(), 2);
    // The first send uses the link chosen in Options, with the window's title as subject and no
    // recipient, so the link starts "mailto:?".
    EXPECT_EQ(m_launched.at(0),
              (QStringList{QStringLiteral("xdg-open"),
                           QStringLiteral("mailto:?subject=Brindlemark&body=Login%20failed%0D%0Afor%20ann"
                                          "%0D%0A%0D%0A")}));
    // The second send goes through xdg-email, which gets no recipient argument at all.
    EXPECT_EQ(m_launched.at(1),
              (QStringList{QStringLiteral("xdg-email"), QStringLiteral("--utf8"), QStringLiteral("--subject"),
                           QStringLiteral("Brindlemark"), QStringLiteral("--body"),
                           QStringLiteral("Login failed\nfor ann")}));
    EXPECT_TRUE(m_prompts.shown().isEmpty());
}

// The failure messages send the user to the mail options by a menu path
// that the main window has, and that path opens them.
TEST_F(MailTest, TheFailureMessagesNameTheMenuPathOfTheMailOptions)
{
    // SetUI builds the menus the walk below searches.
    m_main.SetUI();
    // Takes the text between "Please choose " and " to ", for example "View, Database Admin, Email
    // Options...", which split on ", " gives three captions.
    const QString path = kOptionsAdvice.section(QStringLiteral("Please choose "), 1)
                             .section(QStringLiteral(" to "), 0, 0);
    QList<QAction*> items = m_main.menuBar()->actions();
    QAction* found = nullptr;
    for (const QString& caption : path.split(QStringLiteral(", "))) {
        found = nullptr;
        for (QAction* item : std::as_const(items)) {
            // Mnemonic ampersands are removed before comparing; with duplicate captions the last
            // match wins.
            if (item->text().remove(QLatin1Char('&')) == caption)
                found = item;
        }
        ASSERT_NE(found, nullptr) << caption.toStdString() << " of " << path.toStdString();
        // Descends into the matched item's submenu; an item without a submenu leaves nothing to
        // search at the next level.
        items = found->menu() ? found->menu()->actions() : QList<QAction*>();
    }
    // The final caption must be a command, not a submenu.
    EXPECT_FALSE(found->menu());
    EXPECT_TRUE(found->isEnabled());
    m_dialogs.then([](QDialog& d) { options(d).CancelButton->click(); });
    // Triggering it opens the Options dialog, whose step cancels it.
    found->trigger();
    EXPECT_EQ(m_dialogs.captions, QStringList{QStringLiteral("Options")});
}

TEST_F(MailTest, OptionCaptionsSayWhatEachHandlerUses)
{
    // Built directly, without the main window.
    frmOptions dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Options"));
    EXPECT_EQ(dialog.tabs->tabText(0), QStringLiteral("Email"));
    EXPECT_TRUE(dialog.optEmail[0]->text().contains(QLatin1String("the desktop's mail program")));
    EXPECT_TRUE(dialog.optEmail[1]->text().contains(QLatin1String("mailto: link")));
}

} // namespace
