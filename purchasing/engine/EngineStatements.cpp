#include "purchasing/engine/EngineStatements.h"

#include "purchasing/engine/MovementRecord.h"
#include "purchasing/engine/StockEffects.h"

namespace purchasing::detail
{
namespace
{

// The nine counters of a milk-subsidy row: kind "T", "B", "R" of periods 1, 2, 3.
#define MILK_COLUMNS                                                                               \
    "LAI_QTETP1, LAI_QTEBP1, LAI_QTERP1, LAI_QTETP2, LAI_QTEBP2, LAI_QTERP2, LAI_QTETP3, "         \
    "LAI_QTEBP3, LAI_QTERP3"

// The fixed texts; nullptr for those statementText builds.
const char* const Sql[StmtCount] = {
    // LockEstablishment
    "SELECT ETA_CODE, ETA_STOCKPMP, ETA_STOCKDP, ETA_ENTREE_ED, ETA_ENTREE_NED FROM ETABLISSEMENT "
    "WITH LOCK",
    // UpdateEstablishment
    "UPDATE ETABLISSEMENT SET ETA_STOCKPMP = :PMP, ETA_STOCKDP = :DP, ETA_ENTREE_ED = :ED, "
    "ETA_ENTREE_NED = :NED "
    "WHERE ETA_CODE = :CODE",
    // LockMovement
    nullptr,
    // LockReversal
    nullptr,
    // AnyMovement
    "SELECT FIRST 1 MVT_ID FROM MOUVEMENT",
    // InsertMovement
    nullptr,
    // UpdateMovement
    nullptr,
    // DeleteMovement
    "DELETE FROM MOUVEMENT WHERE MVT_ID = :ID",
    // LinkMovement
    "UPDATE MOUVEMENT SET MVT_MVT_ID = :LINK WHERE MVT_ID = :ID",
    // LockArticle
    "SELECT ART_PMP, ART_DP, ART_STOCKQTE, ART_QTEENTREE, ART_QTESORTIE, ART_QTEGC, ART_QTEAM, "
    "ART_QTEAUTRE, "
    "ART_QTELAIT, LAI_ID, ART_EQM, FOU_ID, ART_REFFOU FROM ARTICLE WHERE ART_ID = :ID WITH LOCK",
    // UpdateArticle
    "UPDATE ARTICLE SET ART_PMP = :PMP, ART_DP = :DP, ART_STOCKQTE = :STOCK, ART_QTEENTREE = "
    ":ENTERED, "
    "ART_QTESORTIE = :TAKEN, ART_QTEGC = :GC, ART_QTEAM = :AM, ART_QTEAUTRE = :OTHER, ART_QTELAIT "
    "= :MILK, "
    "FOU_ID = :FOU, ART_REFFOU = :REF WHERE ART_ID = :ID",
    // SetArticlePrice
    "UPDATE ARTICLE SET ART_PMP = :PMP WHERE ART_ID = :ID",
    // LockSupplier
    "SELECT FOU_CAHT, FOU_CATTC FROM FOURNISSEUR WHERE FOU_ID = :ID WITH LOCK",
    // UpdateSupplier
    "UPDATE FOURNISSEUR SET FOU_CAHT = :CAHT, FOU_CATTC = :CATTC WHERE FOU_ID = :ID",
    // ReadContract
    "SELECT MAR_TYPE FROM MARCHE WHERE MAR_ID = :ID",
    // LockContract
    "SELECT MAR_TYPE FROM MARCHE WHERE MAR_ID = :ID WITH LOCK",
    // UpdateContract
    "UPDATE MARCHE SET MAR_ED = 'N' WHERE MAR_ID = :ID",
    // LockContractLine
    "SELECT PAA_CUMULQTE, PAA_CUMULVAL FROM PAA WHERE MAR_ID = :MAR AND ART_ID = :ART WITH LOCK",
    // UpdateContractLine
    "UPDATE PAA SET PAA_CUMULQTE = :QTE, PAA_CUMULVAL = :VAL WHERE MAR_ID = :MAR AND ART_ID = :ART",
    // LockMilk
    "SELECT LAI_MONTANT, " MILK_COLUMNS " FROM ONILAIT WHERE LAI_ID = :ID WITH LOCK",
    // UpdateMilk
    "UPDATE ONILAIT SET LAI_QTETP1 = :C0, LAI_QTEBP1 = :C1, LAI_QTERP1 = :C2, LAI_QTETP2 = :C3, "
    "LAI_QTEBP2 = :C4, "
    "LAI_QTERP2 = :C5, LAI_QTETP3 = :C6, LAI_QTEBP3 = :C7, LAI_QTERP3 = :C8 WHERE LAI_ID = :ID",
    // OrderLines
    "SELECT LIG_DATE FROM LIGNECDE WHERE CDE_ID = :CDE AND ART_ID = :ART AND LIG_QTELIVREE >= "
    ":DELIVERED "
    "AND LIG_QTELIVREE + :CHANGE >= 0 ORDER BY LIG_DATE",
    // LockOrderLine
    "SELECT LIG_QTECDE, LIG_QTELIVREE, LIG_ETAT FROM LIGNECDE "
    "WHERE CDE_ID = :CDE AND ART_ID = :ART AND LIG_DATE = :LIGDATE WITH LOCK",
    // UpdateOrderLine
    "UPDATE LIGNECDE SET LIG_QTELIVREE = :DELIVERED, LIG_ETAT = :STATE "
    "WHERE CDE_ID = :CDE AND ART_ID = :ART AND LIG_DATE = :LIGDATE",
    // LockOrder
    "SELECT CDE_ETAT FROM COMMANDE WHERE CDE_ID = :ID WITH LOCK",
    // UpdateOrder
    "UPDATE COMMANDE SET CDE_ETAT = :STATE WHERE CDE_ID = :ID",
    // OtherOpenLines
    "SELECT COUNT(*) FROM LIGNECDE WHERE CDE_ID = :CDE AND LIG_ETAT = 'V' "
    "AND NOT (ART_ID = :ART AND LIG_DATE = :LIGDATE)",
    // LockActivity
    "SELECT ACT_SORTIEALIM, ACT_SORTIEAUTRE FROM ACTIVITE WHERE ACT_ID = :ID WITH LOCK",
    // UpdateActivity
    "UPDATE ACTIVITE SET ACT_SORTIEALIM = :FOOD, ACT_SORTIEAUTRE = :OTHER WHERE ACT_ID = :ID",
    // LockParameters
    "SELECT PAR_DEBUTANNEE FROM PARAMETRE WITH LOCK",
    // UpdateParameters
    "UPDATE PARAMETRE SET PAR_DEBUTANNEE = 'N'",
    // NewestEntryPrice: the newest entry proper or correction of an entry with a price, but
    // the rows the operation takes back or inserts.
    "SELECT MVT_PU FROM MOUVEMENT WHERE MVT_ID = (SELECT MAX(MVT_ID) FROM MOUVEMENT WHERE ART_ID = "
    ":ART "
    "AND MVT_PU <> 0 AND ((MVT_TYPE = 'E' AND MVT_MVT_ID IS NULL) OR (MVT_TYPE = 'C' AND "
    "MVT_TYPECORR = 'E')) "
    "AND MVT_ID <> :X1 AND MVT_ID <> :X2 AND MVT_ID <> :X3)",
    // PreviousMovement
    "SELECT FIRST 1 MVT_TYPE, MVT_TYPECORR, MVT_QUANTITE, MVT_STOCKINI FROM MOUVEMENT "
    "WHERE ART_ID = :ART AND MVT_ID < :ID ORDER BY MVT_ID DESC",
    // ReplayBlock
    nullptr,
    // ExerciseYear: read once the establishment is held, so after any year-end closing that
    // held it has committed.
    "SELECT PAR_ANNEE FROM PARAMETRE",
};

// The replay in one round trip: the block walks the article's movements from P_FIRST on, in
// movement order, carrying the running stock from P_STOCK by each row's signed quantity
// (worked out by the cursor's statement, which reads the row anyway). It passes over the rows
// whose stock before holds already; from the first that does not, every later stock follows
// from it, and a second cursor writes each row's stock before without comparing (the rows
// written are behind the cursor, and their pages still in the cache).
QString replayBlockSql()
{
    return QStringLiteral(
        "EXECUTE BLOCK (P_ART INTEGER = ?, P_FIRST INTEGER = ?, P_STOCK DOUBLE PRECISION = ?) AS "
        "DECLARE RUNNING DOUBLE PRECISION; DECLARE M_CHANGE DOUBLE PRECISION; "
        "DECLARE M_BEFORE TYPE OF COLUMN MOUVEMENT.MVT_STOCKINI; "
        "DECLARE M_ID TYPE OF COLUMN MOUVEMENT.MVT_ID; "
        "DECLARE WRITE_FROM TYPE OF COLUMN MOUVEMENT.MVT_ID; "
        "BEGIN RUNNING = P_STOCK; "
        "FOR SELECT MVT_ID, MVT_STOCKINI, (%1) * MVT_QUANTITE AS M_CHANGE FROM MOUVEMENT "
        "WHERE ART_ID = :P_ART AND MVT_ID >= :P_FIRST ORDER BY MVT_ID "
        "INTO :M_ID, :M_BEFORE, :M_CHANGE DO BEGIN "
        "IF (M_BEFORE IS DISTINCT FROM RUNNING) THEN BEGIN WRITE_FROM = M_ID; LEAVE; END "
        "RUNNING = RUNNING + M_CHANGE; END "
        "IF (WRITE_FROM IS NOT NULL) THEN "
        "FOR SELECT (%1) * MVT_QUANTITE AS M_CHANGE FROM MOUVEMENT "
        "WHERE ART_ID = :P_ART AND MVT_ID >= :WRITE_FROM ORDER BY MVT_ID "
        "INTO :M_CHANGE AS CURSOR LATER DO BEGIN "
        "UPDATE MOUVEMENT SET MVT_STOCKINI = :RUNNING WHERE CURRENT OF LATER; "
        "RUNNING = RUNNING + M_CHANGE; END END")
        .arg(runningStockSignSql(QStringLiteral("MVT_TYPE"), QStringLiteral("MVT_TYPECORR")));
}

} // namespace

QString statementText(Stmt s)
{
    switch (s) {
    case LockMovement:
        return QStringLiteral("SELECT %1 FROM MOUVEMENT WHERE MVT_ID = :ID WITH LOCK")
            .arg(MovementRecord::columns());
    case LockReversal:
        return QStringLiteral(
            "SELECT %1 FROM MOUVEMENT WHERE MVT_MVT_ID = :ID AND MVT_TYPE = :TYPE WITH LOCK")
            .arg(MovementRecord::columns());
    case InsertMovement:
        return MovementRecord::insertSql();
    case UpdateMovement:
        return MovementRecord::updateSql();
    case ReplayBlock:
        return replayBlockSql();
    default:
        return QString::fromUtf8(Sql[s]);
    }
}

QStringList blockParams(Stmt s)
{
    if (s == ReplayBlock)
        return { QStringLiteral("ART"), QStringLiteral("FIRST"), QStringLiteral("STOCK") };
    return {};
}

} // namespace purchasing::detail
