#include "common/ui/FolderDialog.h"

#include "common/PromptService.h"
#include "common/SharedAccess.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Whether `folder`, which does not exist, can be made: the nearest of its
// parents that exists is a folder this user may make folders in.
bool canBeMade(const QString& folder)
{
    QFileInfo at(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    while (!at.exists() && !at.isSymLink()) {
        const QFileInfo parent(at.absolutePath());
        if (parent.absoluteFilePath() == at.absoluteFilePath())
            return false;
        at = parent;
    }
    return at.isDir() && at.isWritable() && at.isExecutable();
}

// The browser's folders. A typed folder that does not exist, where the
// folder is one to write into, is offered to be made, so that a new
// database can have a folder of its own (in a share, with the share's
// group and access); one that cannot be made (below a file, or where this
// user may not write) is refused as before, with "Directory not found.".
// Where the folder is one to read from, nothing is made: the folder is
// handed back as typed, and the caller's own check refuses it.
class FolderFiles final : public QFileDialog {
public:
    FolderFiles(QWidget* parent, const QString& startFolder, FolderUse use)
        : QFileDialog(parent, QString(), startFolder), m_use(use)
    {
    }

protected:
    void accept() override
    {
        const QString folder = selectedFiles().value(0);
        if (fileMode() != QFileDialog::Directory || folder.isEmpty() || QFileInfo::exists(folder)) {
            QFileDialog::accept();
            return;
        }
        if (m_use == FolderUse::ReadFrom) {
            QDialog::accept();
            return;
        }
        if (canBeMade(folder)
            && MsgBox(QDir::toNativeSeparators(folder)
                          + QStringLiteral("\r\n\r\nThis folder does not exist. Do you want to create it?"),
                      MsgStyle::YesNo | MsgStyle::Question)
                == MsgAnswer::Yes)
            (void)makeFolders(folder);
        QFileDialog::accept();
    }

private:
    FolderUse m_use;
};

} // namespace

FolderDialog::FolderDialog(const QString& title, const QString& startFolder, bool includeFiles, FolderUse use,
                           QWidget* parent)
    : QDialog(parent), m_title(new QLabel(title, this)), m_files(new FolderFiles(this, startFolder, use))
{
    setObjectName(QStringLiteral("FolderDialog"));
    setWindowTitle(QStringLiteral("Browse for Folder"));
    m_title->setObjectName(QStringLiteral("lblTitle"));
    m_title->setWordWrap(true);
    m_title->setTextFormat(Qt::PlainText);

    // The file dialog of Qt's own widgets, living inside this window: a
    // dialog of the desktop's would again take the sentence for its title.
    m_files->setObjectName(QStringLiteral("dirFolders"));
    m_files->setWindowFlags(Qt::Widget);
    m_files->setOption(QFileDialog::DontUseNativeDialog);
    m_files->setFileMode(QFileDialog::Directory);
    m_files->setOption(QFileDialog::ShowDirsOnly, !includeFiles);
    m_files->setSizeGripEnabled(false);
    connect(m_files, &QFileDialog::finished, this, &QDialog::done);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_files, 1);
    setFocusProxy(m_files);
}

QString FolderDialog::chosenFolder() const
{
    if (result() != QDialog::Accepted)
        return {};
    return m_files->selectedFiles().value(0);
}
