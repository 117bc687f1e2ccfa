#pragma once
// What the editions print of a movement row of their dataset, the same in every list and
// sheet: its amount with taxes, the mark and explanation of a correction, its rates, the
// place of its contract's code and its side (entries or exits).
#include <QString>

#include <utility>

namespace db
{
class DataSet;
}

namespace stock::movementline
{

// The amount with taxes printed for the row: its TTC (quantity × price with taxes) when the
// price was keyed with taxes (MVT_SANSTAXE "O"), else its TOTAL.
double printedAmount(const db::DataSet& ds);
// The row is a correction or an adjustment (MVT_TYPE "C").
bool isCorrection(const db::DataSet& ds);
// "*" before a correction, a blank otherwise.
QString correctionMark(const db::DataSet& ds);
// The observation, or "MAJ après édition" for a correction recorded without one.
QString observation(const db::DataSet& ds);
// A rate (MVT_RRR, MVT_ESCOMPTE) as "#,0.00", or nothing when it is 0.
QString rate(const db::DataSet& ds, const QString& field);
// The contract's code in its place: first under (GC) for a grouped purchase, second under
// (AM) for any other contract.
std::pair<QString, QString> contractPlaces(const db::DataSet& ds);
// An entry-side row: an entry, an entry correction or an upward adjustment; the others are
// exit-side rows.
bool entrySide(const db::DataSet& ds);

} // namespace stock::movementline
