#include "common/ui/FolderDialog.h"

#include <QFileDialog>
#include <QLabel>
#include <QVBoxLayout>

FolderDialog::FolderDialog(const QString& title, const QString& startFolder, bool includeFiles, QWidget* parent)
    : QDialog(parent), m_title(new QLabel(title, this)), m_files(new QFileDialog(this, QString(), startFolder))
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
