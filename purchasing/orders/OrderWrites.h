#pragma once
// An order with its lines as the order dialog holds them, read and saved in one piece.
#include <QDate>
#include <QString>

#include <vector>

#include "platform/db/Value.h"

namespace db
{
class Database;
class Save;
class Transaction;
} // namespace db

namespace stock
{

struct OrderLine {
    qint64 artId = 0;
    QString artCode;
    QString artLibelle;
    QString uniLibelle;
    double quantite = 0; // LIG_QTECDE
    double prix = 0; // LIG_PU
    double livree = 0; // LIG_QTELIVREE
    QDate date; // LIG_DATE, the delivery date
    QDate date2; // LIG_DATE2, the next delivery date
    QString etat = QStringLiteral("A");
    QString observation;
    QString reffou;
};

struct Order {
    qint64 cdeId = 0; // 0: not saved yet
    qint64 fouId = 0;
    QString fouLibelle;
    QString etat = QStringLiteral("A");
    QDate date;
    db::Value compte1;
    db::Value compte2;
    std::vector<OrderLine> lines; // by delivery date, then article label
};

// The order `cdeId` with its lines (cdeId 0 when it is gone).
Order readOrder(db::Transaction& transaction, db::Database& stock, qint64 cdeId);

// Saves `edited` in the save of the user action: a new order (cdeId 0) draws its number from
// GEN_COMMANDE_ID; an existing one is written over what `read` held (a header changed, or the
// order validated, by another workstation meanwhile is a conflict) and its lines replaced by
// the edited ones. Returns the order number. A line repeating an article and a delivery date
// refuses the save with "LIGNE DE COMMANDE DEJA EXISTANTE POUR CET ARTICLE ET CETTE DATE DE
// LIVRAISON".
qint64 saveOrder(db::Save& save, db::Database& stock, const Order& read, const Order& edited);

// Deletes the pending order `cdeId` with its lines; an order no longer pending refuses the
// save with CDE_003.
void deleteOrder(db::Save& save, db::Database& stock, qint64 cdeId);

// The text of a repeated order line.
QString duplicateOrderLineText();

struct PrintedLine;
// Validates the lines printed and their orders (pending ones only: "A" becomes "V"), lines
// first, in the save of the user action. Lines and orders read after the print are left
// as they are.
void validatePrintedOrders(
    db::Save& save, db::Database& stock, const std::vector<PrintedLine>& lines);

} // namespace stock
