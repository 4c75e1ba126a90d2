/*
 * Shows a record's last-edit stamp in three read-only boxes inside a "Last Modified" group. Init
 * reads the row's _lastedit record through the database object, turns the user number into a name
 * and formats the date and time for display. It then hands all three to SetValue, which Clear also
 * uses to blank the boxes.
 */
#include "forms/StatisticCtl.h"

#include "common/clsSystem.h"
#include "data/RecColl.h"
#include "data/clsDB.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace {

// Each box gets a buddy label, so the caption's & letter moves the focus to that box.
QLineEdit* addBox(QFormLayout* layout, QWidget* parent, const char* name, const QString& caption)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    auto* label = new QLabel(caption, parent);
    label->setBuddy(box);
    layout->addRow(label, box);
    return box;
}

} // namespace

StatisticCtl::StatisticCtl(QWidget* parent) : QGroupBox(QStringLiteral("Last Modified"), parent)
{
    setObjectName(QStringLiteral("LE"));
    auto* layout = new QFormLayout(this);
    txtModifiedBy = addBox(layout, this, "txtModifiedBy", QStringLiteral("&By:"));
    txtModifiedOn = addBox(layout, this, "txtModifiedOn", QStringLiteral("&On:"));
    txtModifiedAt = addBox(layout, this, "txtModifiedAt", QStringLiteral("&At:"));
}

void StatisticCtl::Clear() { SetValue(QString(), QString(), QString()); }

void StatisticCtl::SetValue(const QString& By, const QString& On, const QString& At)
{
    txtModifiedBy->setText(By);
    txtModifiedOn->setText(On);
    txtModifiedAt->setText(At);
}

void StatisticCtl::Init(const QString& TablePath, const QString& TableName, qint32 RowID)
{
    if (RowID < 1)
        return;
    // The collection names the row's _lastedit part and carries the table's file name under
    // _tablename for the read.
    RecColl coll(TablePath, RowID, QStringLiteral("_lastedit"));
    coll.set(QStringLiteral("_tablename"), TableName);
    // A read that fails says so in a box, behind which the window that
    // holds this control may be closed: then nothing is shown.
    const QPointer<StatisticCtl> alive(this);
    if (!DB().ReadRecord(coll, false) || !alive)
        return;
    // The name lookup also goes through the database object, so the control is checked again
    // before it is touched.
    const QString by = DB().GetUsername(coll.value(QStringLiteral("lastmodby")).toInt());
    if (!alive)
        return;
    SetValue(by, Sys().DBDateToDislayDate(coll.text(QStringLiteral("lastmoddt")), QStringLiteral("Long Date")),
             Sys().DBTimeToDislayTime(coll.text(QStringLiteral("lastmodtm"))));
}

QString StatisticCtl::ModifiedBy() const { return txtModifiedBy->text(); }
QString StatisticCtl::ModifiedOn() const { return txtModifiedOn->text(); }
QString StatisticCtl::ModifiedAt() const { return txtModifiedAt->text(); }
