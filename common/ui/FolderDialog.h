#pragma once

#include "common/PromptService.h"

#include <QDialog>

class QFileDialog;
class QLabel;

// The folder browser of the prompt service. The title it is given is a
// whole sentence ("NEW DATABASE: Please select the Directory where ..."),
// too long for a window's title bar, so it stands whole above the folders,
// wrapped, and the window's caption is "Browse for Folder". Folders only,
// or files shown too with `includeFiles`; a folder can be made in it. A
// typed folder that does not exist is offered to be made when the folder
// is one to write into, and handed back as typed when it is one to read
// from (`use`).
class FolderDialog final : public QDialog {
    Q_OBJECT
public:
    FolderDialog(const QString& title, const QString& startFolder, bool includeFiles, FolderUse use,
                 QWidget* parent = nullptr);

    // The folder chosen, or an empty text when the dialog was cancelled.
    QString chosenFolder() const;

private:
    QLabel* m_title;
    QFileDialog* m_files;
};
