#pragma once
#include <QString>
#include <QStringList>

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
    ReplayBlock,
    ExerciseYear,
    StmtCount
};

QString statementText(Stmt s);

// The parameters of a statement that is a PSQL block, in the order of its header; empty for
// the others.
QStringList blockParams(Stmt s);

} // namespace purchasing::detail
