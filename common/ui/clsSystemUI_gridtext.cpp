/*
 * Writes a grid's heading and cells to a Windows-1252 comma-separated file, and builds an
 * 80-column plain-text picture of a tree view's top rows. SaveGrid asks for a file name, then
 * writes each row as one line through QSaveFile and commits only after every line is in. If that
 * works, it offers to open the file. LVContent shares the 80 characters among the columns in
 * proportion to their header widths. TrimTextToFit shortens text for a printed width.
 */
#include "common/ui/clsSystemUI.h"

#include "common/GridCsv.h"
#include "common/PromptService.h"
#include "common/WaitCursor.h"
#include "common/Win1252.h"
#include "common/clsSystem.h"
#include "common/ui/PrintSurface.h"
#include "common/ui/YieldPacer.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QPointer>
#include <QSaveFile>
#include <QTableView>
#include <QTreeView>

#include <cmath>

namespace {

// The total characters LVContent divides among the columns, and the length of the dashed rule
// under the headings.
constexpr int kListTextWidth = 80;

// Row 0 is the heading row; row r > 0 is the model's row r - 1. A column
// with a display format gives its shown text, any other its stored text.
QString gridCell(const QAbstractItemModel* model, int row, int column)
{
    if (row == 0)
        return model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    const bool formatted =
        !model->headerData(column, Qt::Horizontal, clsSystemUI::kColumnFormatRole).toString().isEmpty();
    return model->index(row - 1, column).data(formatted ? Qt::DisplayRole : Qt::EditRole).toString();
}

void offerToOpen(const QString& fileName)
{
    // Only Yes opens the file; No and Cancel both leave it, and Cancel is the default button.
    const MsgAnswer answer = MsgBox(fileName + QStringLiteral(" has been saved. Would you like to open this file now?"),
                                    MsgStyle::YesNoCancel | MsgStyle::Question | MsgStyle::DefaultButton3);
    if (answer == MsgAnswer::Yes)
        Sys().LaunchFile(fileName);
}

} // namespace

void clsSystemUI::SaveGrid(QTableView* grid, int firstRow, int firstColumn, int lastRow, int lastColumn) const
{
    // The file dialog and the events served after it can destroy the grid; the QPointer is then
    // null and nothing is written.
    const QPointer<QTableView> alive(grid);
    QString fileName;
    if (!Sys().GetFilename(fileName, QStringLiteral("MS Excel Comma Delimited File (*.csv)|*.csv"), FileDlgFlag::SaveAs,
                           QStringLiteral("Save As..."), true, QStringLiteral("csv")))
        return;
    YieldPacer::serveEvents();
    if (!alive)
        return;
    // Events are served before the busy cursor goes up, so the grid's window is rechecked only
    // after that.
    WaitCursor busy;
    // Written whole or not at all: the lines go to a temporary file that
    // takes the name, and replaces an earlier file, only once the last line
    // is in. What cannot be replaced (a folder of that name, a folder
    // without write access) is refused before anything is written.
    QSaveFile file(fileName);
    const QFileInfo target(fileName);
    if ((target.exists() && !target.isFile()) || !file.open(QIODevice::WriteOnly)) {
        // The busy cursor is dropped before the message box, so the box is not shown under a wait
        // cursor.
        busy.done();
        MsgBox(QStringLiteral("Unable to write to : ") + fileName
                   + QStringLiteral(". This file may already be open by another application."),
               MsgStyle::Exclamation);
        return;
    }
    const QAbstractItemModel* model = grid->model();
    // One more than the model's rows, because row 0 is the heading. For example, 10 data rows
    // allow row numbers 0 to 10.
    const int rowCount = model->rowCount() + 1;
    const int columnCount = model->columnCount();
    // Read once per column from the heading's number role; numbers.value gives false for any
    // column past the list.
    QList<bool> numbers;
    for (int column = 0; column < columnCount; ++column)
        numbers.append(model->headerData(column, Qt::Horizontal, kColumnNumberRole).toBool());
    bool ok = true;
    // The first short write ends the loop, and the rows after it are not attempted.
    for (int row = firstRow; ok && row <= lastRow; ++row) {
        QString line;
        for (int column = firstColumn; column <= lastColumn; ++column) {
            // Cells outside the model add neither a field nor a separator of their own.
            if (column >= columnCount || row >= rowCount)
                continue;
            // The heading row is text whatever its column holds.
            line += GridCsv::field(gridCell(model, row, column), row > 0 && numbers.value(column));
            if (column != lastColumn)
                line += u',';
        }
        line += Sys().CRLF();
        // A write that returns fewer bytes than the encoded line counts as a failure.
        const std::string bytes = toWin1252(line);
        ok = file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
    }
    // Commit is tried only when every line went in; a failed commit leaves ok false as well.
    ok = ok && file.commit();
    busy.done();
    if (!ok) {
        file.cancelWriting();
        Sys().ShowError(QStringLiteral("clsSystem_SaveGrid"), RunError::deviceIO());
        return;
    }
    offerToOpen(fileName);
}

void clsSystemUI::SaveGrid(QTableView* grid) const
{
    // The model's row count is the last data row's number, since row 0 is the heading. For
    // example, 5 data rows give rows 0 to 5.
    SaveGrid(grid, 0, 0, grid->model()->rowCount(), grid->model()->columnCount() - 1);
}

QString clsSystemUI::LVContent(QTreeView* lv) const
{
    WaitCursor busy;
    const QAbstractItemModel* model = lv->model();
    const QModelIndex root = lv->rootIndex();
    const int columns = model->columnCount(root);
    double total = 0;
    for (int c = 0; c < columns; ++c)
        total = std::nearbyint(total + lv->header()->sectionSize(c));
    QList<int> widths;
    for (int c = 0; c < columns; ++c)
        widths.append(total > 0 ? int(std::nearbyint(lv->header()->sectionSize(c) / total * kListTextWidth)) : 0);

    QString text;
    for (int c = 0; c < columns; ++c)
        text += Sys().PadOrTruncate(model->headerData(c, Qt::Horizontal).toString(), widths.at(c));
    text += Sys().CRLF() + QString(kListTextWidth, u'-') + Sys().CRLF();
    const int rows = model->rowCount(root);
    // Only the rows directly under the view's root are listed; their children are not.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            text += Sys().PadOrTruncate(model->index(r, c, root).data().toString(), widths.at(c));
        text += Sys().CRLF();
    }
    return text;
}

QString clsSystemUI::TrimTextToFit(const PrintSurface& surface, const QString& text, int maxWidth) const
{
    // A width equal to maxWidth already counts as too wide, because the test is strictly "less
    // than".
    if (text.isEmpty() || surface.textWidth(text) < maxWidth)
        return text;
    QString left = text;
    while (!left.isEmpty() && surface.textWidth(left) >= maxWidth)
        left.chop(1);
    // Four more characters are dropped before "..". For example, if chopping leaves "Customer n",
    // the result is "Custom..". Text that chops away to nothing comes back as just "..".
    return left.left(std::max<qsizetype>(0, left.size() - 4)) + QStringLiteral("..");
}
