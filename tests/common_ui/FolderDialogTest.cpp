#include "common/ui/FolderDialog.h"
#include "common/ui/WidgetPrompts.h"

#include "TestSupport.h"
#include "WhenModal.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kTitle = QStringLiteral("NEW DATABASE: Please select the Directory where you want to store the new "
                                      "Brindlemark database:");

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
        auto* name = dialog->findChild<QFileDialog*>()->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        // Put in whole, as pasted: typed key by key, the dialog's completion
        // selects what the first letters name.
        name->setText(temp.file(QStringLiteral("db")));
        QTest::keyClick(name, Qt::Key_Return);
    });
    const QString chosen = prompts.folderDialog(kTitle, temp.path(), false);
    EXPECT_EQ(caption, QStringLiteral("Browse for Folder"));
    EXPECT_EQ(shown, kTitle);
    EXPECT_TRUE(whole);
    EXPECT_EQ(start, QDir(temp.path()).absolutePath());
    EXPECT_EQ(QFileInfo(chosen).canonicalFilePath(), QFileInfo(temp.file(QStringLiteral("db"))).canonicalFilePath())
        << chosen.toStdString();
}

TEST(FolderDialogTest, CancelChoosesNothing)
{
    bmtest::TempFolder temp;
    WidgetPrompts prompts;
    bmtest::whenModal<FolderDialog>(
        [](FolderDialog* dialog) { QTest::keyClick(dialog->findChild<QFileDialog*>(), Qt::Key_Escape); });
    EXPECT_EQ(prompts.folderDialog(kTitle, temp.path(), false), QString());
}

} // namespace
