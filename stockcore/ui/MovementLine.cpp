/*
 * Works out what is printed for the current row of a movement dataset, which the caller must have
 * positioned first. Type and flag codes go through one trimming helper, so padded values still
 * compare equal. The correction test decides both the mark and the default observation.
 */
#include "stockcore/ui/MovementLine.h"

#include "platform/core/NumberFormat.h"
#include "platform/db/DataSet.h"

namespace stock::movementline
{

namespace
{

QString text(const db::DataSet& ds, const char* field)
{
    return ds.value(QLatin1String(field)).toString().trimmed();
}

} // namespace

double printedAmount(const db::DataSet& ds)
{
    // With "O", a TTC of 120 and a TOTAL of 100 the row prints 120; with another value or none it
    // prints 100.
    const bool withTaxes = text(ds, "MVT_SANSTAXE") == QLatin1String("O");
    return ds.value(withTaxes ? QStringLiteral("TTC") : QStringLiteral("TOTAL")).toDouble();
}

bool isCorrection(const db::DataSet& ds)
{
    return text(ds, "MVT_TYPE") == QLatin1String("C");
}

QString correctionMark(const db::DataSet& ds)
{
    return isCorrection(ds) ? QStringLiteral("*") : QStringLiteral(" ");
}

QString observation(const db::DataSet& ds)
{
    const QString o = ds.value(QStringLiteral("MVT_OBSERVATION")).toString();
    // The text is not trimmed, so an observation made only of blanks counts as given.
    return o.isEmpty() && isCorrection(ds) ? QStringLiteral("MAJ après édition") : o;
}

QString rate(const db::DataSet& ds, const QString& field)
{
    const double v = ds.value(field).toDouble();
    // The test is on the unrounded value, so 0.004 is still formatted and only an exact 0 stays
    // blank.
    return v != 0 ? core::formatFloat(QStringLiteral("#,0.00;-#,0.00"), v) : QString();
}

std::pair<QString, QString> contractPlaces(const db::DataSet& ds)
{
    const QString code = ds.value(QStringLiteral("MAR_CODE")).toString();
    if (text(ds, "MAR_TYPE") == QLatin1String("GC"))
        return { code, QString() };
    return { QString(), code };
}

bool entrySide(const db::DataSet& ds)
{
    const QString type = text(ds, "MVT_TYPE");
    const QString corr = text(ds, "MVT_TYPECORR");
    // MVT_TYPECORR counts only for type "C": "C" with "P" is entry-side, "C" with another code is
    // not.
    return type == QLatin1String("E")
        || (type == QLatin1String("C")
            && (corr == QLatin1String("E") || corr == QLatin1String("P")));
}

} // namespace stock::movementline
