#include "platform/dbase/DbfWriter.h"

#include <QFile>

#include <shapefil.h>

#include "platform/core/Win1252.h"

namespace dbase
{
namespace
{

// A numeric field as dBASE holds it: right-aligned, a point whatever the C library's locale
// (shapelib's own writer follows it and would write "-17,25"). A number wider than its field
// is not written.
bool writeNumber(DBFHandle h, int record, int field, const DbfColumn& column, double value)
{
    QByteArray text = QByteArray::number(value, 'f', column.decimals);
    if (text.size() > column.width)
        return false;
    text = text.rightJustified(column.width, ' ');
    return DBFWriteAttributeDirectly(h, record, field, text.data());
}

} // namespace

bool writeDbf(
    const QString& path, const std::vector<DbfColumn>& columns, const std::vector<DbfRow>& rows)
{
    QFile::remove(path);
    // shapelib names the file it creates with a lower-case ".dbf": it is renamed after.
    const QString created
        = (path.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive) ? path.chopped(4) : path)
        + QStringLiteral(".dbf");
    QFile::remove(created);
    // "LDID/87": the language driver byte of the Windows code page.
    DBFHandle h = DBFCreateEx(QFile::encodeName(created).constData(), "LDID/87");
    if (!h)
        return false;
    bool ok = true;
    for (const DbfColumn& c : columns)
        ok = ok
            && DBFAddField(h, c.name.toLatin1().constData(), c.type == 'C' ? FTString : FTDouble,
                   c.width, c.type == 'C' ? 0 : c.decimals)
                >= 0;
    for (int r = 0; ok && r < int(rows.size()); ++r) {
        const DbfRow& row = rows[size_t(r)];
        for (int i = 0; ok && i < int(columns.size()) && i < int(row.values.size()); ++i) {
            const QVariant& v = row.values[size_t(i)];
            if (!v.isValid())
                continue; // a new record is blank: shapelib's NULL would be asterisks
            if (columns[size_t(i)].type == 'C')
                ok = DBFWriteStringAttribute(h, r, i,
                    core::toWin1252(v.toString())
                        .value_or(QByteArray())
                        .left(columns[size_t(i)].width)
                        .constData());
            else
                ok = writeNumber(h, r, i, columns[size_t(i)], v.toDouble());
        }
        if (ok && row.deleted)
            ok = DBFMarkRecordDeleted(h, r, 1);
    }
    DBFClose(h);
    if (ok && created != path)
        ok = QFile::rename(created, path);
    return ok;
}

} // namespace dbase
