#pragma once
#include <QChar>
#include <QString>

#include <array>

// The statements of the movement engine, each prepared once per engine on first use.
namespace purchasing::detail
{

enum Stmt {
    LockEstablishment,
    UpdateEstablishment,
    LockMovement,
    LockReversal,
    AnyMovement,
    InsertMovement,
    UpdateMovement,
    DeleteMovement,
    LinkMovement,
    LockArticle,
    UpdateArticle,
    SetArticlePrice,
    LockSupplier,
    UpdateSupplier,
    ReadContract,
    LockContract,
    UpdateContract,
    LockContractLine,
    UpdateContractLine,
    LockMilk,
    UpdateMilk,
    OrderLines,
    LockOrderLine,
    UpdateOrderLine,
    LockOrder,
    UpdateOrder,
    OtherOpenLines,
    LockActivity,
    UpdateActivity,
    LockParameters,
    UpdateParameters,
    NewestEntryPrice,
    PreviousMovement,
    ReplaySelect,
    ReplayUpdate,
    ExerciseYear,
    StmtCount
};

QString statementText(Stmt s);

// The replay writes the stock before of up to ReplayBatch movements per execution of one
// prepared statement (ReplayUpdate): parameters S0.. hold the stocks, I0.. the keys.
constexpr int ReplayBatch = 16;
const std::array<QString, ReplayBatch>& replayParams(QChar prefix);

} // namespace purchasing::detail
