#pragma once
#include <QDate>
#include <QString>

#include <array>
#include <optional>

#include "platform/db/Error.h"
#include "platform/db/Value.h"
#include "purchasing/engine/Movement.h"
#include "purchasing/engine/MovementEngine.h"
#include "purchasing/engine/StockEffects.h"

// The rows an operation of the movement engine holds locked, as read and as they move, and
// the steps it runs over them.
namespace purchasing::detail
{

[[noreturn]] inline void changedElsewhere(qint64 id)
{
    db::fail(db::Error::ModifiedElsewhere,
        QStringLiteral("Le mouvement n° %1 a été modifié ou supprimé sur un autre poste.").arg(id));
}

// A running figure: kept as read (an empty column stays empty when untouched) until it moves.
struct Figure {
    db::Value read;
    double value = 0;
    bool changed = false;

    void load(const db::Value& v)
    {
        read = v;
        value = v.toDouble();
        changed = false;
    }
    void add(double d)
    {
        value += d;
        changed = true;
    }
    void set(double v)
    {
        value = v;
        changed = true;
    }
    db::Value out() const { return changed ? db::Value(value) : read; }
};

struct ArticleRow {
    Figure pmp, dp, stock, entered, takenOut, gc, am, other, milk;
    double startPmp = 0, startDp = 0;
    qint64 laiId = 0;
    double equivalence = 0;
    db::Value supplier, reference;
    // The last price is to come from the newest other entry: looked for when the figures
    // are written, and only when no later step of the operation set it.
    bool lastPriceFromEntries = false;
    bool changed = false;
};

struct EstablishmentRow {
    QString code;
    Figure stockPmp, stockDp, onSheet, notOnSheet;
    bool changed = false;
};

struct SupplierRow {
    Figure withoutTaxes, withTaxes;
    bool changed = false;
};

struct ContractRow {
    QString type;
    bool reprint = false; // MAR_ED := "N" (the row is then locked)
};

struct ContractLineRow {
    Figure quantity, value;
    bool changed = false;
};

struct MilkRow {
    double amount = 0;
    std::array<Figure, 9> counters;
    bool changed = false;
};

struct OrderLineRow {
    OrderLineKey key;
    double ordered = 0;
    Figure delivered;
    QString state;
    bool changed = false;
};

struct OrderRow {
    QString state;
    bool changed = false;
};

struct ActivityRow {
    Figure food, other;
    bool changed = false;
};

// One effect of the table applied to one row.
struct Step {
    Effect effect = Effect::EntryCreate;
    Movement row;
    Movement corrected; // correction steps: the corrected row
    Movement reversal; // removal of a correction: the reversal row
    Movement before; // a modification's new values: the row before it
    bool hasBefore = false;
    std::optional<OrderLineKey> orderLine;
    std::optional<QString> supplierReference;
    // Filled while the step runs.
    double stockBeforeEffect = 0;
    double pmpAfter = 0;
    std::optional<OrderLineKey> chosenLine;
    qint64 insertedId = 0;
    qint64 reversalId = 0;
};

inline Step step(Effect e, const Movement& row, const Movement& corrected = {})
{
    Step s;
    s.effect = e;
    s.row = row;
    s.corrected = corrected;
    return s;
}

struct ReplayStart {
    qint64 from = 0; // MVT_ID of the first row replayed
    bool fromPrevious = false;
    double stock = 0;
};

inline bool isEntryRow(const Movement& m)
{
    return m.type == QLatin1String("E");
}
inline bool isExitRow(const Movement& m)
{
    return m.type == QLatin1String("S");
}
inline bool isCorrectionRow(const Movement& m, const char* of)
{
    return m.type == QLatin1String("C") && m.correctionType == QLatin1String(of);
}

} // namespace purchasing::detail
