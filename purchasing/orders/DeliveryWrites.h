#pragma once
// What the deliveries window writes on an order line and its order: a delivery recorded, the
// next delivery date of a delivery given up, a line or an order settled by hand, a next
// delivery date for the open lines of an order. Each
// runs in the save of its user action (a delivery's in the save of its entry, after the
// movement engine), locks the line, then the order, in the save's one lock order, and refuses
// the save when another workstation settled them meanwhile. Nothing here commits.
#include <QDate>
#include <QString>

#include <optional>

#include "purchasing/engine/MovementEngine.h"

namespace db
{
class Save;
} // namespace db

namespace stock
{

// What a write did to the line and its order.
struct DeliveryEffect {
    bool lineSettled = false; // LIG_ETAT "S"
    bool orderSettled = false; // CDE_ETAT "S": the line was the order's last open one
};

// Adds `quantity` to the line's delivered quantity and writes `nextDelivery` as its next
// delivery date (LIG_DATE2; cleared when empty). A line whose ordered quantity is not above
// its delivered quantity is settled, and with it the order when no other line of it is open.
DeliveryEffect recordDelivery(db::Save& save, const purchasing::OrderLineKey& line, double quantity,
    const std::optional<QDate>& nextDelivery);

// Writes `day` as the next delivery date of the open line: the date typed in the entry of a
// delivery that the user gave up, which the line keeps.
void writeNextDelivery(db::Save& save, const purchasing::OrderLineKey& line, const QDate& day);

// Settles the line whatever was delivered, and the order when no other line of it is open.
DeliveryEffect settleOrderLine(db::Save& save, const purchasing::OrderLineKey& line);

// Settles every line of the order, delivered or not, then the order.
void settleOrder(db::Save& save, qint64 cdeId);

// Writes `day` as the next delivery date of every open line of the order.
void deferDelivery(db::Save& save, qint64 cdeId, const QDate& day);

// The refusal of a write on an order or a line that is no longer open.
QString orderNoLongerOpenText();

} // namespace stock
