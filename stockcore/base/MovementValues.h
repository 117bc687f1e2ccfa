#pragma once
// The values printed for a stock movement, never stored: computed from its quantity, unit
// price, discount, early-payment discount, percent tax, amount tax and VAT, in two forms.
//
// - The entry form takes off the discount (RRR) before the taxes and the early-payment
//   discount (ESCOMPTE) after them, on the net amount only: entries lists, article card,
//   supplier sheet, the recapitulation since the last daily sheet, the daily sheet and the
//   milk-subsidy entry lists.
// - The exit form ignores both discounts: exits, adjustments and other-exit sheets, and the
//   day's consumption of the daily sheet.
//
// The same definitions serve twice: as select-list fragments that the database evaluates
// (each statement adds its own columns, FROM, WHERE and ORDER BY) and as plain functions over
// the figures of a movement already read. A rate or price that a movement leaves unset counts
// as 0, so that such a movement still has a value. Nothing is rounded here: the editions
// round where they add values up.
#include <QString>

namespace stock
{

// The select-list fragment of the entry form over the movement alias `alias`:
// "... as total, ... as totalht, ... as ttc, ... as puht" (no trailing comma).
//   total   = (N × (1 + TAXEP/100) + Q × TAXEM) × (1 + TVA/100) − N × ESCOMPTE/100
//   totalht = N × (1 − ESCOMPTE/100)
//   ttc     = Q × PUTTC
//   puht    = (PUTTC / (1 + TVA/100) − TAXEM) / (1 + TAXEP/100)
// with N = Q × PU × (1 − RRR/100).
QString entryValueColumns(const QString& alias = QStringLiteral("m"));

// The select-list fragment of the exit form: "... as total, ... as totalht".
//   total   = (Q × PU + Q × TAXEM + Q × PU × TAXEP/100) × (1 + TVA/100)
//   totalht = Q × PU
QString exitValueColumns(const QString& alias = QStringLiteral("m"));

// The figures of one movement (MVT_QUANTITE, MVT_PU, MVT_RRR, MVT_ESCOMPTE, MVT_TAXEP,
// MVT_TAXEM, MVT_TVA, MVT_PUTTC).
struct MovementFigures {
    double quantite = 0;
    double pu = 0;
    double rrr = 0;
    double escompte = 0;
    double taxep = 0;
    double taxem = 0;
    double tva = 0;
    double puttc = 0;
};

// The values of the entry form.
struct EntryValues {
    double total = 0;
    double totalht = 0;
    double ttc = 0;
    double puht = 0;
};
EntryValues entryValues(const MovementFigures& m);

// The values of the exit form.
struct ExitValues {
    double total = 0;
    double totalht = 0;
};
ExitValues exitValues(const MovementFigures& m);

} // namespace stock
