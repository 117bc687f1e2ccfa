#include "purchasing/engine/MovementEngine.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <stdexcept>

#include "platform/core/Rounding.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "purchasing/engine/EntryAmounts.h"
#include "purchasing/engine/StockEffects.h"
#include "stockcore/base/PeriodRules.h"
#include "stockcore/base/StockValue.h"

namespace purchasing
{
namespace
{

// ---------------------------------------------------------------------------------------
// Statements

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
    StmtCount
};

#define MOVEMENT_COLUMNS                                                                           \
    "MVT_ID, MVT_DATE, ART_ID, ACT_ID, FOU_ID, MAR_ID, CDE_ID, MVT_TYPE, MVT_TYPECORR, "           \
    "MVT_MVT_ID, "                                                                                 \
    "MVT_TYPESORTIE, MVT_NATURESORTIE, MVT_QUANTITE, MVT_PU, MVT_PUTTC, MVT_TVA, MVT_TAXEP, "      \
    "MVT_TAXEM, "                                                                                  \
    "MVT_RRR, MVT_ESCOMPTE, MVT_GRATUIT, MVT_SANSTAXE, MVT_STOCKINI, MVT_COMM, MVT_OBSERVATION, "  \
    "MVT_ONILAIT, "                                                                                \
    "MVT_EDFART, MVT_EDFFOU, MVT_EDFCJ, MVT_EDFCA, MVT_DATEFCJ"

// The nine counters of a milk-subsidy row: kind "T", "B", "R" of periods 1, 2, 3.
#define MILK_COLUMNS                                                                               \
    "LAI_QTETP1, LAI_QTEBP1, LAI_QTERP1, LAI_QTETP2, LAI_QTEBP2, LAI_QTERP2, LAI_QTETP3, "         \
    "LAI_QTEBP3, LAI_QTERP3"

const char* const Sql[StmtCount] = {
    // LockEstablishment
    "SELECT ETA_CODE, ETA_STOCKPMP, ETA_STOCKDP, ETA_ENTREE_ED, ETA_ENTREE_NED FROM ETABLISSEMENT "
    "WITH LOCK",
    // UpdateEstablishment
    "UPDATE ETABLISSEMENT SET ETA_STOCKPMP = :PMP, ETA_STOCKDP = :DP, ETA_ENTREE_ED = :ED, "
    "ETA_ENTREE_NED = :NED "
    "WHERE ETA_CODE = :CODE",
    // LockMovement
    "SELECT " MOVEMENT_COLUMNS " FROM MOUVEMENT WHERE MVT_ID = :ID WITH LOCK",
    // LockReversal
    "SELECT " MOVEMENT_COLUMNS
    " FROM MOUVEMENT WHERE MVT_MVT_ID = :ID AND MVT_TYPE = :TYPE WITH LOCK",
    // AnyMovement
    "SELECT FIRST 1 MVT_ID FROM MOUVEMENT",
    // InsertMovement
    "INSERT INTO MOUVEMENT (MVT_DATE, ART_ID, ACT_ID, FOU_ID, MAR_ID, CDE_ID, MVT_TYPE, "
    "MVT_TYPECORR, MVT_MVT_ID, "
    "MVT_TYPESORTIE, MVT_NATURESORTIE, MVT_QUANTITE, MVT_PU, MVT_PUTTC, MVT_TVA, MVT_TAXEP, "
    "MVT_TAXEM, MVT_RRR, "
    "MVT_ESCOMPTE, MVT_GRATUIT, MVT_SANSTAXE, MVT_STOCKINI, MVT_COMM, MVT_OBSERVATION, "
    "MVT_ONILAIT, MVT_EDFART, "
    "MVT_EDFFOU, MVT_EDFCJ, MVT_EDFCA) VALUES (:MVT_DATE, :ART_ID, :ACT_ID, :FOU_ID, :MAR_ID, "
    ":CDE_ID, :MVT_TYPE, "
    ":MVT_TYPECORR, :MVT_MVT_ID, :MVT_TYPESORTIE, :MVT_NATURESORTIE, :MVT_QUANTITE, :MVT_PU, "
    ":MVT_PUTTC, :MVT_TVA, "
    ":MVT_TAXEP, :MVT_TAXEM, :MVT_RRR, :MVT_ESCOMPTE, :MVT_GRATUIT, :MVT_SANSTAXE, :MVT_STOCKINI, "
    ":MVT_COMM, "
    ":MVT_OBSERVATION, :MVT_ONILAIT, :MVT_EDFART, :MVT_EDFFOU, :MVT_EDFCJ, :MVT_EDFCA) RETURNING "
    "MVT_ID",
    // UpdateMovement
    "UPDATE MOUVEMENT SET MVT_DATE = :MVT_DATE, ART_ID = :ART_ID, ACT_ID = :ACT_ID, FOU_ID = "
    ":FOU_ID, "
    "MAR_ID = :MAR_ID, CDE_ID = :CDE_ID, MVT_TYPE = :MVT_TYPE, MVT_TYPECORR = :MVT_TYPECORR, "
    "MVT_MVT_ID = :MVT_MVT_ID, MVT_TYPESORTIE = :MVT_TYPESORTIE, MVT_NATURESORTIE = "
    ":MVT_NATURESORTIE, "
    "MVT_QUANTITE = :MVT_QUANTITE, MVT_PU = :MVT_PU, MVT_PUTTC = :MVT_PUTTC, MVT_TVA = :MVT_TVA, "
    "MVT_TAXEP = :MVT_TAXEP, MVT_TAXEM = :MVT_TAXEM, MVT_RRR = :MVT_RRR, MVT_ESCOMPTE = "
    ":MVT_ESCOMPTE, "
    "MVT_GRATUIT = :MVT_GRATUIT, MVT_SANSTAXE = :MVT_SANSTAXE, MVT_STOCKINI = :MVT_STOCKINI, "
    "MVT_COMM = :MVT_COMM, "
    "MVT_OBSERVATION = :MVT_OBSERVATION, MVT_ONILAIT = :MVT_ONILAIT, MVT_EDFART = :MVT_EDFART, "
    "MVT_EDFFOU = :MVT_EDFFOU, MVT_EDFCJ = :MVT_EDFCJ, MVT_EDFCA = :MVT_EDFCA WHERE MVT_ID = "
    ":MVT_ID",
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
    // ReplaySelect
    "SELECT MVT_ID, MVT_TYPE, MVT_TYPECORR, MVT_QUANTITE, MVT_STOCKINI FROM MOUVEMENT "
    "WHERE ART_ID = :ART AND MVT_ID >= :FROM ORDER BY MVT_ID",
    // ReplayUpdate: built by replayUpdateSql()
    nullptr,
};

// The replay writes the stock before of up to ReplayBatch movements per execution of one
// prepared statement (each row finds its value by its key in the CASE); the unused places of
// the last execution hold no movement number and match no row.
constexpr int ReplayBatch = 16;

QString replayUpdateSql()
{
    QString cases, ids;
    for (int i = 0; i < ReplayBatch; ++i) {
        cases += QStringLiteral("WHEN :I%1 THEN CAST(:S%1 AS DOUBLE PRECISION) ").arg(i);
        ids += QStringLiteral("%1:I%2").arg(i ? QStringLiteral(", ") : QString()).arg(i);
    }
    return QStringLiteral(
        "UPDATE MOUVEMENT SET MVT_STOCKINI = CASE MVT_ID %1END WHERE MVT_ID IN (%2)")
        .arg(cases, ids);
}

const std::array<QString, ReplayBatch>& replayParams(QChar prefix)
{
    static const auto make = [](QChar p) {
        std::array<QString, ReplayBatch> names;
        for (int i = 0; i < ReplayBatch; ++i)
            names[size_t(i)] = p + QString::number(i);
        return names;
    };
    static const std::array<QString, ReplayBatch> stocks = make(QLatin1Char('S'));
    static const std::array<QString, ReplayBatch> ids = make(QLatin1Char('I'));
    return prefix == QLatin1Char('S') ? stocks : ids;
}

// ---------------------------------------------------------------------------------------
// Values

db::Value key(qint64 id)
{
    return id > 0 ? db::Value(id) : db::Value();
}
db::Value text(const QString& s)
{
    return s.isEmpty() ? db::Value() : db::Value(s);
}

[[noreturn]] void changedElsewhere(qint64 id)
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

Step step(Effect e, const Movement& row, const Movement& corrected = {})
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

bool isEntryRow(const Movement& m)
{
    return m.type == QLatin1String("E");
}
bool isExitRow(const Movement& m)
{
    return m.type == QLatin1String("S");
}
bool isCorrectionRow(const Movement& m, const char* of)
{
    return m.type == QLatin1String("C") && m.correctionType == QLatin1String(of);
}

} // namespace

// ---------------------------------------------------------------------------------------

struct MovementEngine::Impl {
    db::Save& save;
    db::Database& stock;
    WorkingState state;
    std::array<std::unique_ptr<db::Query>, StmtCount> queries;

    // The rows the current operation holds.
    EstablishmentRow establishment;
    std::map<qint64, ArticleRow> articles;
    std::map<qint64, SupplierRow> suppliers;
    std::map<qint64, ContractRow> contracts;
    std::map<std::pair<qint64, qint64>, ContractLineRow> contractLines;
    std::map<qint64, MilkRow> milkRows;
    std::vector<OrderLineRow> orderLines;
    std::map<qint64, OrderRow> orders;
    std::map<int, ActivityRow> activities;
    bool firstMovement = false;
    // Rows whose effects the operation takes back, and rows it inserts: never the newest entry.
    std::vector<qint64> ownRows;

    Impl(db::Save& s, db::Database& d, const WorkingState& w)
        : save(s)
        , stock(d)
        , state(w)
    {
    }

    db::Query& query(Stmt s)
    {
        auto& q = queries[size_t(s)];
        if (!q)
            q = std::make_unique<db::Query>(save.transaction(), stock,
                s == ReplayUpdate ? replayUpdateSql() : QString::fromUtf8(Sql[s]));
        return *q;
    }

    double Rv(double v) const { return core::roundToValuePrecision(v, state.nbDecimales); }

    // ---- reading -----------------------------------------------------------------------

    static Movement movementOf(const db::Query& q)
    {
        Movement m;
        int i = 0;
        m.id = q.field(i++).toInt64();
        m.date = q.field(i++).toDate();
        m.articleId = q.field(i++).toInt64();
        m.activityId = q.field(i++).toInt();
        m.supplierId = q.field(i++).toInt64();
        m.contractId = q.field(i++).toInt64();
        m.orderId = q.field(i++).toInt64();
        m.type = q.field(i++).toString();
        m.correctionType = q.field(i++).toString();
        m.linkedId = q.field(i++).toInt64();
        m.exitType = q.field(i++).toString();
        m.exitNature = q.field(i++).toString();
        m.quantity = q.field(i++).toDouble();
        m.unitPrice = q.field(i++).toDouble();
        m.unitPriceWithTaxes = q.field(i++).toDouble();
        m.vatRate = q.field(i++).toDouble();
        m.taxRate = q.field(i++).toDouble();
        m.taxAmount = q.field(i++).toDouble();
        m.discountRate = q.field(i++).toDouble();
        m.earlyPaymentRate = q.field(i++).toDouble();
        m.free = q.field(i++).toString();
        m.withTaxes = q.field(i++).toString();
        m.stockBefore = q.field(i++).toDouble();
        m.comment = q.field(i++).toString();
        m.observation = q.field(i++).toString();
        m.milkKind = q.field(i++).toString();
        m.onArticleSheet = q.field(i++).toString();
        m.onSupplierSheet = q.field(i++).toString();
        m.onDailySheet = q.field(i++).toString();
        m.onOtherExitsSheet = q.field(i++).toString();
        m.dailySheetDate = q.field(i++).toDate();
        return m;
    }

    Movement lockMovement(qint64 id)
    {
        db::Query& q = query(LockMovement);
        q.setParam(QStringLiteral("ID"), id);
        q.open();
        if (q.eof())
            changedElsewhere(id);
        Movement m = movementOf(q);
        q.close();
        return m;
    }

    Movement lockReversal(const Movement& corrected)
    {
        db::Query& q = query(LockReversal);
        q.setParam(QStringLiteral("ID"), corrected.id);
        q.setParam(QStringLiteral("TYPE"), corrected.type);
        q.open();
        if (q.eof())
            changedElsewhere(corrected.id);
        Movement m = movementOf(q);
        q.close();
        return m;
    }

    void bindMovement(db::Query& q, const Movement& m)
    {
        q.setParam(QStringLiteral("MVT_DATE"), m.date);
        q.setParam(QStringLiteral("ART_ID"), m.articleId);
        q.setParam(QStringLiteral("ACT_ID"), m.activityId);
        q.setParam(QStringLiteral("FOU_ID"), key(m.supplierId));
        q.setParam(QStringLiteral("MAR_ID"), key(m.contractId));
        q.setParam(QStringLiteral("CDE_ID"), key(m.orderId));
        q.setParam(QStringLiteral("MVT_TYPE"), m.type);
        q.setParam(QStringLiteral("MVT_TYPECORR"), text(m.correctionType));
        q.setParam(QStringLiteral("MVT_MVT_ID"), key(m.linkedId));
        q.setParam(QStringLiteral("MVT_TYPESORTIE"), text(m.exitType));
        q.setParam(QStringLiteral("MVT_NATURESORTIE"), text(m.exitNature));
        q.setParam(QStringLiteral("MVT_QUANTITE"), m.quantity);
        q.setParam(QStringLiteral("MVT_PU"), m.unitPrice);
        q.setParam(QStringLiteral("MVT_PUTTC"), m.unitPriceWithTaxes);
        q.setParam(QStringLiteral("MVT_TVA"), m.vatRate);
        q.setParam(QStringLiteral("MVT_TAXEP"), m.taxRate);
        q.setParam(QStringLiteral("MVT_TAXEM"), m.taxAmount);
        q.setParam(QStringLiteral("MVT_RRR"), m.discountRate);
        q.setParam(QStringLiteral("MVT_ESCOMPTE"), m.earlyPaymentRate);
        q.setParam(QStringLiteral("MVT_GRATUIT"), text(m.free));
        q.setParam(QStringLiteral("MVT_SANSTAXE"), text(m.withTaxes));
        q.setParam(QStringLiteral("MVT_STOCKINI"), m.stockBefore);
        q.setParam(QStringLiteral("MVT_COMM"), text(m.comment));
        q.setParam(QStringLiteral("MVT_OBSERVATION"), text(m.observation));
        q.setParam(QStringLiteral("MVT_ONILAIT"), text(m.milkKind));
        q.setParam(QStringLiteral("MVT_EDFART"), text(m.onArticleSheet));
        q.setParam(QStringLiteral("MVT_EDFFOU"), text(m.onSupplierSheet));
        q.setParam(QStringLiteral("MVT_EDFCJ"), text(m.onDailySheet));
        q.setParam(QStringLiteral("MVT_EDFCA"), text(m.onOtherExitsSheet));
    }

    qint64 insertMovement(const Movement& m)
    {
        db::Query& q = query(InsertMovement);
        bindMovement(q, m);
        q.execute();
        const qint64 id = q.field(0).toInt64();
        q.close();
        return id;
    }

    void updateMovement(const Movement& m)
    {
        db::Query& q = query(UpdateMovement);
        bindMovement(q, m);
        q.setParam(QStringLiteral("MVT_ID"), m.id);
        q.execute();
        if (q.rowsAffected() != 1)
            changedElsewhere(m.id);
    }

    void deleteMovement(qint64 id)
    {
        db::Query& q = query(DeleteMovement);
        q.setParam(QStringLiteral("ID"), id);
        q.execute();
        if (q.rowsAffected() != 1)
            changedElsewhere(id);
    }

    void linkMovement(qint64 id, qint64 link)
    {
        db::Query& q = query(LinkMovement);
        q.setParam(QStringLiteral("ID"), id);
        q.setParam(QStringLiteral("LINK"), key(link));
        q.execute();
        if (q.rowsAffected() != 1)
            changedElsewhere(id);
    }

    // ---- locking -----------------------------------------------------------------------

    void begin()
    {
        establishment = {};
        articles.clear();
        suppliers.clear();
        contracts.clear();
        contractLines.clear();
        milkRows.clear();
        orderLines.clear();
        orders.clear();
        activities.clear();
        firstMovement = false;
        ownRows.clear();
        db::Query& q = query(LockEstablishment);
        q.open();
        if (q.eof())
            db::fail(db::Error::NoCurrentRow,
                QStringLiteral("La table ETABLISSEMENT n'a pas de ligne."));
        establishment.code = q.field(0).toString();
        establishment.stockPmp.load(q.field(1));
        establishment.stockDp.load(q.field(2));
        establishment.onSheet.load(q.field(3));
        establishment.notOnSheet.load(q.field(4));
        q.close();
    }

    ArticleRow& article(qint64 id)
    {
        const auto it = articles.find(id);
        if (it == articles.end())
            throw std::logic_error("article not locked");
        return it->second;
    }

    void lockArticle(qint64 id)
    {
        db::Query& q = query(LockArticle);
        q.setParam(QStringLiteral("ID"), id);
        q.open();
        if (q.eof())
            db::fail(db::Error::ModifiedElsewhere,
                QStringLiteral("L'article n° %1 a été supprimé sur un autre poste.").arg(id));
        ArticleRow a;
        a.pmp.load(q.field(0));
        a.dp.load(q.field(1));
        a.stock.load(q.field(2));
        a.entered.load(q.field(3));
        a.takenOut.load(q.field(4));
        a.gc.load(q.field(5));
        a.am.load(q.field(6));
        a.other.load(q.field(7));
        a.milk.load(q.field(8));
        a.laiId = q.field(9).toInt64();
        a.equivalence = q.field(10).toDouble();
        a.supplier = q.field(11);
        a.reference = q.field(12);
        a.startPmp = a.pmp.value;
        a.startDp = a.dp.value;
        q.close();
        articles.emplace(id, std::move(a));
    }

    const ContractRow* contract(qint64 id) const
    {
        const auto it = contracts.find(id);
        return it == contracts.end() ? nullptr : &it->second;
    }

    // Every row the steps change, in the fixed order: the activities, the articles, the
    // suppliers, the contracts and their lines, the milk-subsidy rows, the order line and its
    // order, the parameters (the establishment and the movement rows are already held).
    void lockRows(std::vector<Step>& steps)
    {
        std::set<int> activityIds;
        std::set<qint64> articleIds;
        for (const Step& s : steps) {
            if (effectRule(s.effect).activity != ActivityTotal::None)
                activityIds.insert(s.row.activityId);
            articleIds.insert(s.row.articleId);
        }
        for (int id : activityIds) {
            db::Query& q = query(LockActivity);
            q.setParam(QStringLiteral("ID"), id);
            q.open();
            if (!q.eof()) {
                ActivityRow& a = activities[id];
                a.food.load(q.field(0));
                a.other.load(q.field(1));
            }
            q.close();
        }
        for (qint64 id : articleIds)
            lockArticle(id);

        std::set<qint64> supplierIds;
        std::map<qint64, bool> contractIds; // id → to lock (its print flag is written)
        std::set<std::pair<qint64, qint64>> lineKeys;
        std::set<qint64> milkIds;
        bool firstOfYear = false;
        for (const Step& s : steps) {
            const EffectRule& r = effectRule(s.effect);
            const Movement& m = s.row;
            if (r.supplier != 0 && m.supplierId > 0)
                supplierIds.insert(m.supplierId);
            if (m.contractId > 0
                && (r.boughtByKind != 0 || r.contractLine != 0 || r.contractToReprint))
                contractIds[m.contractId] = contractIds[m.contractId] || r.contractToReprint;
            if (r.contractLine != 0 && m.contractId > 0)
                lineKeys.insert({ m.contractId, m.articleId });
            if (r.milkClaim != 0 && m.isMilkKind() && article(m.articleId).laiId > 0)
                milkIds.insert(article(m.articleId).laiId);
            firstOfYear = firstOfYear || r.firstMovementOfYear;
        }
        for (qint64 id : supplierIds) {
            db::Query& q = query(LockSupplier);
            q.setParam(QStringLiteral("ID"), id);
            q.open();
            if (!q.eof()) {
                SupplierRow& f = suppliers[id];
                f.withoutTaxes.load(q.field(0));
                f.withTaxes.load(q.field(1));
            }
            q.close();
        }
        for (const auto& [id, lock] : contractIds) {
            db::Query& q = query(lock ? LockContract : ReadContract);
            q.setParam(QStringLiteral("ID"), id);
            q.open();
            if (!q.eof())
                contracts[id] = ContractRow { q.field(0).toString(), false };
            q.close();
        }
        for (const auto& k : lineKeys) {
            db::Query& q = query(LockContractLine);
            q.setParam(QStringLiteral("MAR"), k.first);
            q.setParam(QStringLiteral("ART"), k.second);
            q.open();
            if (!q.eof()) {
                ContractLineRow& l = contractLines[k];
                l.quantity.load(q.field(0));
                l.value.load(q.field(1));
            }
            q.close();
        }
        for (qint64 id : milkIds) {
            db::Query& q = query(LockMilk);
            q.setParam(QStringLiteral("ID"), id);
            q.open();
            if (!q.eof()) {
                MilkRow& m = milkRows[id];
                m.amount = q.field(0).toDouble();
                for (int i = 0; i < 9; ++i)
                    m.counters[size_t(i)].load(q.field(1 + i));
            }
            q.close();
        }
        for (Step& s : steps)
            lockOrderLine(s);
        if (firstOfYear && !state.foodDomain()) {
            db::Query& any = query(AnyMovement);
            any.open();
            const bool empty = any.eof();
            any.close();
            if (empty) {
                db::Query& q = query(LockParameters);
                q.open();
                q.close();
                firstMovement = true;
            }
        }
    }

    // The order line a step moves, chosen among those that qualify, then locked with its order.
    void lockOrderLine(Step& s)
    {
        const EffectRule& r = effectRule(s.effect);
        if (r.orderLine == OrderLine::None || s.row.orderId <= 0)
            return;
        double delivered = s.row.quantity;
        double change = -s.row.quantity;
        if (r.orderLine == OrderLine::Redelivered) {
            delivered = s.before.quantity;
            change = s.row.quantity - s.before.quantity;
        }
        const std::vector<OrderLineKey> candidates
            = qualifying(s.row.orderId, s.row.articleId, delivered, change);
        if (candidates.empty())
            return;
        OrderLineKey chosen = candidates.front();
        if (s.orderLine) {
            if (std::find(candidates.begin(), candidates.end(), *s.orderLine) == candidates.end())
                db::fail(db::Error::ModifiedElsewhere,
                    QStringLiteral("La ligne de commande a été modifiée sur un autre poste."));
            chosen = *s.orderLine;
        }
        db::Query& q = query(LockOrderLine);
        q.setParam(QStringLiteral("CDE"), chosen.orderId);
        q.setParam(QStringLiteral("ART"), chosen.articleId);
        q.setParam(QStringLiteral("LIGDATE"), chosen.date);
        q.open();
        const bool stillQualifies
            = !q.eof() && q.field(1).toDouble() >= delivered && q.field(1).toDouble() + change >= 0;
        if (!stillQualifies)
            db::fail(db::Error::ModifiedElsewhere,
                QStringLiteral("La ligne de commande a été modifiée sur un autre poste."));
        OrderLineRow line;
        line.key = chosen;
        line.ordered = q.field(0).toDouble();
        line.delivered.load(q.field(1));
        line.state = q.field(2).toString();
        q.close();
        orderLines.push_back(line);
        s.chosenLine = chosen;
        if (!orders.count(chosen.orderId)) {
            db::Query& o = query(LockOrder);
            o.setParam(QStringLiteral("ID"), chosen.orderId);
            o.open();
            if (!o.eof())
                orders[chosen.orderId] = OrderRow { o.field(0).toString(), false };
            o.close();
        }
    }

    std::vector<OrderLineKey> qualifying(
        qint64 orderId, qint64 articleId, double delivered, double change)
    {
        db::Query& q = query(OrderLines);
        q.setParam(QStringLiteral("CDE"), orderId);
        q.setParam(QStringLiteral("ART"), articleId);
        q.setParam(QStringLiteral("DELIVERED"), delivered);
        q.setParam(QStringLiteral("CHANGE"), change);
        std::vector<OrderLineKey> keys;
        for (q.open(); !q.eof(); q.next())
            keys.push_back(OrderLineKey { orderId, articleId, q.field(0).toDateTime() });
        q.close();
        return keys;
    }

    OrderLineRow& orderLine(const OrderLineKey& k)
    {
        for (OrderLineRow& l : orderLines)
            if (l.key == k)
                return l;
        throw std::logic_error("order line not locked");
    }

    // ---- the effects -------------------------------------------------------------------

    // The price of the newest entry of an article, when its price is not 0, leaving out the
    // rows whose effects the operation took back and the rows it inserted.
    std::optional<double> newestEntryPrice(qint64 articleId)
    {
        db::Query& q = query(NewestEntryPrice);
        q.setParam(QStringLiteral("ART"), articleId);
        for (int i = 0; i < 3; ++i)
            q.setParam(QStringLiteral("X%1").arg(i + 1),
                i < int(ownRows.size()) ? ownRows[size_t(i)] : qint64(0));
        q.open();
        std::optional<double> price;
        if (!q.eof())
            price = q.field(0).toDouble();
        q.close();
        return price;
    }

    void apply(Step& s)
    {
        const EffectRule& r = effectRule(s.effect);
        const Movement& m = s.row;
        ArticleRow& a = article(m.articleId);
        s.stockBeforeEffect = a.stock.value;
        // A reversal row holds the opposite of the corrected quantity: its effects are those
        // of the corrected quantity.
        const double q = r.reversalRow ? -m.quantity : m.quantity;
        const EntryAmounts amounts = entryAmounts(
            LineValues { q, m.unitPrice, m.unitPriceWithTaxes, m.pricedWithTaxes(), m.discountRate,
                m.earlyPaymentRate, m.taxRate, m.taxAmount, m.vatRate },
            state.nbDecimales);
        const double total = amounts.total;
        const double net = amounts.netUnitPrice;
        const bool free = m.isFree();
        const auto valueAt = [&](double price) {
            return stock::roundedStockValue(
                q, price, stock::TaxRates { m.vatRate, m.taxRate, m.taxAmount }, state.nbDecimales);
        };

        // Weighted average price and last price.
        if (r.pmp == Pmp::Weighted) {
            const bool skip = (r.pmpSkip == PmpSkip::Free && free)
                || (r.pmpSkip == PmpSkip::FreeAtZeroPrice && free && m.unitPrice == 0);
            if (!skip) {
                const double S = a.stock.value;
                const double Q = r.pmpSign * q;
                bool setLastPrice = r.lastPrice == LastPrice::RowPrice;
                if (S + Q != 0) {
                    const double Y = r.pmpSign * Rv(net * q);
                    double P = weightedAverage(S, a.pmp.value, Y, Q);
                    if (P < 0 && r.pmpNegative == PmpNegative::LastPrice)
                        P = a.startDp;
                    if (P >= 0)
                        a.pmp.set(Rv(P));
                } else if (r.pmpZeroStock == PmpZeroStock::NothingWritten) {
                    setLastPrice = false;
                }
                if (setLastPrice && m.unitPrice != 0) {
                    a.dp.set(m.unitPrice);
                    a.lastPriceFromEntries = false;
                }
            }
        }
        if (r.lastPrice == LastPrice::NewestOtherEntry) {
            a.lastPriceFromEntries = true;
            if (m.id > 0)
                ownRows.push_back(m.id);
        }
        s.pmpAfter = a.pmp.value;

        // Article quantities.
        if (r.stock)
            a.stock.add(r.stock * q);
        if (r.entered)
            a.entered.add(r.entered * q);
        if (r.takenOut)
            a.takenOut.add(r.takenOut * q);
        if (r.milkQuantity
            && (m.milkKind == QLatin1String("T") || m.milkKind == QLatin1String("B")))
            a.milk.add(r.milkQuantity * q);
        if (r.boughtByKind) {
            if (m.contractId > 0) {
                const ContractRow* c = contract(m.contractId);
                if (c && c->type == QLatin1String("GC"))
                    a.gc.add(r.boughtByKind * q);
                else if (c && c->type == QLatin1String("AM"))
                    a.am.add(r.boughtByKind * q);
            } else {
                a.other.add(r.boughtByKind * q);
            }
        }
        if (r.usualSupplier) {
            a.supplier = key(m.supplierId);
            if (s.supplierReference)
                a.reference = text(*s.supplierReference);
        }
        a.changed = true;

        // Establishment.
        double stockValue = 0;
        switch (r.stockValue) {
        case StockValue::None:
            break;
        case StockValue::EntryValue:
            stockValue = free ? valueAt(a.startPmp) : total;
            establishment.stockPmp.add(r.stockValueSign * stockValue);
            establishment.stockDp.add(r.stockValueSign * stockValue);
            break;
        case StockValue::ExitValues:
            establishment.stockPmp.add(r.stockValueSign * valueAt(a.startPmp));
            establishment.stockDp.add(r.stockValueSign * valueAt(a.startDp));
            break;
        case StockValue::ValueAtRowPrice:
            stockValue = valueAt(m.unitPrice);
            establishment.stockPmp.add(r.stockValueSign * stockValue);
            establishment.stockDp.add(r.stockValueSign * stockValue);
            break;
        }
        const bool unlessFree = r.sheetTotal == SheetTotal::NotYetUnlessFree
            || r.sheetTotal == SheetTotal::ByFlagUnlessFree;
        const bool byFlag
            = r.sheetTotal == SheetTotal::ByFlagUnlessFree || r.sheetTotal == SheetTotal::ByFlag;
        if (r.sheetTotal != SheetTotal::None && !(unlessFree && free)) {
            Figure& f
                = byFlag && m.onASupplierSheet() ? establishment.onSheet : establishment.notOnSheet;
            f.add(r.sheetTotalSign * stockValue);
        }
        establishment.changed = true;

        // Supplier.
        if (r.supplier) {
            const auto it = suppliers.find(m.supplierId);
            if (it != suppliers.end()) {
                it->second.withoutTaxes.add(r.supplier * (net * q));
                it->second.withTaxes.add(r.supplier * total);
                it->second.changed = true;
            }
        }

        // Contract and contract line.
        if (m.contractId > 0) {
            if (r.contractToReprint) {
                const auto it = contracts.find(m.contractId);
                if (it != contracts.end())
                    it->second.reprint = true;
            }
            if (r.contractLine) {
                const auto it = contractLines.find({ m.contractId, m.articleId });
                if (it != contractLines.end()) {
                    it->second.quantity.add(r.contractLine * q);
                    it->second.value.add(r.contractLine * total);
                    it->second.changed = true;
                }
            }
        }

        // Milk subsidy.
        if (r.milkClaim && m.isMilkKind() && q != 0 && a.laiId > 0) {
            const auto it = milkRows.find(a.laiId);
            if (it != milkRows.end()) {
                const QDate date
                    = r.milkPeriodOf == MilkPeriodOf::CorrectedDate ? s.corrected.date : m.date;
                const int period = stock::milkPeriod(date, state.academyCode);
                const int kind = m.milkKind == QLatin1String("T") ? 0
                    : m.milkKind == QLatin1String("B")            ? 1
                                                                  : 2;
                Figure& counter = it->second.counters[size_t((period - 1) * 3 + kind)];
                counter.add(r.milkClaim * milkClaim(q, total, a.equivalence, it->second.amount));
                it->second.changed = true;
            }
        }

        // Activity.
        if (r.activity != ActivityTotal::None) {
            const auto it = activities.find(m.activityId);
            if (it != activities.end()) {
                const bool food
                    = r.activity == ActivityTotal::FoodExits || m.exitType == QLatin1String("1");
                (food ? it->second.food : it->second.other)
                    .add(r.activitySign * valueAt(m.unitPrice));
                it->second.changed = true;
            }
        }

        // Order line and order.
        if (s.chosenLine) {
            OrderLineRow& line = orderLine(*s.chosenLine);
            const auto order = orders.find(line.key.orderId);
            if (r.orderLine == OrderLine::Redelivered) {
                line.delivered.set(line.delivered.value - s.before.quantity + m.quantity);
                const bool open = line.ordered > line.delivered.value;
                line.state = open ? QStringLiteral("V") : QStringLiteral("S");
                line.changed = true;
                if (order != orders.end()) {
                    order->second.state = open || otherOpenLines(line.key) > 0
                        ? QStringLiteral("V")
                        : QStringLiteral("S");
                    order->second.changed = true;
                }
            } else if (r.orderLine == OrderLine::Undelivered) {
                line.delivered.add(-m.quantity);
                line.changed = true;
                if (line.ordered > line.delivered.value) {
                    line.state = QStringLiteral("V");
                    if (order != orders.end()) {
                        order->second.state = QStringLiteral("V");
                        order->second.changed = true;
                    }
                }
            }
        }
    }

    qint64 otherOpenLines(const OrderLineKey& k)
    {
        db::Query& q = query(OtherOpenLines);
        q.setParam(QStringLiteral("CDE"), k.orderId);
        q.setParam(QStringLiteral("ART"), k.articleId);
        q.setParam(QStringLiteral("LIGDATE"), k.date);
        q.open();
        const qint64 n = q.eof() ? 0 : q.field(0).toInt64();
        q.close();
        return n;
    }

    // ---- writing -----------------------------------------------------------------------

    void flush()
    {
        for (auto& [id, a] : articles) {
            if (a.lastPriceFromEntries) {
                if (const auto price = newestEntryPrice(id))
                    a.dp.set(*price);
            }
        }
        if (establishment.changed) {
            db::Query& q = query(UpdateEstablishment);
            q.setParam(QStringLiteral("PMP"), establishment.stockPmp.out());
            q.setParam(QStringLiteral("DP"), establishment.stockDp.out());
            q.setParam(QStringLiteral("ED"), establishment.onSheet.out());
            q.setParam(QStringLiteral("NED"), establishment.notOnSheet.out());
            q.setParam(QStringLiteral("CODE"), establishment.code);
            q.execute();
        }
        for (const auto& [id, a] : articles) {
            if (!a.changed)
                continue;
            db::Query& q = query(UpdateArticle);
            q.setParam(QStringLiteral("PMP"), a.pmp.out());
            q.setParam(QStringLiteral("DP"), a.dp.out());
            q.setParam(QStringLiteral("STOCK"), a.stock.out());
            q.setParam(QStringLiteral("ENTERED"), a.entered.out());
            q.setParam(QStringLiteral("TAKEN"), a.takenOut.out());
            q.setParam(QStringLiteral("GC"), a.gc.out());
            q.setParam(QStringLiteral("AM"), a.am.out());
            q.setParam(QStringLiteral("OTHER"), a.other.out());
            q.setParam(QStringLiteral("MILK"), a.milk.out());
            q.setParam(QStringLiteral("FOU"), a.supplier);
            q.setParam(QStringLiteral("REF"), a.reference);
            q.setParam(QStringLiteral("ID"), id);
            q.execute();
        }
        for (const auto& [id, f] : suppliers) {
            if (!f.changed)
                continue;
            db::Query& q = query(UpdateSupplier);
            q.setParam(QStringLiteral("CAHT"), f.withoutTaxes.out());
            q.setParam(QStringLiteral("CATTC"), f.withTaxes.out());
            q.setParam(QStringLiteral("ID"), id);
            q.execute();
        }
        for (const auto& [id, c] : contracts) {
            if (!c.reprint)
                continue;
            db::Query& q = query(UpdateContract);
            q.setParam(QStringLiteral("ID"), id);
            q.execute();
        }
        for (const auto& [k, l] : contractLines) {
            if (!l.changed)
                continue;
            db::Query& q = query(UpdateContractLine);
            q.setParam(QStringLiteral("QTE"), l.quantity.out());
            q.setParam(QStringLiteral("VAL"), l.value.out());
            q.setParam(QStringLiteral("MAR"), k.first);
            q.setParam(QStringLiteral("ART"), k.second);
            q.execute();
        }
        for (const auto& [id, m] : milkRows) {
            if (!m.changed)
                continue;
            db::Query& q = query(UpdateMilk);
            for (int i = 0; i < 9; ++i)
                q.setParam(QStringLiteral("C%1").arg(i), m.counters[size_t(i)].out());
            q.setParam(QStringLiteral("ID"), id);
            q.execute();
        }
        for (const OrderLineRow& l : orderLines) {
            if (!l.changed)
                continue;
            db::Query& q = query(UpdateOrderLine);
            q.setParam(QStringLiteral("DELIVERED"), l.delivered.out());
            q.setParam(QStringLiteral("STATE"), text(l.state));
            q.setParam(QStringLiteral("CDE"), l.key.orderId);
            q.setParam(QStringLiteral("ART"), l.key.articleId);
            q.setParam(QStringLiteral("LIGDATE"), l.key.date);
            q.execute();
        }
        for (const auto& [id, o] : orders) {
            if (!o.changed)
                continue;
            db::Query& q = query(UpdateOrder);
            q.setParam(QStringLiteral("STATE"), text(o.state));
            q.setParam(QStringLiteral("ID"), id);
            q.execute();
        }
        for (const auto& [id, a] : activities) {
            if (!a.changed)
                continue;
            db::Query& q = query(UpdateActivity);
            q.setParam(QStringLiteral("FOOD"), a.food.out());
            q.setParam(QStringLiteral("OTHER"), a.other.out());
            q.setParam(QStringLiteral("ID"), id);
            q.execute();
        }
        if (firstMovement)
            query(UpdateParameters).execute();
    }

    // The reversal row of a correction: the corrected row's columns at the correction's date,
    // the opposite quantity, linked to the corrected row.
    static Movement reversalOf(const Movement& c, const QDate& date, double stockBefore)
    {
        Movement r;
        r.date = date;
        r.articleId = c.articleId;
        r.activityId = c.activityId;
        r.type = c.type;
        r.linkedId = c.id;
        r.quantity = -c.quantity;
        r.unitPrice = c.unitPrice;
        r.unitPriceWithTaxes = c.unitPriceWithTaxes;
        r.vatRate = c.vatRate;
        r.taxRate = c.taxRate;
        r.taxAmount = c.taxAmount;
        r.comment = c.comment;
        r.observation = c.observation;
        r.stockBefore = stockBefore;
        r.onArticleSheet = r.onSupplierSheet = r.onDailySheet = r.onOtherExitsSheet
            = QStringLiteral("N");
        if (isEntryRow(c)) {
            r.supplierId = c.supplierId;
            r.contractId = c.contractId;
            r.free = c.free;
            r.discountRate = c.discountRate;
            r.earlyPaymentRate = c.earlyPaymentRate;
            r.milkKind = c.milkKind;
            r.withTaxes = c.withTaxes;
        } else {
            r.exitType = c.exitType;
            r.exitNature = c.exitNature;
        }
        return r;
    }

    // Stock after the article's last movement before `id` (0 when there is none).
    double previousStock(qint64 articleId, qint64 id)
    {
        db::Query& q = query(PreviousMovement);
        q.setParam(QStringLiteral("ART"), articleId);
        q.setParam(QStringLiteral("ID"), id);
        q.open();
        double s = 0;
        if (!q.eof())
            s = q.field(3).toDouble()
                + runningStockSign(q.field(0).toString(), q.field(1).toString())
                    * q.field(2).toDouble();
        q.close();
        return s;
    }

    // One pass: one select of the rows in movement order; the stock before that changed is
    // written through one prepared statement, ReplayBatch rows at a time, as the rows are read
    // (the rows written are behind the cursor, and their pages still in the cache).
    void replay(qint64 articleId, qint64 from, double stock)
    {
        db::Query& update = query(ReplayUpdate);
        const auto& stocks = replayParams(QLatin1Char('S'));
        const auto& ids = replayParams(QLatin1Char('I'));
        std::vector<std::pair<qint64, double>> changed;
        changed.reserve(ReplayBatch);
        const auto write = [&] {
            for (size_t i = 0; i < size_t(ReplayBatch); ++i) {
                const bool used = i < changed.size();
                update.setParam(stocks[i], used ? db::Value(changed[i].second) : db::Value());
                update.setParam(ids[i], used ? db::Value(changed[i].first) : db::Value());
            }
            update.execute();
            changed.clear();
        };
        db::Query& select = query(ReplaySelect);
        select.setParam(QStringLiteral("ART"), articleId);
        select.setParam(QStringLiteral("FROM"), from);
        for (select.open(); !select.eof(); select.next()) {
            const db::Value before = select.field(4);
            if (before.isNull() || before.toDouble() != stock) {
                changed.emplace_back(select.field(0).toInt64(), stock);
                if (changed.size() == size_t(ReplayBatch))
                    write();
            }
            stock += runningStockSign(select.field(1).toString(), select.field(2).toString())
                * select.field(3).toDouble();
        }
        select.close();
        if (!changed.empty())
            write();
    }

    // ---- one operation -----------------------------------------------------------------

    // Runs the steps of one operation: the establishment and the movement rows are locked by
    // the caller. Rows removed, unlinked or modified are written before the effects run (so
    // that the last price is looked for among the rows as they will stand), rows inserted
    // after (they take the stock before that the effects leave).
    void run(std::vector<Step>& steps)
    {
        lockRows(steps);
        for (Step& s : steps) {
            switch (effectRule(s.effect).row) {
            case RowWrite::Update:
                updateMovement(s.row);
                break;
            case RowWrite::Delete:
                deleteMovement(s.row.id);
                break;
            case RowWrite::DeleteAndUnlink:
                deleteMovement(s.row.id);
                deleteMovement(s.reversal.id);
                linkMovement(s.corrected.id, 0);
                break;
            default:
                break;
            }
        }
        for (Step& s : steps)
            apply(s);
        for (size_t i = 0; i < steps.size(); ++i) {
            Step& s = steps[i];
            switch (effectRule(s.effect).row) {
            case RowWrite::Insert:
                s.row.stockBefore = s.stockBeforeEffect;
                s.insertedId = insertMovement(s.row);
                break;
            case RowWrite::InsertReversal: {
                // The corrected row left in the step before: the reversal row takes the stock
                // before that step, the correction row the stock before its own.
                const double reversalStock
                    = i > 0 ? steps[i - 1].stockBeforeEffect : s.stockBeforeEffect;
                s.reversalId = insertMovement(reversalOf(s.corrected, s.row.date, reversalStock));
                s.row.linkedId = s.corrected.id;
                s.row.stockBefore = s.stockBeforeEffect;
                s.insertedId = insertMovement(s.row);
                ownRows.push_back(s.insertedId);
                linkMovement(s.corrected.id, s.reversalId);
                break;
            }
            default:
                break;
            }
        }
        flush();

        std::map<qint64, ReplayStart> starts;
        const auto ask = [&starts](qint64 articleId, ReplayStart r) {
            const auto it = starts.find(articleId);
            if (it == starts.end() || r.from < it->second.from)
                starts[articleId] = r;
        };
        for (const Step& s : steps) {
            switch (effectRule(s.effect).replay) {
            case Replay::None:
                break;
            case Replay::FromMovement:
                ask(s.row.articleId, { s.row.id, false, s.row.stockBefore });
                break;
            case Replay::FromPreviousStock:
                if (s.hasBefore && s.before.articleId != s.row.articleId)
                    ask(s.row.articleId, { s.row.id, true, 0 });
                break;
            case Replay::AfterMovement:
                ask(s.row.articleId, { s.row.id + 1, false, s.row.stockBefore });
                break;
            case Replay::FromCorrected:
                ask(s.corrected.articleId, { s.corrected.id, false, s.corrected.stockBefore });
                break;
            }
        }
        for (const auto& [articleId, r] : starts)
            replay(articleId, r.from, r.fromPrevious ? previousStock(articleId, r.from) : r.stock);
    }

    // ---- rows as the operations write them ---------------------------------------------

    void normalizeEntry(Movement& e) const
    {
        e.type = QStringLiteral("E");
        e.correctionType.clear();
        e.linkedId = 0;
        e.activityId = 1;
        setPrices(e);
        e.onArticleSheet = e.onSupplierSheet = e.onDailySheet = e.onOtherExitsSheet
            = QStringLiteral("N");
    }

    // The free flag and the price-with-taxes flag as "O"/"N", and the price not typed.
    void setPrices(Movement& e) const
    {
        e.free = yesNo(e.isFree());
        e.withTaxes = yesNo(e.pricedWithTaxes());
        const EntryAmounts a = entryAmounts(
            LineValues { e.quantity, e.unitPrice, e.unitPriceWithTaxes, e.pricedWithTaxes(),
                e.discountRate, e.earlyPaymentRate, e.taxRate, e.taxAmount, e.vatRate },
            state.nbDecimales);
        if (e.pricedWithTaxes())
            e.unitPrice = a.netUnitPrice;
        else
            e.unitPriceWithTaxes = a.unitPriceWithTaxes;
    }

    void normalizeExit(Movement& e) const
    {
        e.type = QStringLiteral("S");
        e.activityId = state.activity;
        e.discountRate = e.earlyPaymentRate = e.unitPriceWithTaxes = 0;
        e.onArticleSheet = e.onSupplierSheet = e.onDailySheet = e.onOtherExitsSheet
            = QStringLiteral("N");
    }

    static void clearEntryColumns(Movement& e)
    {
        e.supplierId = e.contractId = e.orderId = 0;
        e.free.clear();
        e.withTaxes.clear();
        e.comment.clear();
        e.milkKind.clear();
    }

    Movement lockPlain(qint64 id, bool (*kind)(const Movement&))
    {
        if (id <= 0)
            throw std::invalid_argument("no movement number");
        Movement m = lockMovement(id);
        if (!kind(m))
            throw std::invalid_argument("movement of another kind");
        if (m.linkedId != 0)
            changedElsewhere(id); // corrected in the meantime
        return m;
    }
};

// ---------------------------------------------------------------------------------------

MovementEngine::MovementEngine(db::Save& save, const WorkingState& state)
    : MovementEngine(save, save.transaction().database(), state)
{
}

MovementEngine::MovementEngine(db::Save& save, db::Database& stock, const WorkingState& state)
    : d(std::make_unique<Impl>(save, stock, state))
{
}

MovementEngine::~MovementEngine() = default;

void MovementEngine::prepare()
{
    for (int s = 0; s < StmtCount; ++s)
        d->query(Stmt(s)).prepare();
}

qint64 MovementEngine::addEntry(Movement entry, const std::optional<QString>& supplierReference)
{
    d->begin();
    entry.id = 0;
    d->normalizeEntry(entry);
    std::vector<Step> steps { step(Effect::EntryCreate, entry) };
    steps[0].supplierReference = supplierReference;
    d->run(steps);
    return steps[0].insertedId;
}

void MovementEngine::modifyEntry(Movement entry, const std::optional<OrderLineKey>& orderLine)
{
    d->begin();
    const Movement old = d->lockPlain(entry.id, isEntryRow);
    d->normalizeEntry(entry);
    entry.stockBefore = old.stockBefore;
    std::vector<Step> steps { step(Effect::EntryModifyOld, old),
        step(Effect::EntryModifyNew, entry) };
    steps[1].before = old;
    steps[1].hasBefore = true;
    steps[1].orderLine = orderLine;
    d->run(steps);
}

Movement MovementEngine::removeEntry(qint64 id, const std::optional<OrderLineKey>& orderLine)
{
    d->begin();
    const Movement row = d->lockMovement(id);
    std::vector<Step> steps;
    if (isEntryRow(row)) {
        if (row.linkedId != 0)
            changedElsewhere(id);
        steps.push_back(step(Effect::EntryRemove, row));
        steps.back().orderLine = orderLine;
    } else if (isCorrectionRow(row, "E")) {
        const Movement corrected = d->lockMovement(row.linkedId);
        const Movement reversal = d->lockReversal(corrected);
        steps.push_back(step(Effect::EntryCorrectionRemove, row, corrected));
        steps.back().reversal = reversal;
        steps.push_back(step(Effect::EntryReversalRemove, reversal, corrected));
    } else {
        throw std::invalid_argument("not an entry");
    }
    d->run(steps);
    return row;
}

EntryCorrection MovementEngine::postEntryCorrection(qint64 correctedId, Movement correction)
{
    d->begin();
    const Movement corrected = d->lockPlain(correctedId, isEntryRow);
    correction.id = 0;
    correction.type = QStringLiteral("C");
    correction.correctionType = QStringLiteral("E");
    correction.linkedId = corrected.id;
    correction.activityId = 1;
    correction.orderId = 0;
    correction.comment.clear();
    correction.exitType.clear();
    correction.exitNature.clear();
    d->setPrices(correction);
    correction.onArticleSheet = correction.onSupplierSheet = correction.onDailySheet
        = correction.onOtherExitsSheet = QStringLiteral("N");
    std::vector<Step> steps { step(Effect::EntryCorrectedLeaves, corrected),
        step(Effect::EntryCorrectionApply, correction, corrected) };
    d->run(steps);

    EntryCorrection result;
    result.rows = { steps[1].reversalId, steps[1].insertedId };
    PriceCheck& c = result.priceCheck;
    c.sameArticle = corrected.articleId == correction.articleId;
    c.correctedArticleId = corrected.articleId;
    c.correctedArticlePrice = d->Rv(steps[0].pmpAfter);
    c.chosenArticleId = correction.articleId;
    c.chosenArticlePrice = d->Rv(d->article(correction.articleId).pmp.value);
    const double correctedAtStart = d->Rv(d->article(corrected.articleId).startPmp);
    const double chosenAtStart = d->Rv(d->article(correction.articleId).startPmp);
    c.needed = (c.sameArticle && c.correctedArticlePrice != correctedAtStart)
        || c.chosenArticlePrice != chosenAtStart;
    return result;
}

void MovementEngine::setWeightedAveragePrice(qint64 articleId, double price)
{
    d->begin();
    d->lockArticle(articleId);
    db::Query& q = d->query(SetArticlePrice);
    q.setParam(QStringLiteral("PMP"), price);
    q.setParam(QStringLiteral("ID"), articleId);
    q.execute();
}

qint64 MovementEngine::addExit(Movement exit)
{
    d->begin();
    exit.id = 0;
    exit.correctionType.clear();
    exit.linkedId = 0;
    Impl::clearEntryColumns(exit);
    d->normalizeExit(exit);
    std::vector<Step> steps { step(Effect::ExitCreate, exit) };
    d->run(steps);
    return steps[0].insertedId;
}

void MovementEngine::modifyExit(Movement exit)
{
    d->begin();
    const Movement old = d->lockPlain(exit.id, isExitRow);
    exit.supplierId = old.supplierId;
    exit.contractId = old.contractId;
    exit.orderId = old.orderId;
    exit.correctionType = old.correctionType;
    exit.linkedId = old.linkedId;
    exit.free = old.free;
    exit.withTaxes = old.withTaxes;
    exit.comment = old.comment;
    exit.milkKind = old.milkKind;
    d->normalizeExit(exit);
    exit.stockBefore = old.stockBefore;
    std::vector<Step> steps { step(Effect::ExitModifyOld, old), step(Effect::ExitModifyNew, exit) };
    steps[1].before = old;
    steps[1].hasBefore = true;
    d->run(steps);
}

CorrectionRows MovementEngine::postExitCorrection(qint64 correctedId, Movement correction)
{
    d->begin();
    const Movement corrected = d->lockPlain(correctedId, isExitRow);
    correction.id = 0;
    correction.correctionType = QStringLiteral("S");
    correction.linkedId = corrected.id;
    Impl::clearEntryColumns(correction);
    d->normalizeExit(correction);
    correction.type = QStringLiteral("C");
    std::vector<Step> steps { step(Effect::ExitCorrectedLeaves, corrected),
        step(Effect::ExitCorrectionApply, correction, corrected) };
    d->run(steps);
    return { steps[1].reversalId, steps[1].insertedId };
}

Movement MovementEngine::removeExit(qint64 id)
{
    d->begin();
    const Movement row = d->lockMovement(id);
    std::vector<Step> steps;
    if (isExitRow(row)) {
        if (row.linkedId != 0)
            changedElsewhere(id);
        steps.push_back(step(Effect::ExitRemove, row));
    } else if (isCorrectionRow(row, "S")) {
        const Movement corrected = d->lockMovement(row.linkedId);
        const Movement reversal = d->lockReversal(corrected);
        steps.push_back(step(Effect::ExitCorrectionRemove, row, corrected));
        steps.back().reversal = reversal;
        steps.push_back(step(Effect::ExitReversalRemove, reversal, corrected));
    } else {
        throw std::invalid_argument("not an exit");
    }
    d->run(steps);
    return row;
}

qint64 MovementEngine::addAdjustment(Movement adjustment)
{
    d->begin();
    Movement& a = adjustment;
    const bool plus = a.quantity >= 0;
    a.id = 0;
    a.type = QStringLiteral("C");
    a.correctionType = plus ? QStringLiteral("P") : QStringLiteral("M");
    a.activityId = plus ? 1 : d->state.activity;
    a.quantity = plus ? a.quantity : -a.quantity;
    a.withTaxes = plus ? QStringLiteral("N") : QString();
    a.linkedId = 0;
    a.supplierId = a.contractId = a.orderId = 0;
    a.exitType.clear();
    a.exitNature.clear();
    a.free.clear();
    a.milkKind.clear();
    a.comment.clear();
    a.discountRate = a.earlyPaymentRate = a.unitPriceWithTaxes = 0;
    a.onArticleSheet = a.onSupplierSheet = a.onDailySheet = a.onOtherExitsSheet
        = QStringLiteral("N");
    std::vector<Step> steps { step(
        plus ? Effect::PlusAdjustmentCreate : Effect::MinusAdjustmentCreate, a) };
    d->run(steps);
    return steps[0].insertedId;
}

Movement MovementEngine::removeAdjustment(qint64 id)
{
    d->begin();
    const Movement row = d->lockMovement(id);
    std::vector<Step> steps;
    if (isCorrectionRow(row, "P"))
        steps.push_back(step(Effect::PlusAdjustmentRemove, row));
    else if (isCorrectionRow(row, "M"))
        steps.push_back(step(Effect::MinusAdjustmentRemove, row));
    else
        throw std::invalid_argument("not an adjustment");
    d->run(steps);
    return row;
}

std::vector<OrderLineKey> MovementEngine::qualifyingOrderLines(
    qint64 orderId, qint64 articleId, double delivered, double change)
{
    return d->qualifying(orderId, articleId, delivered, change);
}

} // namespace purchasing
