/*
 * Gives the dates of the working state, held as text, as QDate values parsed anew on each call,
 * and keeps the decimals and display formats in step.
 */
#include "stockcore/base/WorkingState.h"

#include "platform/core/DateFormat.h"
#include "platform/core/NumberFormat.h"

namespace stock
{
namespace
{

QDate asDate(const QString& text)
{
    // Text that does not parse gives an invalid QDate instead of an error.
    return core::parseDate(text).value_or(QDate());
}

} // namespace

void WorkingState::backToFoodActivity(const QString& foodLabel)
{
    FActivite = 1;
    if (!foodLabel.isEmpty())
        FLibelleActivite = foodLabel;
}

QDate WorkingState::dateTravail() const
{
    return asDate(FDateTravail);
}
QDate WorkingState::periode1Debut() const
{
    return asDate(FPeriode1Debut);
}
QDate WorkingState::periode3Fin() const
{
    return asDate(FPeriode3Fin);
}

void WorkingState::setNbDecimales(int nbDecimales)
{
    // Looked up before any assignment, so a refused count leaves the old count with its own
    // formats.
    const auto formats = core::displayFormats(nbDecimales);
    if (!formats)
        return;
    FNbDecimales = nbDecimales;
    FFormatMontant = formats->montant;
    FFormatPU = formats->pu;
    FFormatPUMilliers = formats->puMilliers;
}

} // namespace stock
