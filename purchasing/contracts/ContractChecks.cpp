/*
 * Decides what is allowed for contract periods, dialog input and replacement dates, from plain
 * values and without touching the database. The refusing functions return the code of the first
 * rule broken, or nothing when the input is accepted, so the order of their tests decides which
 * message the user sees. plannedElsewhere() rests on periodsOverlap(), while familyOverlap()
 * splits the same question in two to tell a bad start from a bad end.
 */
#include "purchasing/contracts/ContractChecks.h"

namespace stock
{

bool periodsOverlap(const QDate& debut1, const QDate& fin1, const QDate& debut2, const QDate& fin2)
{
    // Both bounds count: 1–31 January and 31 January–28 February overlap, whereas a start on 1
    // February does not.
    return debut1 <= fin2 && debut2 <= fin1;
}

bool marcheEchu(const QDate& fin, const QDate& dateTravail)
{
    // The last day still belongs to the contract, and a missing date never makes it expired.
    return fin.isValid() && dateTravail.isValid() && dateTravail > fin;
}

std::optional<QString> familyOverlap(
    const std::vector<ContractPeriod>& family, qint64 selfId, const QDate& debut, const QDate& fin)
{
    // The whole family is tested for the start before any end is looked at, so MAR_008 wins when
    // both apply. Against a contract of 1–31 March, a start on 31 March gives MAR_008; a period
    // from 1 February to 1 March gives MAR_009.
    for (const ContractPeriod& p : family)
        if (p.id != selfId && p.debut <= debut && p.fin >= debut)
            return QStringLiteral("MAR_008");
    if (!fin.isValid())
        return std::nullopt;
    for (const ContractPeriod& p : family)
        if (p.id != selfId && p.debut > debut && p.debut <= fin)
            return QStringLiteral("MAR_009");
    return std::nullopt;
}

std::optional<QString> contractRefusal(const ContractInput& input)
{
    if (input.creation && input.code.trimmed().isEmpty())
        return QStringLiteral("MAR_022");
    if (input.libelle.trimmed().isEmpty())
        return QStringLiteral("MAR_023");
    if (input.typeIndex < 0)
        return QStringLiteral("MAR_024");
    // Both dates must be known to be present before the tests below dereference them.
    if (!input.debut || !input.fin)
        return QStringLiteral("MAR_025");
    // An end on the working date itself passes. Changing an existing contract skips this test, so
    // one that has already expired can still be edited.
    if ((input.creation || input.renewal) && input.dateTravail > *input.fin)
        return QStringLiteral("MAR_007");
    if (*input.fin <= *input.debut)
        return QStringLiteral("MAR_006");
    return std::nullopt;
}

QString typeMarche(int index)
{
    // Any index other than 1 gives "GC", including the -1 of an empty choice, which
    // contractRefusal() turns away beforehand.
    return index == 1 ? QStringLiteral("AM") : QStringLiteral("GC");
}

int indexTypeMarche(const QString& type)
{
    // Blanks around the stored type are ignored, and a type other than "AM" falls back to the
    // first item.
    return type.trimmed() == QLatin1String("AM") ? 1 : 0;
}

bool plannedElsewhere(
    const std::vector<ContractPeriod>& others, const QDate& debut, const QDate& fin)
{
    for (const ContractPeriod& p : others)
        if (periodsOverlap(p.debut, p.fin, debut, fin))
            return true;
    return false;
}

std::optional<QString> replacementDateRefusal(
    const std::optional<QDate>& date, const QDate& debut, const QDate& fin)
{
    if (!date)
        return QStringLiteral("MAR_026");
    // Both bounds are excluded: in a contract of 1–31 January, the 2nd to the 30th are accepted.
    if (*date <= debut)
        return QStringLiteral("MAR_019");
    if (*date >= fin)
        return QStringLiteral("MAR_020");
    return std::nullopt;
}

} // namespace stock
