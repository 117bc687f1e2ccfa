/*
 * Closes a stock year in the database: rollOverYear values the stock, archives and deletes the
 * movements, resets the yearly figures and clears the orders, all inside the save it is given. The
 * generators are outside transactions, so setYearEndGenerators is a separate call for after the
 * commit, and repairYearStartGenerators catches up at a later start when that reset did not
 * happen. deleteOrderFiles removes the order documents that go with the deleted orders. Order
 * numbers carry their year, as year times 100000 plus a running number, and several conditions
 * depend on it.
 */
#include "editions/closing/YearEndWrites.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/db/Attachments.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/db/ShortRead.h"
#include "platform/db/Transaction.h"
#include "stockcore/base/RunningFigureLocks.h"
#include "stockcore/base/StockTotals.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{
namespace
{

// Every movement with the labels of its article, unit, supplier and contract. A text left
// empty by the movement is archived empty and a number 0, except the supplier, the contract
// and the corrected movement, which stay NULL.
const QString kArchive = QStringLiteral(
    "INSERT INTO HISTORIQUE (HIS_DATE, HIS_NUMMVT, HIS_ANNEE, HIS_ARTCODE, HIS_ARTLIBELLE, "
    "ACT_ID, HIS_FOU, HIS_MARCODE, HIS_MARLIBELLE, HIS_TYPE, HIS_TYPECORR, HIS_HIS_ID, "
    "HIS_TYPESORTIE, HIS_NATURESORTIE, HIS_QUANTITE, HIS_UNITE, HIS_PU, HIS_TVA, HIS_TAXEP, "
    "HIS_TAXEM, HIS_GRATUIT, HIS_RRR, HIS_ESCOMPTE, HIS_STOCKINI, HIS_OBSERVATION, "
    "HIS_ONILAIT, HIS_COPIE) "
    "SELECT m.MVT_DATE, m.MVT_ID, EXTRACT(YEAR FROM m.MVT_DATE), a.ART_CODE, "
    "COALESCE(a.ART_LIBELLE, ''), m.ACT_ID, f.FOU_LIBELLE, c.MAR_CODE, c.MAR_LIBELLE, "
    "m.MVT_TYPE, COALESCE(m.MVT_TYPECORR, ''), m.MVT_MVT_ID, COALESCE(m.MVT_TYPESORTIE, ''), "
    "COALESCE(m.MVT_NATURESORTIE, ''), m.MVT_QUANTITE, COALESCE(u.UNI_LIBELLE, ''), "
    "COALESCE(m.MVT_PU, 0), m.MVT_TVA, COALESCE(m.MVT_TAXEP, 0), COALESCE(m.MVT_TAXEM, 0), "
    "COALESCE(m.MVT_GRATUIT, ''), COALESCE(m.MVT_RRR, 0), COALESCE(m.MVT_ESCOMPTE, 0), "
    "COALESCE(m.MVT_STOCKINI, 0), COALESCE(m.MVT_OBSERVATION, ''), "
    "COALESCE(m.MVT_ONILAIT, ''), 'N' "
    "FROM MOUVEMENT m JOIN ARTICLE a ON a.ART_ID = m.ART_ID "
    "JOIN UNITE u ON u.UNI_ID = a.UNI_ID "
    "LEFT JOIN FOURNISSEUR f ON f.FOU_ID = m.FOU_ID "
    "LEFT JOIN MARCHE c ON c.MAR_ID = m.MAR_ID");

// PREC is the old year times 100000. For 2024 it is 202400000, so order 202400012 is counted when
// its state is V and order 202300017 is not.
const QString kValidated
    = QStringLiteral("SELECT COUNT(*) FROM COMMANDE WHERE CDE_ETAT = 'V' AND CDE_ID > :PREC");

// Used for the order lines and for the orders themselves, so both deletions pick the same orders.
// The parentheses keep the three OR conditions together wherever the text is inserted.
const QString kOrdersGone = QStringLiteral("(CDE_ETAT = 'S' OR CDE_ETAT = 'A' OR CDE_ID < :PREC)");

// Counts inside the save's own transaction, so it also sees what the save has already changed.
qint64 countOf(db::Save& save, const QString& sql)
{
    db::Query q(save.transaction(), sql);
    q.open();
    const qint64 n = q.field(0).toInt64();
    q.close();
    return n;
}

// Gives a statement the parameters it names and skips the others, so one set of values serves all
// the rules. For a new year 2025, D is 1 January 2025 and D_MINUS_1 is 31 December 2024. PREC is
// the exception, as it comes from the old year.
void bindDates(db::Query& q, const YearEnd& y)
{
    const int n = y.newYear();
    const std::pair<const char*, db::Value> values[] = {
        { "NEW_YEAR", n },
        { "D", QDate(n, 1, 1) },
        { "D_MINUS_1", QDate(n - 1, 12, 31) },
        { "DEC31", QDate(n, 12, 31) },
        { "MAR31", QDate(n, 3, 31) },
        { "APR1", QDate(n, 4, 1) },
        { "AUG31", QDate(n, 8, 31) },
        { "SEP1", QDate(n, 9, 1) },
        { "PREC", qint64(y.oldYear) * 100000 },
    };
    for (const auto& [name, value] : values)
        if (q.hasParam(QString::fromLatin1(name)))
            q.setParam(QString::fromLatin1(name), value);
}

void run(db::Save& save, const YearEnd& y, const QString& sql)
{
    db::Query q(save.transaction(), sql, QStringLiteral("ibqryFinAnnee"));
    bindDates(q, y);
    q.execute();
}

} // namespace

// The resets applied to the stock tables, in the order in which they run. A rule marked true is
// for the food domain only, and several rules may share a step name. A new parameter in a
// statement must also be added to bindDates.
const std::vector<YearEndRule>& yearEndRules()
{
    // Some rules carry figures over instead of clearing them: the ARTICLE rule copies the year's
    // quantities to the ART_AVQTE columns in the same statement that sets them to zero, and the
    // ETABLISSEMENT rule takes the opening stock value from ETA_STOCKPMP or ETA_STOCKDP, depending
    // on ETA_CVS, as it stands at that moment. Running the ARTICLE rule twice would overwrite the
    // carried quantities with zeros.
    static const std::vector<YearEndRule> rules {
        { "Paramètres", false,
            "UPDATE PARAMETRE SET PAR_ANNEE = :NEW_YEAR, PAR_DEBUTANNEE = 'O', "
            "PAR_DATETRAVAIL = :D, PAR_PERIODE1DEBUT = :D, PAR_PERIODE3FIN = :DEC31" },
        { "Paramètres", true,
            "UPDATE PARAMETRE SET PAR_PERIODE1FIN = :MAR31, PAR_PERIODE2DEBUT = :APR1, "
            "PAR_PERIODE2FIN = :AUG31, PAR_PERIODE3DEBUT = :SEP1" },
        { "Activités", false,
            "UPDATE ACTIVITE SET ACT_SORTIEALIM = 0, ACT_SORTIEAUTRE = 0, ACT_MOIS = 1, "
            "ACT_DATEPURGE = :D, ACT_DATEEDENTREE = :D_MINUS_1, ACT_DATEEDSORTIE = :D_MINUS_1, "
            "ACT_DATEEDAJUSTEMENT = :D_MINUS_1, ACT_BUDNOUJOUR = 0, ACT_DIFFBUDREC = 0, "
            "ACT_CREDITBUDTHE = 0, ACT_RECETTENET = 0, ACT_CREDITBUDNET = 0" },
        { "Articles", false,
            "UPDATE ARTICLE SET ART_AVQTEGC = ART_QTEGC, ART_AVQTEAM = ART_QTEAM, "
            "ART_AVQTEAUTRE = ART_QTEAUTRE, ART_AVQTELAIT = ART_QTELAIT, ART_QTEGC = 0, "
            "ART_QTEAM = 0, ART_QTEAUTRE = 0, ART_QTELAIT = 0, ART_QTEENTREE = 0, "
            "ART_QTESORTIE = 0" },
        { "Etablissement", false,
            "UPDATE ETABLISSEMENT SET ETA_NOFCONSAUTRE = 0, ETA_ENTREE_ED = 0, "
            "ETA_ENTREE_NED = 0, ACT_ID = 1, ETA_STOCKTTCINI = CASE WHEN ETA_CVS = '2' "
            "THEN ETA_STOCKPMP ELSE ETA_STOCKDP END" },
        { "Fournisseurs", false, "UPDATE FOURNISSEUR SET FOU_CAHT = 0, FOU_CATTC = 0" },
        { "Onilait", true,
            "UPDATE ONILAIT SET LAI_QTEBP1 = 0, LAI_QTEBP2 = 0, LAI_QTEBP3 = 0, LAI_QTERP1 = 0, "
            "LAI_QTERP2 = 0, LAI_QTERP3 = 0, LAI_QTETP1 = 0, LAI_QTETP2 = 0, LAI_QTETP3 = 0" },
        { "Effectifs", true, "DELETE FROM EFFECTIF WHERE EFF_TYPE = 'J'" },
        { "Effectifs", true,
            "UPDATE EFFECTIF SET EFF_NBTMIDI = 0, EFF_NBTSOIR = 0, EFF_DATE = :D "
            "WHERE EFF_TYPE = 'T'" },
        { "Menus", true, "DELETE FROM MENU" },
        { "Feuilles de consommation journalière", true, "DELETE FROM FCJ" },
        { "Jours réels", true, "DELETE FROM JOURSREELS" },
        { "Jours théoriques", true, "DELETE FROM JOURSTHEORIQUES" },
        { "Comptes", true, "DELETE FROM COMPTE" },
        { "Budget", false, "DELETE FROM BUDGET" },
        { "Recettes", true, "DELETE FROM RECETTE" },
        { "Recettes", true, "DELETE FROM RECETTEMENSUELLE" },
    };
    return rules;
}

// Keeps the order of the table: all 17 rules for the food domain, 6 for the others.
std::vector<YearEndRule> yearEndRulesFor(bool food)
{
    std::vector<YearEndRule> rules;
    for (const YearEndRule& r : yearEndRules())
        if (food || !r.foodOnly)
            rules.push_back(r);
    return rules;
}

// Tells whether validated orders of the year being closed exist. It takes a database, not a save,
// so it can be asked before the closing starts.
bool hasValidatedOrders(db::Database& database, int oldYear)
{
    return db::firstValue(
               database, kValidated, { { QStringLiteral("PREC"), qint64(oldYear) * 100000 } })
               .toInt64()
        > 0;
}

// Does the whole roll-over without committing: the save belongs to the caller, and a SaveRefused
// thrown here carries the text of the refusal. `step` may be empty; otherwise it receives the name
// of each stage before that stage runs.
YearEndCounts rollOverYear(
    db::Save& save, const YearEnd& y, const std::function<void(const QString&)>& step)
{
    auto tell = [&step](const QString& s) {
        if (step)
            step(s);
    };
    YearEndCounts counts;
    // Held until the commit: every movement save waits, then reads the new year.
    RunningFigureLocks(save).etablissement();
    // Looked at only when the closing must run alone, and after the lock has been taken.
    if (y.alone && !db::otherAttachments(save.transaction().database()).empty())
        throw forms::SaveRefused(kOthersAttachedText);
    tell(QStringLiteral("Valorisation du stock"));
    // Must come before the rest, while the movements and the year's quantities are still there:
    // they are deleted or reset further down.
    recomputeStockTotals(save);

    tell(QStringLiteral("Archivage des mouvements"));
    // Counted before the copy because the archive query joins ARTICLE and UNITE and silently drops
    // a movement lacking either. With 1200 movements and one article without a unit, 1199 rows are
    // archived and the closing is refused.
    const qint64 movements = countOf(save, QStringLiteral("SELECT COUNT(*) FROM MOUVEMENT"));
    if (movements > 0) {
        db::Query archive(save.transaction(), kArchive, QStringLiteral("ibqryHistorique"));
        archive.execute();
        counts.archived = archive.rowsAffected();
        if (counts.archived != movements)
            throw forms::SaveRefused(QStringLiteral(
                "CLOTURE IMPOSSIBLE : DES MOUVEMENTS N'ONT PAS D'ARTICLE OU D'UNITE."));
        // Movements can point to one another through MVT_MVT_ID. The archive already holds the
        // link in HIS_HIS_ID, so it is cleared here and the rows can be deleted in whatever order.
        run(save, y, QStringLiteral("UPDATE MOUVEMENT SET MVT_MVT_ID = NULL"));
        db::Query purge(save.transaction(), QStringLiteral("DELETE FROM MOUVEMENT"),
            QStringLiteral("ibqryMouvement"));
        purge.execute();
        // Only movements archived by this save are deleted.
        if (purge.rowsAffected() != counts.archived)
            throw forms::SaveRefused(QStringLiteral(
                "CLOTURE IMPOSSIBLE : DES MOUVEMENTS ONT ETE SAISIS PENDANT LE TRAITEMENT."));
    }

    // Runs after the archiving, so a refusal there comes before any of these resets.
    for (const YearEndRule& r : yearEndRulesFor(y.food)) {
        tell(QString::fromUtf8(r.step));
        run(save, y, QString::fromUtf8(r.sql));
    }

    tell(QStringLiteral("Commandes"));
    if (y.keepOrders) {
        // The lines go first because they are found through their orders: once the orders were
        // deleted, the subquery would return nothing. When closing 2024, order 202300017 goes
        // whatever its state, 202400013 goes in state S or A, and 202400012 in state V stays.
        run(save, y,
            QStringLiteral("DELETE FROM LIGNECDE WHERE CDE_ID IN (SELECT CDE_ID FROM COMMANDE "
                           "WHERE ")
                + kOrdersGone + QLatin1Char(')'));
        run(save, y, QStringLiteral("DELETE FROM COMMANDE WHERE ") + kOrdersGone);
    } else {
        run(save, y, QStringLiteral("DELETE FROM LIGNECDE"));
        run(save, y, QStringLiteral("DELETE FROM COMMANDE"));
    }
    // The archived count is set only if there were movements to archive.
    return counts;
}

const QString kOthersAttachedText = QStringLiteral(
    "TRAITEMENT IMPOSSIBLE : D'AUTRES UTILISATEURS SONT CONNECTES A LA BASE DE STOCK.");

// Call this only after the commit: a generator keeps its new value even if the transaction is
// rolled back, and the numbers would then restart over movements still present. For a new year
// 2025 the order generator is set to 202500000, so the next order is 202500001. The sheet
// generator is reset only for food, as is the deletion from FCJ.
void setYearEndGenerators(db::Database& database, const YearEnd& y)
{
    database.setGenerator(QStringLiteral("GEN_MOUVEMENT_ID"), 0);
    if (y.food)
        database.setGenerator(QStringLiteral("GEN_FCJ_ID"), 0);
    database.setGenerator(QStringLiteral("GEN_COMMANDE_ID"), qint64(y.newYear()) * 100000);
}

namespace
{

// The generators a started year without movement or sheet leaves above 0, as `t` sees them.
QStringList generatorsToRepair(db::Database& database, db::Transaction& t)
{
    QStringList names;
    // The roll-over sets PAR_DEBUTANNEE to O; without that mark nothing is repaired.
    if (!anyRow(t,
            QStringLiteral("SELECT PAR_DEBUTANNEE FROM PARAMETRE WHERE PAR_DEBUTANNEE = 'O'"), {},
            {}))
        return names;
    const std::pair<const char*, const char*> generators[] = {
        { "GEN_MOUVEMENT_ID", "SELECT FIRST 1 MVT_ID FROM MOUVEMENT" },
        { "GEN_FCJ_ID", "SELECT FIRST 1 FCJ_ID FROM FCJ" },
    };
    for (const auto& [generator, firstRow] : generators) {
        const QString name = QString::fromLatin1(generator);
        // A table that already has rows keeps its generator, since going back to 0 would give out
        // numbers already in use.
        if (!anyRow(t, QString::fromLatin1(firstRow), {}, {}) && database.generatorValue(name) != 0)
            names << name;
    }
    return names;
}

} // namespace

// Sets back to 0 the generators found above it at the start of a year; true when at least one was
// reset.
bool repairYearStartGenerators(db::Database& database)
{
    {
        // Most starts have nothing to repair: they look without locking anything.
        const bool any = db::inShortRead(database,
            [&](db::Transaction& look) { return !generatorsToRepair(database, look).isEmpty(); });
        if (!any)
            return false;
    }
    bool repaired = false;
    db::runRecovering(
        { &database },
        [&](db::Save& save) {
            RunningFigureLocks(save).etablissement();
            // Looked up again now that the lock is held: a movement may have been saved since the
            // first look, and its generator must then be left alone.
            const QStringList names = generatorsToRepair(database, save.transaction());
            for (const QString& name : names)
                database.setGenerator(name, 0);
            repaired = !names.isEmpty();
        },
        QStringLiteral("ibtGenerateurs"));
    return repaired;
}

// Deletes the order documents of one establishment and domain, except those whose number is in
// `keptOrders`, and returns the names of the files really removed.
QStringList deleteOrderFiles(const QString& folder, const QString& uaj, const QString& codeDomaine,
    const QList<qint64>& keptOrders)
{
    QStringList deleted;
    // An empty folder must stop here, because QDir takes an empty path as the current directory.
    if (folder.isEmpty() || uaj.isEmpty() || codeDomaine.isEmpty())
        return deleted;
    // Both codes are escaped so that a dot or a bracket in them is matched literally. With codes
    // X1 and A, X1_A_bc202400012.pdf matches and yields order 202400012, while
    // X1_B_bc202400012.pdf is left alone.
    const QRegularExpression name(
        QStringLiteral("^%1_%2_bc(\\d+)\\.pdf$")
            .arg(QRegularExpression::escape(uaj), QRegularExpression::escape(codeDomaine)));
    const QDir dir(folder);
    for (const QString& file : dir.entryList(QDir::Files)) {
        const QRegularExpressionMatch m = name.match(file);
        if (!m.hasMatch() || keptOrders.contains(m.captured(1).toLongLong()))
            continue;
        // A file that cannot be removed raises no error; it is just absent from the result.
        if (QFile::remove(dir.filePath(file)))
            deleted << file;
    }
    return deleted;
}

} // namespace stock
