#pragma once
// The rules of the contracts and their planned purchases over plain values: the periods of a
// contract family never overlap, and an article is planned in one contract at most on any day.
#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace stock
{

// The period of one contract.
struct ContractPeriod {
    qint64 id = 0;
    QDate debut;
    QDate fin;
};

// Whether two periods share a day (bounds included).
bool periodsOverlap(const QDate& debut1, const QDate& fin1, const QDate& debut2, const QDate& fin2);

// A contract is expired ("échu") once the working date is after its end.
bool marcheEchu(const QDate& fin, const QDate& dateTravail);

// The overlap of the period [debut, fin] with the other contracts of its family (`selfId`
// left out; 0 for a new contract): "MAR_008" (start too early) when a contract that starts
// on or before `debut` ends on or after it, else "MAR_009" (end too late) when a contract
// that starts after `debut` starts on or before `fin`; nothing when the period is free.
// An invalid `fin` tests the start only.
std::optional<QString> familyOverlap(
    const std::vector<ContractPeriod>& family, qint64 selfId, const QDate& debut, const QDate& fin);

// What the contract dialog's OK refuses before it reads anything, in the order the user is
// told: a code for a new contract (MAR_022), a label (MAR_023), a type (MAR_024), both dates
// (MAR_025), an end not before the working date for a new or renewed contract (MAR_007), an
// end after the start (MAR_006).
struct ContractInput {
    bool creation = false; // a new contract, its code typed
    bool renewal = false;
    QString code;
    QString libelle;
    int typeIndex = -1; // 0 "GC", 1 "AM"
    std::optional<QDate> debut;
    std::optional<QDate> fin;
    QDate dateTravail;
};
std::optional<QString> contractRefusal(const ContractInput& input);

// "GC" for the first item of the type list, "AM" for the second; the index of a stored type.
QString typeMarche(int index);
int indexTypeMarche(const QString& type);

// Whether an article planned in the contracts `others` (their periods) may be planned in a
// contract of period [debut, fin]: none of them may share a day with it.
bool plannedElsewhere(
    const std::vector<ContractPeriod>& others, const QDate& debut, const QDate& fin);

// The checks of a replacement supplier's date in a contract of period [debut, fin]: required
// (MAR_026), strictly after the start (MAR_019), strictly before the end (MAR_020).
std::optional<QString> replacementDateRefusal(
    const std::optional<QDate>& date, const QDate& debut, const QDate& fin);

} // namespace stock
