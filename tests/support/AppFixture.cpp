/*
 * Gives each test its own program state: a temporary home and runtime folder, a fixed computer
 * name and clock, shell runs that only get recorded and succeed, and a maintenance window whose
 * file list is recorded instead of shown. ScriptedDbWindows answers the database's login and
 * under-edit prompts from queued logins and set answers, and puts back the handler it replaced.
 * The helpers create a database, open it by queuing the administrator's login ahead of the open,
 * add users, read the recorded prompts and write a field directly into a table file. The
 * destructor closes the database and restores every setting the constructor changed.
 */
#include "AppFixture.h"

#include "app/frmMain.h"
#include "common/Clock.h"
#include "common/ProgramEnv.h"
#include "common/ShellRunner.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/clsSystemUI.h"
#include "data/RecColl.h"
#include "data/ShippedData.h"
#include "data/clsDB.h"
#include "data/ui/frmDBMaint.h"
#include "xbase/c4.h"

#include <QDir>
#include <QListWidget>

#include <utility>

// install returns the handler it replaces, and the destructor reinstalls it.
ScriptedDbWindows::ScriptedDbWindows() : m_previous(DbWindows::install(this)) {}

ScriptedDbWindows::~ScriptedDbWindows() { DbWindows::install(m_previous); }

void ScriptedDbWindows::login(const QString& login, const QString& password) { m_script.emplace_back(login, password); }

// Each call takes the next queued login; with none left, or when the login fails verification, the
// prompt counts as refused. The folder is recorded in either case.
bool ScriptedDbWindows::promptLogin(const QString& folder, const QString&, const QString&, LoginAnswer& answer)
{
    loginFolders.append(folder);
    if (m_script.empty())
        return false;
    const auto [login, password] = m_script.front();
    m_script.pop_front();
    if (!DB().VerifyLogin(login, password, answer.UserID, answer.IsAdmin, answer.Permissions))
        return false;
    answer.LoginName = login;
    answer.Password = password;
    return true;
}

bool ScriptedDbWindows::askEditAnyway(const QString& userName, const QString& computerName)
{
    underEditAsked.append(userName + QLatin1Char('@') + computerName);
    // exchange empties whileAsked before it runs, so the action runs on one prompt only.
    if (const std::function<void()> action = std::exchange(whileAsked, {}))
        action();
    return editAnyway;
}

void ScriptedDbWindows::unloadAllButMain() { SysUI().UnloadAll(QStringLiteral("MAINFORM")); }

void ScriptedDbWindows::setCustomMenuLabels()
{
    if (auto* main = qobject_cast<frmMain*>(WindowRegistry::current().mainForm()))
        main->SetCustomMenuLabels();
}

// qgetenv gives a null array for an unset variable, and the destructor relies on that to choose
// between unsetting and restoring.
AppFixture::AppFixture() : m_oldHome(qgetenv("HOME")), m_oldRuntime(qgetenv("XDG_RUNTIME_DIR"))
{
    qputenv("HOME", m_temp.path().toLocal8Bit());
    // The single-instance socket and lock of each test's program.
    qputenv("XDG_RUNTIME_DIR", m_temp.path().toLocal8Bit());
    ProgramEnv::setComputerName(QStringLiteral("testbox"));
    Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(10, 30)));
    ShellRunner::setRunner([this](const QString& program, const QStringList& arguments, ShellRunner::Outcome done) {
        m_launched.append(QStringList{program} + arguments);
        // Reports success at once, so no real program starts.
        done(0);
    });
    clsDBUtil::installModalRunner([this](frmDBMaint& window) {
        QStringList files;
        for (int i = 0; i < window.lstDataFiles->count(); ++i)
            files.append(window.lstDataFiles->item(i)->text());
        m_maintenanceShown.append(files);
    });
}

AppFixture::~AppFixture()
{
    // The database closes first, while the temporary home it lives in is still set.
    DB().CloseDB();
    ShellRunner::setRunner({});
    clsDBUtil::installModalRunner(nullptr);
    Clock::clearFixed();
    ProgramEnv::setComputerName(std::nullopt);
    qputenv("HOME", m_oldHome);
    if (m_oldRuntime.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
}

QString AppFixture::makeDatabase(const QString& name)
{
    const QString folder = m_temp.file(name);
    EXPECT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(DB().NewDB(folder));
    return folder;
}

// The login is queued before the open because the open is what asks for it.
void AppFixture::openAsAdmin(const QString& folder)
{
    m_logins.login(QString::fromLatin1(ShippedData::admin().login), QString::fromLatin1(ShippedData::admin().password));
    ASSERT_TRUE(DB().OpenDB(folder));
}

QString AppFixture::openNewDatabase(const QString& name)
{
    const QString folder = makeDatabase(name);
    openAsAdmin(folder);
    return folder;
}

void AppFixture::addUser(const QString& login, const QString& permissions)
{
    RecColl user(DB().UserTable(), -1, QStringLiteral("_userinfo"));
    // clang-format off
    const std::pair<const char*, QString> fields[] = {
        {"login", login},        {"firstname", QString()},         {"lastname", login},
        {"dept", QString()},     {"useractive", QStringLiteral("T")}, {"usertype", QStringLiteral("0")},
        {"perm", permissions},   {"note", QString()},
    };
    // clang-format on
    for (const auto& [name, value] : fields)
        user.add(QString::fromLatin1(name), value);
    // Failure stops only this helper, not the calling test.
    ASSERT_TRUE(DB().SaveRecord(user, false));
}

QStringList AppFixture::shownTexts(ShownPrompt::Kind kind) const
{
    QStringList texts;
    for (const ShownPrompt& p : m_prompts.shown()) {
        if (p.kind == kind)
            texts.append(p.text);
    }
    return texts;
}

QStringList AppFixture::shownTexts() const
{
    QStringList texts;
    for (const ShownPrompt& p : m_prompts.shown())
        texts.append(p.text);
    return texts;
}

void AppFixture::pokeField(const QString& path, qint32 rowid, const char* field, const QVariant& value)
{
    // Opens the table file itself through the engine, outside the database object's own record
    // handling.
    DATA4* t = d4open(DB().CBEngine(), path.toLocal8Bit().constData());
    ASSERT_NE(t, nullptr);
    d4tagSelect(t, d4tag(t, "ROWID"));
    // A result of 0 means the seek on the ROWID tag found the record.
    ASSERT_EQ(d4seekDouble(t, double(rowid)), 0);
    ASSERT_EQ(d4lock(t, d4recNo(t)), 0);
    FIELD4* f = d4field(t, field);
    ASSERT_NE(f, nullptr);
    // Int values are stored as numbers; any other value is stored as its Latin-1 text with an
    // explicit length.
    if (value.typeId() == QMetaType::Int) {
        f4assignLong(f, value.toInt());
    } else {
        const QByteArray text = value.toString().toLatin1();
        f4assignNVB(f, text.constData(), int(text.size()));
    }
    // Flushes before the unlock and close so the change is on disk when the test reads the table.
    d4flush(t);
    d4unlock(t);
    d4close(t);
}
