#include "common/ui/FolderDialog.h"
#include "ScriptedPrompts.h"
#include "common/ui/WidgetPrompts.h"

#include "TestSupport.h"
#include "WhenModal.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kTitle = QStringLiteral("NEW DATABASE: Please select the Directory where you want to store the new "
                                      "Brindlemark database:");

// The folder browser's name box, where a folder is typed.
QLineEdit* nameBox(FolderDialog* dialog)
{
    return dialog->findChild<QFileDialog*>()->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

// The next folder browser takes `folder`, put in whole as pasted (typed key
// by key, the dialog's completion selects what the first letters name),
// and Return.
void whenBrowsedType(const QString& folder)
{
    bmtest::whenModal<FolderDialog>([folder](FolderDialog* dialog) {
        QLineEdit* name = nameBox(dialog);
        ASSERT_NE(name, nullptr);
        name->setText(folder);
        QTest::keyClick(name, Qt::Key_Return);
    });
}

// The sentence the folder browser is given stands whole inside the window,
// not in a title bar that cuts it; the browser starts in the folder given,
// and the folder typed is the one chosen.
TEST(FolderDialogTest, TheWholeTitleStandsAboveTheFoldersAndTheTypedFolderIsChosen)
{
    bmtest::TempFolder temp;
    ASSERT_TRUE(QDir(temp.path()).mkdir(QStringLiteral("db")));
    WidgetPrompts prompts;
    QString caption, shown, start;
    bool whole = false;
    bmtest::whenModal<FolderDialog>([&](FolderDialog* dialog) {
        caption = dialog->windowTitle();
        const QLabel* title = dialog->findChild<QLabel*>(QStringLiteral("lblTitle"));
        ASSERT_NE(title, nullptr);
        shown = title->text();
        whole = title->isVisible() && title->heightForWidth(title->width()) <= title->height();
        start = dialog->findChild<QFileDialog*>()->directory().absolutePath();
        QLineEdit* name = nameBox(dialog);
        ASSERT_NE(name, nullptr);
        name->setText(temp.file(QStringLiteral("db")));
        QTest::keyClick(name, Qt::Key_Return);
    });
    const QString chosen = prompts.folderDialog(kTitle, temp.path(), false, FolderUse::WriteInto);
    EXPECT_EQ(caption, QStringLiteral("Browse for Folder"));
    EXPECT_EQ(shown, kTitle);
    EXPECT_TRUE(whole);
    EXPECT_EQ(start, QDir(temp.path()).absolutePath());
    EXPECT_EQ(QFileInfo(chosen).canonicalFilePath(), QFileInfo(temp.file(QStringLiteral("db"))).canonicalFilePath())
        << chosen.toStdString();
}

// A typed folder that does not exist is offered to be made: made, it is the
// one chosen; declined, or below a file where no folder can be made, the
// browser refuses it with its "Directory not found." and makes nothing.
TEST(FolderDialogTest, ATypedFolderThatDoesNotExistIsOfferedToBeMade)
{
    bmtest::TempFolder temp;
    QFile file(temp.file(QStringLiteral("notes.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const struct {
        QString typed;
        bool asked;
        MsgAnswer answer;
        bool made;
    } cases[] = {
        {temp.file(QStringLiteral("shop/data")), true, MsgAnswer::Yes, true},
        {temp.file(QStringLiteral("shop/data")), true, MsgAnswer::No, false},
        {temp.file(QStringLiteral("notes.txt/data")), false, MsgAnswer::Yes, false},
    };
    for (const auto& c : cases) {
        ScriptedPrompts questions;
        questions.button(c.answer);
        WidgetPrompts prompts;
        QString refusal;
        bmtest::whenModal<FolderDialog>([&](FolderDialog* dialog) {
            QLineEdit* name = nameBox(dialog);
            ASSERT_NE(name, nullptr);
            name->setText(c.typed);
            // Only where a refusal comes: a watch left waiting would take
            // the next test's message box.
            if (!c.made)
                bmtest::whenModal<QMessageBox>([&refusal](QMessageBox* box) {
                    refusal = box->text();
                    box->accept();
                });
            QTest::keyClick(name, Qt::Key_Return);
        });
        const QString chosen = prompts.folderDialog(kTitle, temp.path(), false, FolderUse::WriteInto);
        ASSERT_EQ(questions.shown().size(), c.asked ? 1 : 0) << c.typed.toStdString();
        if (c.asked) {
            EXPECT_EQ(questions.last().text,
                      c.typed + QStringLiteral("\r\n\r\nThis folder does not exist. Do you want to create it?"));
            EXPECT_EQ(questions.last().style, MsgStyle::YesNo | MsgStyle::Question);
        }
        EXPECT_EQ(QFileInfo(c.typed).isDir(), c.made) << c.typed.toStdString();
        if (c.made) {
            EXPECT_EQ(QFileInfo(chosen).canonicalFilePath(), QFileInfo(c.typed).canonicalFilePath());
            EXPECT_TRUE(refusal.isEmpty());
        } else {
            EXPECT_EQ(chosen, QString());
            EXPECT_TRUE(refusal.contains(QStringLiteral("Directory not found."))) << refusal.toStdString();
        }
        QDir(temp.file(QStringLiteral("shop"))).removeRecursively();
    }
}

// A folder made in an office's share (a folder with the set-group-ID bit)
// takes the share's group and bits, each level of it, whatever the umask;
// one made elsewhere keeps what the umask gives.
TEST(FolderDialogTest, AFolderMadeInAShareTakesItsAccessWhateverTheUmask)
{
    const unsigned group = bmtest::handableGroup();
    const struct {
        unsigned parent;
        std::string made;
    } cases[] = {{02770, bmtest::accessText(02770, group)}, {0775, bmtest::accessText(0700, unsigned(::getegid()))}};
    for (const auto& c : cases) {
        bmtest::TempFolder temp;
        const QString share = temp.file(QStringLiteral("share"));
        ASSERT_TRUE(QDir().mkdir(share));
        ASSERT_EQ(::chown(QFile::encodeName(share).constData(), uid_t(-1), group), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(share).constData(), c.parent), 0);
        const QString typed = share + QStringLiteral("/shop/data");
        ScriptedPrompts questions;
        questions.button(MsgAnswer::Yes);
        WidgetPrompts prompts;
        whenBrowsedType(typed);
        const mode_t before = ::umask(077);
        const QString chosen = prompts.folderDialog(kTitle, temp.path(), false, FolderUse::WriteInto);
        ::umask(before);
        EXPECT_EQ(QFileInfo(chosen).canonicalFilePath(), QFileInfo(typed).canonicalFilePath());
        for (const QString& folder : {share + QStringLiteral("/shop"), typed})
            EXPECT_EQ(bmtest::fileAccess(folder), c.made) << folder.toStdString();
    }
}

// A folder to read from is never made: typed new, it is handed back as
// typed, without a question, for the caller to refuse; nothing is made,
// not even its parents.
TEST(FolderDialogTest, AFolderToReadFromIsNeverOfferedToBeMade)
{
    bmtest::TempFolder temp;
    const QString typed = temp.file(QStringLiteral("shop/data"));
    ScriptedPrompts questions;
    WidgetPrompts prompts;
    whenBrowsedType(typed);
    const QString chosen = prompts.folderDialog(
        QStringLiteral(
            "EXISTING DATABASE: Please select the Directory that contains an existing Brindlemark database:"),
        temp.path(), false, FolderUse::ReadFrom);
    EXPECT_EQ(QDir::cleanPath(chosen), QDir::cleanPath(typed));
    EXPECT_TRUE(questions.shown().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(temp.file(QStringLiteral("shop"))));
}

TEST(FolderDialogTest, CancelChoosesNothing)
{
    bmtest::TempFolder temp;
    WidgetPrompts prompts;
    bmtest::whenModal<FolderDialog>(
        [](FolderDialog* dialog) { QTest::keyClick(dialog->findChild<QFileDialog*>(), Qt::Key_Escape); });
    EXPECT_EQ(prompts.folderDialog(kTitle, temp.path(), false, FolderUse::WriteInto), QString());
}

} // namespace
