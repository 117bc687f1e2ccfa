/*
 * Moves the six period bounds between a row and an array by position: bound i belongs to column i.
 * Reading, writing and the select list all go through the one list of column names, and the
 * dataset and query overloads only wrap their source in a function for the common reader.
 */
#include "stockcore/base/PeriodBoundsRecord.h"

#include <QStringList>

#include "platform/db/DataSet.h"
#include "platform/db/Query.h"

namespace stock
{

const std::array<QString, 6>& PeriodBoundsRecord::columns()
{
    // The order must stay that of BornePeriode, since swapping two names would swap the two dates
    // without any error.
    static const std::array<QString, 6> names { QStringLiteral("PAR_PERIODE1DEBUT"),
        QStringLiteral("PAR_PERIODE1FIN"), QStringLiteral("PAR_PERIODE2DEBUT"),
        QStringLiteral("PAR_PERIODE2FIN"), QStringLiteral("PAR_PERIODE3DEBUT"),
        QStringLiteral("PAR_PERIODE3FIN") };
    return names;
}

const QString& PeriodBoundsRecord::columnList()
{
    static const QString list
        = QStringList(columns().begin(), columns().end()).join(QStringLiteral(", "));
    return list;
}

BornesPeriodes PeriodBoundsRecord::read(const Row& row)
{
    BornesPeriodes bounds;
    for (size_t i = 0; i < bounds.size(); ++i)
        bounds[i] = row(columns()[i]).toDate();
    return bounds;
}

BornesPeriodes PeriodBoundsRecord::read(const db::DataSet& dataSet)
{
    // The lambda holds a reference to the dataset, which is enough because it is used only during
    // this call.
    return read([&](const QString& name) { return dataSet.value(name); });
}

BornesPeriodes PeriodBoundsRecord::read(const db::Query& query)
{
    return read([&](const QString& name) { return query.field(name); });
}

void PeriodBoundsRecord::write(db::DataSet& dataSet, const BornesPeriodes& bounds)
{
    for (size_t i = 0; i < bounds.size(); ++i)
        dataSet.setValue(columns()[i], bounds[i]);
}

} // namespace stock
