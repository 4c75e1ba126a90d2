/*
 * Exercises the file helpers of Sys() against a temporary folder that each test gets afresh. It
 * covers path joining, existence checks, creating and deleting folders, Windows-1252 text writes
 * and reads, copy, rename, size text and the file dialogs. The fixture's ScriptedPrompts records
 * every message box and dialog the helpers show. A test can therefore assert that a call stayed
 * silent, or check the text, style and title of one report. writeBytes and readBytes use QFile
 * directly, so the checks do not depend on the helpers under test.
 */
#include "ScriptedPrompts.h"
#include "common/clsSystem.h"

#include "LocaleScope.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

class FilesTest : public ::testing::Test {
protected:
    // Builds the full path of a name inside this test's temporary folder.
    QString path(const QString& name) const { return m_temp.file(name); }

    void writeBytes(const QString& name, const QByteArray& bytes) const
    {
        QFile f(path(name));
        // A fatal assertion inside a void helper only leaves the helper; the calling test carries
        // on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QByteArray readBytes(const QString& name) const
    {
        QFile f(path(name));
        // A file that cannot be opened reads as an empty array, the same as an empty file. Tests
        // that must tell the two apart check existence with QFileInfo.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    bmtest::TempFolder m_temp;
    ScriptedPrompts m_prompts;
};

TEST_F(FilesTest, MakePathJoinsWithOneSeparator)
{
    // Exactly one separator joins folder and name, however many slashes either side brings. An
    // empty folder gives the name alone.
    const struct {
        const char *folder, *name, *expected;
    } cases[] = {
        {"/data", "a.txt", "/data/a.txt"},
        {"/data/", "a.txt", "/data/a.txt"},
        {"/data/", "/a.txt", "/data/a.txt"},
        {"/data", "//a.txt", "/data/a.txt"},
        {"", "a.txt", "a.txt"},
        {"/", "a.txt", "/a.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Sys().MakePath(QString::fromLatin1(c.folder), QString::fromLatin1(c.name)),
                  QString::fromLatin1(c.expected))
            << c.folder << " + " << c.name;
    // FileNameOnly keeps what follows the last slash, or the whole text if there is no slash.
    EXPECT_EQ(Sys().FileNameOnly(QStringLiteral("/a/b.txt")), QStringLiteral("b.txt"));
    EXPECT_EQ(Sys().FileNameOnly(QStringLiteral("b.txt")), QStringLiteral("b.txt"));
}

TEST_F(FilesTest, ExistenceTellsFoldersFromFiles)
{
    writeBytes(QStringLiteral("a.dbf"), "x");
    QDir(m_temp.path()).mkdir(QStringLiteral("sub"));
    EXPECT_TRUE(Sys().DirExists(path(QStringLiteral("sub"))));
    EXPECT_FALSE(Sys().DirExists(path(QStringLiteral("a.dbf"))));
    EXPECT_FALSE(Sys().DirExists(QString()));
    EXPECT_TRUE(Sys().FileExists(path(QStringLiteral("a.dbf"))));
    EXPECT_FALSE(Sys().FileExists(path(QStringLiteral("sub"))));
    EXPECT_FALSE(Sys().FileExists(QString()));
    // FileExists accepts the wildcards * and ?. A pattern that matches a file counts as existing.
    EXPECT_TRUE(Sys().FileExists(path(QStringLiteral("*.dbf"))));
    EXPECT_TRUE(Sys().FileExists(path(QStringLiteral("?.dbf"))));
    EXPECT_FALSE(Sys().FileExists(path(QStringLiteral("*.cdx"))));
}

TEST_F(FilesTest, CreateDirMakesOneLevelAndReportsOnlyWhenAsked)
{
    EXPECT_TRUE(Sys().CreateDir(path(QStringLiteral("one"))));
    // CreateDir makes one level only: x/y fails because x does not exist. It reports the failure
    // only when the second argument is true.
    EXPECT_FALSE(Sys().CreateDir(path(QStringLiteral("x/y"))));
    EXPECT_TRUE(m_prompts.shown().isEmpty());
    EXPECT_FALSE(Sys().CreateDir(path(QStringLiteral("x/y")), true));
    ASSERT_EQ(m_prompts.shown().size(), 1);
    EXPECT_TRUE(m_prompts.last().text.endsWith(QStringLiteral("\rcls_CreateDir")));
    EXPECT_FALSE(Sys().CreateDir(QString(), true));
}

TEST_F(FilesTest, DeleteFileRefusesWildcardsAndTakesMissingFilesAsDeleted)
{
    writeBytes(QStringLiteral("a.txt"), "x");
    // A wildcard path is refused outright, and the file it would match is left in place. A missing
    // file counts as already deleted.
    EXPECT_FALSE(Sys().DeleteFile(path(QStringLiteral("*.txt")), true));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("a.txt"))));
    EXPECT_TRUE(Sys().DeleteFile(path(QStringLiteral("missing.txt")), true));
    EXPECT_TRUE(Sys().DeleteFile(path(QStringLiteral("a.txt")), true));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("a.txt"))));
    EXPECT_TRUE(m_prompts.shown().isEmpty());
}

TEST_F(FilesTest, DirDeleteRemovesReadOnlyFilesAndSubFolders)
{
    QDir root(m_temp.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("att/_i1004/deep")));
    writeBytes(QStringLiteral("att/top.txt"), "1");
    writeBytes(QStringLiteral("att/_i1004/.hidden"), "2");
    writeBytes(QStringLiteral("att/_i1004/deep/ro.pdf"), "3");
    // The files are made read-only, and one folder is readable and traversable but not writable.
    // DirDelete must still remove all of them.
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadUser;
    QFile::setPermissions(path(QStringLiteral("att/top.txt")), readOnly);
    QFile::setPermissions(path(QStringLiteral("att/_i1004/deep/ro.pdf")), readOnly);
    QFile::setPermissions(path(QStringLiteral("att/_i1004/deep")), readOnly | QFile::ExeOwner | QFile::ExeUser);
    // A link to a folder outside is removed, and what it points at is kept.
    writeBytes(QStringLiteral("keep.txt"), "k");
    // The link inside att points back at the temporary root. Deletion must remove the link itself
    // without following it, or keep.txt would be lost.
    ASSERT_TRUE(QFile::link(m_temp.path(), path(QStringLiteral("att/link"))));

    // The expected return is false in every call shown, so the test judges the outcome by what
    // remains on disk.
    EXPECT_FALSE(Sys().DirDelete(path(QStringLiteral("att"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("att"))));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("keep.txt"))));
    EXPECT_TRUE(m_prompts.shown().isEmpty());
    EXPECT_FALSE(Sys().DirDelete(path(QStringLiteral("att"))));
    EXPECT_FALSE(Sys().DirDelete(path(QStringLiteral("keep.txt"))));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("keep.txt"))));
}

TEST_F(FilesTest, WriteToFileAndFileReadRoundTripWindows1252)
{
    // The text mixes an accented letter, the euro sign and a CRLF line break.
    const QString text = QStringLiteral("Caf\u00E9 \u20AC 5\r\nline two");
    EXPECT_TRUE(Sys().WriteToFile(text, path(QStringLiteral("out.txt")), true));
    // Each non-ASCII character is written as one byte, and the CRLF is written unchanged.
    EXPECT_EQ(readBytes(QStringLiteral("out.txt")), QByteArray("Caf\xE9 \x80 5\r\nline two"));
    QString back;
    EXPECT_TRUE(Sys().FileRead(back, path(QStringLiteral("out.txt"))));
    EXPECT_EQ(back, text);
    // Writing empty text leaves a zero-length file instead of the old content.
    EXPECT_TRUE(Sys().WriteToFile(QString(), path(QStringLiteral("out.txt")), true));
    EXPECT_EQ(readBytes(QStringLiteral("out.txt")), QByteArray());
    // Reading a missing file returns false without showing any prompt.
    EXPECT_FALSE(Sys().FileRead(back, path(QStringLiteral("missing.txt"))));
    EXPECT_TRUE(m_prompts.shown().isEmpty());
}

TEST_F(FilesTest, WriteToFileThatCannotReplaceTheFileKeepsTheOldOne)
{
    // The temporary file beside a 250-character name cannot be made, even by root.
    const QString name = QString(250, QLatin1Char('n'));
    writeBytes(name, "old content");
    // With reporting off the failure is silent. With reporting on, exactly one prompt appears,
    // with style 48, and the old content survives.
    EXPECT_FALSE(Sys().WriteToFile(QStringLiteral("new"), path(name), false));
    EXPECT_TRUE(m_prompts.shown().isEmpty());
    EXPECT_FALSE(Sys().WriteToFile(QStringLiteral("new"), path(name), true));
    EXPECT_EQ(readBytes(name), QByteArray("old content"));
    ASSERT_EQ(m_prompts.shown().size(), 1);
    EXPECT_EQ(m_prompts.last().text,
              QStringLiteral("Unable to write to : ") + path(name)
                  + QStringLiteral(". This file may already be open by another application."));
    EXPECT_EQ(m_prompts.last().style, 48);
    EXPECT_EQ(m_prompts.last().title, QStringLiteral("Brindlemark"));
}

TEST_F(FilesTest, CopyOverwritesAndReportsAMissingSource)
{
    // 3 << 20 is 3,145,728 bytes. The destination starts smaller, so a correct copy replaces it
    // whole.
    writeBytes(QStringLiteral("src.dbf"), QByteArray(3 << 20, 'x'));
    writeBytes(QStringLiteral("dst.dbf"), "older");
    EXPECT_TRUE(Sys().FileCopyFn(path(QStringLiteral("src.dbf")), path(QStringLiteral("dst.dbf"))));
    EXPECT_EQ(readBytes(QStringLiteral("dst.dbf")), QByteArray(3 << 20, 'x'));
    // A missing source gives one error 53 report, and the earlier copy is left intact.
    EXPECT_FALSE(Sys().FileCopyFn(path(QStringLiteral("none.dbf")), path(QStringLiteral("dst.dbf"))));
    ASSERT_EQ(m_prompts.shown().size(), 1);
    EXPECT_EQ(m_prompts.last().text,
              QStringLiteral("Error #  53 was generated by Brindlemark\rFile not found\rclsSystem_FileCopyFn"));
    EXPECT_EQ(readBytes(QStringLiteral("dst.dbf")).size(), 3 << 20);
}

TEST_F(FilesTest, RenameRefusesAnExistingTarget)
{
    writeBytes(QStringLiteral("a.txt"), "a");
    writeBytes(QStringLiteral("b.txt"), "b");
    // Renaming onto an existing file is refused with error 58, and b.txt keeps its content. A free
    // target name succeeds.
    EXPECT_FALSE(Sys().FileRename(path(QStringLiteral("a.txt")), path(QStringLiteral("b.txt"))));
    EXPECT_TRUE(m_prompts.last().text.startsWith(QStringLiteral("Error #  58 ")));
    EXPECT_TRUE(m_prompts.last().text.endsWith(QStringLiteral("\rclsSystem_FileRename")));
    EXPECT_EQ(readBytes(QStringLiteral("b.txt")), QByteArray("b"));
    EXPECT_TRUE(Sys().FileRename(path(QStringLiteral("a.txt")), path(QStringLiteral("c.txt"))));
    EXPECT_EQ(readBytes(QStringLiteral("c.txt")), QByteArray("a"));
}

TEST(FileSizeText, KilobytesRoundedWithAFloorOfOne)
{
    LocaleScope english(LocaleScope::english());
    const struct {
        qint64 bytes;
        const char* expected;
    } cases[] = {{0, "1 KB"}, {1023, "1 KB"}, {1024, "1 KB"}, {1535, "1 KB"}, {1536, "2 KB"}, {1 << 20, "1,024 KB"}};
    for (const auto& c : cases)
        EXPECT_EQ(Sys().FileSizeToKBStr(c.bytes), QString::fromLatin1(c.expected)) << c.bytes;
}

TEST(FileDialogs, CancelKeepsTheProposedNameAndAChoiceReplacesIt)
{
    ScriptedPrompts prompts;
    // The first dialog is cancelled and the second answers with a path.
    prompts.cancel().text(QStringLiteral("/tmp/chosen.csv"));
    QString name = QStringLiteral("proposed.csv");
    const QString filter = QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
    // Cancelling returns false and leaves the proposed name in place. The dialog receives that
    // name and the filter unchanged.
    EXPECT_FALSE(Sys().GetFilenameOpen(name, filter, QStringLiteral("Open")));
    EXPECT_EQ(name, QStringLiteral("proposed.csv"));
    EXPECT_FALSE(prompts.last().file.save);
    EXPECT_EQ(prompts.last().file.fileName, QStringLiteral("proposed.csv"));
    EXPECT_EQ(prompts.last().file.filter, filter);
    EXPECT_TRUE(Sys().GetFilenameSaveAs(name, filter, QStringLiteral("Save")));
    EXPECT_EQ(name, QStringLiteral("/tmp/chosen.csv"));
    EXPECT_TRUE(prompts.last().file.save);
    // The default extension is passed through to the dialog, and the call returns an empty string
    // here.
    EXPECT_EQ(Sys().GetSaveFileName(QStringLiteral("Save As"), filter, QStringLiteral("rtf"), QString()), QString());
    EXPECT_EQ(prompts.last().file.defaultExt, QStringLiteral("rtf"));
}

} // namespace
