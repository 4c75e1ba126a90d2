/*
 * Finds folders from the environment, runs the command-line tool, formats file modes and damages a
 * compact index in place. damageIndexTags scans the index page by page with isTagHeader, which
 * reads little-endian fields through le32, and overwrites the root of every tag it recognises.
 * toldDamagedIndex then checks the message a test captured for a read through it.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace bmtest {

namespace {

quint32 le32(const QByteArray& b, qsizetype at)
{
    quint32 v = 0;
    // Builds the value from the highest byte down: bytes 00 04 00 00 give 0x400, that is 1024.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | quint8(b[at + i]);
    return v;
}

// A tag header: the compact flag, the signature, a key length an index can
// have and a root on the page grid inside the file.
bool isTagHeader(const QByteArray& b, qsizetype at)
{
    constexpr qsizetype kHeaderSize = 1024;
    // Bounds are checked first so that every byte read below stays inside the buffer.
    if (at + kHeaderSize > b.size() || !(quint8(b[at + 14]) & 0x20) || b[at + 15] != 1)
        return false;
    const quint32 keyLen = quint8(b[at + 12]) | (quint32(quint8(b[at + 13])) << 8);
    const quint32 root = le32(b, at);
    // A root of 0, off a 512-byte boundary or past the end rules the candidate out.
    return keyLen >= 1 && keyLen <= 240 && root > 0 && root % 512 == 0 && root < quint32(b.size());
}

} // namespace

QString damageIndexTags(const QString& dbfPath)
{
    // Replaces the last three characters, so "t.dbf" becomes "t.cdx".
    const QString cdx = dbfPath.left(dbfPath.size() - 3) + QStringLiteral("cdx");
    QFile file(cdx);
    if (!file.open(QIODevice::ReadWrite)) {
        ADD_FAILURE() << "cannot open " << cdx.toStdString();
        return cdx;
    }
    QByteArray bytes = file.readAll();
    int damaged = 0;
    // Past the file header (the directory of tags) every page may start one.
    for (qsizetype at = 0x400; at < bytes.size(); at += 512) {
        if (isTagHeader(bytes, at)) {
            // These four bytes are the root that le32 reads, so only the root changes and the file
            // keeps its size.
            bytes[at] = 0x34;
            bytes[at + 1] = 0x12;
            bytes[at + 2] = 0;
            bytes[at + 3] = 0;
            ++damaged;
        }
    }
    EXPECT_GT(damaged, 0) << "no tag found in " << cdx.toStdString();
    // Writing the whole buffer back from offset 0 leaves the unmatched pages as they were.
    file.seek(0);
    file.write(bytes);
    return cdx;
}

::testing::AssertionResult toldDamagedIndex(const QStringList& shown, const QString& cdx, const QString& label)
{
    const QString all = shown.join(QStringLiteral(" | "));
    // Any other number of boxes fails, and the failure names every shown text joined with " | ".
    if (shown.size() != 1 || !shown[0].contains(cdx)
        || !shown[0].contains(QStringLiteral("is damaged; re-index it with Database Maintenance"))
        || !shown[0].endsWith(QChar(13) + label))
        return ::testing::AssertionFailure() << "shown: " << all.toStdString();
    return ::testing::AssertionSuccess();
}

QString sharedFixturesDir()
{
    const QString shared = qEnvironmentVariable("BM_SHARED_DIR");
    if (shared.isEmpty())
        return {};
    const QString dir = QDir(shared).filePath(QStringLiteral("fixtures/xbase"));
    return QFileInfo(dir).isDir() ? QDir(dir).canonicalPath() : QString();
}

QString programDir() { return qEnvironmentVariable("BM_PROGRAM_DIR"); }

QString systemPython()
{
    // Debian's Python modules belong to the system interpreter, whatever
    // python3 comes first on PATH.
    const QString python = QStringLiteral("/usr/bin/python3");
    return QFileInfo(QStringLiteral("/usr/lib/python3/dist-packages/dbfread")).isDir()
            && QFileInfo(python).isExecutable()
        ? python
        : QString();
}

ToolRun runBmtool(const QStringList& args, int timeoutMs)
{
    QProcess p;
    p.start(QDir(programDir()).filePath(QStringLiteral("bmtool")), args);
    ToolRun r;
    // exitCode stays -1 on a timeout or a crash; the output is read either way.
    if (p.waitForFinished(timeoutMs) && p.exitStatus() == QProcess::NormalExit)
        r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

std::string fileAccess(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return path.toStdString() + " is missing";
    // 07777 keeps the set-ID, sticky and permission bits and drops the file type.
    return accessText(unsigned(st.st_mode & 07777), unsigned(st.st_gid));
}

std::string accessText(unsigned mode, unsigned group)
{
    char text[32];
    // %04o pads the mode, so 0660 with group 47100 gives "0660 47100".
    std::snprintf(text, sizeof text, "%04o %u", mode, group);
    return text;
}

unsigned handableGroup() { return ::geteuid() == 0 ? 4711u : unsigned(::getegid()); }

TempFolder::TempFolder() { EXPECT_TRUE(m_dir.isValid()) << "cannot create a temporary folder"; }

} // namespace bmtest
