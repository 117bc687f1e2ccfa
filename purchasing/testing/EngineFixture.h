/*
 * Gives a test its own copy of a stock database, the state the engine needs, and short ways to
 * write rows and read figures back. A typical test inserts reference rows, builds a movement with
 * entry or exitOf, hands it to the engine through inSave, then reads single figures or compares
 * two snapshots with differences. The insert helpers write straight to the tables without the
 * engine, so they move no running figure by themselves. The helpers share one connection, and a
 * new engine is made from the shared state for each operation, so a test may change that state
 * between two operations.
 */
#pragma once
// A stock database made from sql/ for the movement engine's tests, with small helpers to
// create reference rows, run an engine operation in a save, and take every figure.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QString>

#include <map>
#include <memory>

#include "platform/db/Database.h"
#include "platform/db/NullValues.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/testing/SqlHelpers.h"
#include "platform/testing/TestDatabases.h"
#include "purchasing/engine/MovementEngine.h"
#include "purchasing/engine/StockEffects.h"

namespace fixture
{

using purchasing::Movement;

// Each instance has its own copy of the database, so what one test writes does not reach another.
class StockDb
{
public:
    explicit StockDb(
        int nbDecimales = 2, const QString& domain = QStringLiteral("GAL"), int academy = 0)
    {
        // The copy comes first: it returns the name under which the database is then attached.
        name = dbs.copy(QStringLiteral("stock"));
        db = std::make_unique<db::Database>(QStringLiteral("STOCKDatabase"));
        db->attach(name, db::Credentials::suite());
        state.nbDecimales = nbDecimales;
        state.domain = domain;
        state.academyCode = academy;
        // The same activity as the fixed ACT_ID 1 that insertHistory writes.
        state.activity = 1;
    }

    // Runs one operation in a save of its own and commits it.
    template <typename F> auto inSave(F&& f)
    {
        // When f throws, commit() is not reached and the exception goes on to the test. Save and
        // engine last for this call only, so f must not keep a reference to the engine.
        db::Save save(*db);
        purchasing::MovementEngine engine(save, state);
        // A void result cannot be held in a variable, so that case needs a branch of its own. In
        // the other, the result is taken before the commit and returned after it, so the caller
        // gets it only once the commit has gone through.
        if constexpr (std::is_void_v<decltype(f(engine))>) {
            f(engine);
            save.commit();
        } else {
            auto result = f(engine);
            save.commit();
            return result;
        }
    }

    void exec(const QString& sql, const std::map<QString, db::Value>& params = {})
    {
        // Any value the statement returns is dropped; insertReturning is the one that keeps it.
        testing_db::exec(*db, sql, params);
    }

    // The statement must end with RETURNING and the new row's id, which is the value read here.
    qint64 insertReturning(const QString& sql, const std::map<QString, db::Value>& params)
    {
        return testing_db::exec(*db, sql, params).toInt64();
    }

    db::Value value(const QString& sql, const std::map<QString, db::Value>& params = {})
    {
        return testing_db::scalar(*db, sql, params);
    }
    double number(const QString& sql, const std::map<QString, db::Value>& params = {})
    {
        return value(sql, params).toDouble();
    }

    // A column name cannot be a bound parameter, so it is put into the text, while the id is
    // bound. The same holds for the readers below.
    double article(qint64 id, const char* column)
    {
        return number(
            QStringLiteral("SELECT %1 FROM ARTICLE WHERE ART_ID = :ID").arg(QLatin1String(column)),
            { { QStringLiteral("ID"), id } });
    }
    // There is no WHERE: the table is expected to hold a single establishment.
    double establishment(const char* column)
    {
        return number(QStringLiteral("SELECT %1 FROM ETABLISSEMENT").arg(QLatin1String(column)));
    }
    double supplier(qint64 id, const char* column)
    {
        return number(QStringLiteral("SELECT %1 FROM FOURNISSEUR WHERE FOU_ID = :ID")
                          .arg(QLatin1String(column)),
            { { QStringLiteral("ID"), id } });
    }
    double activity(int id, const char* column)
    {
        return number(
            QStringLiteral("SELECT %1 FROM ACTIVITE WHERE ACT_ID = :ID").arg(QLatin1String(column)),
            { { QStringLiteral("ID"), id } });
    }
    double milk(qint64 id, const char* column)
    {
        return number(
            QStringLiteral("SELECT %1 FROM ONILAIT WHERE LAI_ID = :ID").arg(QLatin1String(column)),
            { { QStringLiteral("ID"), id } });
    }
    // Returns the value as it is and not a number, since some columns of a movement hold text,
    // dates or nulls.
    db::Value movement(qint64 id, const char* column)
    {
        return value(QStringLiteral("SELECT %1 FROM MOUVEMENT WHERE MVT_ID = :ID")
                         .arg(QLatin1String(column)),
            { { QStringLiteral("ID"), id } });
    }

    // What a test may choose for a new article. An id left at 0 in taxId, amountTaxId or
    // supplierId is written as null, but milkId is written as it stands, 0 included. The VAT rate
    // is row 1 unless told otherwise.
    struct ArticleFigures {
        double stock = 0;
        double pmp = 0;
        double dp = 0;
        qint64 vatId = 1;
        qint64 taxId = 0;
        qint64 amountTaxId = 0;
        qint64 milkId = 0;
        double equivalence = 0;
        qint64 supplierId = 0;
    };
    // Every running figure at 0 but those given, so that a figure moved and moved back is
    // exactly what it was.
    qint64 insertArticle(const QString& label, const ArticleFigures& s)
    {
        // Shared by all the databases of one test run, so codes go A1, A2, A3 and do not start
        // again with each test. Use the returned id, not the code, to find an article.
        static int code = 0;
        return insertReturning(
            QStringLiteral("INSERT INTO ARTICLE (ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID, TAX_ID, "
                           "TXM_ID, LAI_ID, "
                           "ART_EQM, FOU_ID, ART_PMP, ART_DP, ART_STOCKQTE, ART_QTEGC, ART_QTEAM, "
                           "ART_QTEAUTRE, "
                           "ART_QTELAIT, ART_QTEENTREE, ART_QTESORTIE) VALUES (:CODE, :L, 1, :TVA, "
                           ":TAX, :TXM, :LAI, "
                           ":EQM, :FOU, :PMP, :DP, :STOCK, 0, 0, 0, 0, 0, 0) RETURNING ART_ID"),
            { { QStringLiteral("CODE"), QStringLiteral("A%1").arg(++code) },
                { QStringLiteral("L"), label }, { QStringLiteral("TVA"), s.vatId },
                { QStringLiteral("TAX"), s.taxId > 0 ? db::Value(s.taxId) : db::Value() },
                { QStringLiteral("TXM"),
                    s.amountTaxId > 0 ? db::Value(s.amountTaxId) : db::Value() },
                { QStringLiteral("LAI"), s.milkId }, { QStringLiteral("EQM"), s.equivalence },
                { QStringLiteral("FOU"), s.supplierId > 0 ? db::Value(s.supplierId) : db::Value() },
                { QStringLiteral("PMP"), s.pmp }, { QStringLiteral("DP"), s.dp },
                { QStringLiteral("STOCK"), s.stock } });
    }

    // The turnovers start at 0 and not null, so that amounts can be added to them and compared.
    qint64 insertSupplier(const QString& label)
    {
        return insertReturning(
            QStringLiteral("INSERT INTO FOURNISSEUR (FOU_LIBELLE, FOU_CAHT, FOU_CATTC) "
                           "VALUES (:L, 0, 0) RETURNING FOU_ID"),
            { { QStringLiteral("L"), label } });
    }

    // The code also serves as label, and the nine quantities, three for each of three periods,
    // start at 0.
    qint64 insertMilkCode(const QString& code, double amount)
    {
        return insertReturning(
            QStringLiteral("INSERT INTO ONILAIT (LAI_CODE, LAI_LIBELLE, LAI_MONTANT, LAI_REGL, "
                           "LAI_QTETP1, LAI_QTEBP1, "
                           "LAI_QTERP1, LAI_QTETP2, LAI_QTEBP2, LAI_QTERP2, LAI_QTETP3, "
                           "LAI_QTEBP3, LAI_QTERP3) "
                           "VALUES (:C, :C, :M, 'O', 0, 0, 0, 0, 0, 0, 0, 0, 0) RETURNING LAI_ID"),
            { { QStringLiteral("C"), code }, { QStringLiteral("M"), amount } });
    }

    // A contract of type "GC" or "AM" already printed, and its planned purchase of an article.
    qint64 insertContract(
        const QString& code, const QString& type, qint64 articleId, qint64 supplierId)
    {
        // The contract is inserted first, because its planned purchase needs the returned MAR_ID.
        // It runs over the whole of 2024, which includes 12 March 2024, the default date of entry
        // and exitOf.
        const qint64 id = insertReturning(
            QStringLiteral(
                "INSERT INTO MARCHE (MAR_CODE, MAR_LIBELLE, MAR_DEBUT, MAR_FIN, MAR_TYPE, MAR_ED) "
                "VALUES (:C, :C, :D1, :D2, :T, 'O') RETURNING MAR_ID"),
            { { QStringLiteral("C"), code }, { QStringLiteral("D1"), QDate(2024, 1, 1) },
                { QStringLiteral("D2"), QDate(2024, 12, 31) }, { QStringLiteral("T"), type } });
        // The cumulated quantity and value start at 0, so whatever they show later was put there
        // by the operation under test.
        exec(QStringLiteral("INSERT INTO PAA (MAR_ID, ART_ID, FOU_ID, PAA_PAA, PAA_PU, "
                            "PAA_CUMULQTE, PAA_CUMULVAL) "
                            "VALUES (:M, :A, :F, 100, 1, 0, 0)"),
            { { QStringLiteral("M"), id }, { QStringLiteral("A"), articleId },
                { QStringLiteral("F"), supplierId } });
        return id;
    }

    // The id returned can be given to an article as its taxId.
    qint64 insertTax(const QString& label, double rate)
    {
        return insertReturning(
            QStringLiteral(
                "INSERT INTO TAXE (TAX_LIBELLE, TAX_TAUX) VALUES (:L, :R) RETURNING TAX_ID"),
            { { QStringLiteral("L"), label }, { QStringLiteral("R"), rate } });
    }

    // A past movement written as history (no effect on the figures).
    qint64 insertHistory(const Movement& m)
    {
        // The article's stock is not updated, so the test must give the article a stock that
        // agrees with this history. The type must be set in `m`, as entry and exitOf leave it
        // alone. VAT is written as 0 and the free and tax marks as 'N', whatever `m` holds.
        return insertReturning(
            QStringLiteral(
                "INSERT INTO MOUVEMENT (MVT_DATE, ART_ID, ACT_ID, FOU_ID, MVT_TYPE, MVT_TYPECORR, "
                "MVT_QUANTITE, MVT_PU, MVT_TVA, MVT_STOCKINI, MVT_GRATUIT, MVT_SANSTAXE, "
                "MVT_EDFART, "
                "MVT_EDFFOU, MVT_EDFCJ, MVT_EDFCA) VALUES (:D, :A, 1, :F, :T, :TC, :Q, :PU, 0, :S, "
                "'N', "
                "'N', 'N', 'N', 'N', 'N') RETURNING MVT_ID"),
            { { QStringLiteral("D"), m.date }, { QStringLiteral("A"), m.articleId },
                { QStringLiteral("F"), m.supplierId > 0 ? db::Value(m.supplierId) : db::Value() },
                { QStringLiteral("T"), m.type },
                { QStringLiteral("TC"), db::textOrNull(m.correctionType) },
                { QStringLiteral("Q"), m.quantity }, { QStringLiteral("PU"), m.unitPrice },
                { QStringLiteral("S"), m.stockBefore } });
    }

    // Every figure of the tables the engine writes, and every movement: a text per column.
    std::map<QString, QString> snapshot()
    {
        // Each table with the columns that order it. Rows are known by their position, so the
        // order must be the same from one snapshot to the next, or unchanged rows would look
        // different.
        static const char* const tables[][2] = {
            { "ETABLISSEMENT", "ETA_CODE" },
            { "ACTIVITE", "ACT_ID" },
            { "ARTICLE", "ART_ID" },
            { "FOURNISSEUR", "FOU_ID" },
            { "MARCHE", "MAR_ID" },
            { "PAA", "MAR_ID, ART_ID" },
            { "ONILAIT", "LAI_ID" },
            { "COMMANDE", "CDE_ID" },
            { "LIGNECDE", "CDE_ID, ART_ID, LIG_DATE" },
            { "PARAMETRE", "PAR_NBDEC" },
            { "MOUVEMENT", "MVT_ID" },
        };
        std::map<QString, QString> out;
        // One transaction serves all the tables. Nothing is written, and the commit below only
        // ends it.
        db::Transaction t(*db);
        for (const auto& table : tables) {
            db::Query q(t,
                QStringLiteral("SELECT * FROM %1 ORDER BY %2")
                    .arg(QLatin1String(table[0]), QLatin1String(table[1])));
            int row = 0;
            for (q.open(); !q.eof(); q.next(), ++row) {
                for (int i = 0; i < q.fieldCount(); ++i) {
                    const db::Value v = q.field(i);
                    // Seventeen significant digits tell any two doubles apart, so even a drift in
                    // the last bit shows: 0.1 + 0.2 gives 0.30000000000000004, while 0.3 gives
                    // 0.29999999999999999.
                    const QString text = v.kind() == db::Value::Kind::Double
                        ? QString::number(v.toDouble(), 'g', 17)
                        : v.toString();
                    // A key looks like ARTICLE[0].ART_STOCKQTE. Nulls get a text of their own, so
                    // a column that goes from null to 0 counts as a change.
                    out[QStringLiteral("%1[%2].%3")
                            .arg(QLatin1String(table[0]))
                            .arg(row)
                            .arg(q.columns()[size_t(i)].name)]
                        = v.isNull() ? QStringLiteral("NULL") : text;
                }
            }
        }
        t.commit();
        return out;
    }

    // The stock before of each movement of an article follows from the one before it, and
    // the article's stock from the last one.
    void expectConsistentRunningStock(qint64 articleId)
    {
        db::Transaction t(*db);
        db::Query q(t,
            QStringLiteral(
                "SELECT MVT_ID, MVT_TYPE, MVT_TYPECORR, MVT_QUANTITE, MVT_STOCKINI FROM MOUVEMENT "
                "WHERE ART_ID = :A ORDER BY MVT_ID"));
        q.setParam(QStringLiteral("A"), articleId);
        // The first movement has none before it to be checked against, so its own stock before is
        // accepted as the starting point.
        bool first = true;
        double s = 0;
        for (q.open(); !q.eof(); q.next()) {
            if (!first) {
                EXPECT_DOUBLE_EQ(q.field(4).toDouble(), s) << "movement " << q.field(0).toInt64();
            }
            // With a stock before of 10, a quantity of 5 and a sign of +1, s becomes 15, and the
            // next movement must start from 15. The sign comes from the engine's own function, so
            // the rule is not written twice. Movements are followed by MVT_ID, not by date.
            s = q.field(4).toDouble()
                + purchasing::runningStockSign(q.field(1).toString(), q.field(2).toString())
                    * q.field(3).toDouble();
            first = false;
        }
        q.close();
        t.commit();
        // An article without movements has nothing to compare its stock with, so it passes
        // unchecked.
        if (!first) {
            EXPECT_DOUBLE_EQ(article(articleId, "ART_STOCKQTE"), s);
        }
    }

    // Declared before db and so destroyed after it: the connection is gone before the object that
    // made the copy.
    testing_db::TestDatabases dbs;
    QString name;
    std::unique_ptr<db::Database> db;
    purchasing::EngineState state;
};

// Differences between two snapshots, one line each.
inline std::string differences(
    const std::map<QString, QString>& before, const std::map<QString, QString>& after)
{
    // Stays empty when the snapshots are equal, so a test can compare it with an empty text and
    // see the changed figures when it fails.
    std::string out;
    for (const auto& [k, v] : after) {
        // A changed figure reads like ARTICLE[0].ART_STOCKQTE: 10 -> 15. As rows are numbered by
        // position, one inserted in the middle shows as changes in the rows after it and as an
        // added last row.
        const auto it = before.find(k);
        if (it == before.end())
            out += "+ " + k.toStdString() + " = " + v.toStdString() + "\n";
        else if (it->second != v)
            out += "  " + k.toStdString() + ": " + it->second.toStdString() + " -> "
                + v.toStdString() + "\n";
    }
    // The first pass goes through `after` only, so figures that have disappeared need this second
    // one.
    for (const auto& [k, v] : before)
        if (!after.count(k))
            out += "- " + k.toStdString() + " = " + v.toStdString() + "\n";
    return out;
}

// An entry of `quantity` at `price` without taxes, VAT rate `vat`, dated `date`.
inline Movement entry(qint64 articleId, qint64 supplierId, double quantity, double price,
    double vat = 0, const QDate& date = QDate(2024, 3, 12))
{
    // The movement type is not set here: a test that writes this movement with insertHistory must
    // add it.
    Movement m;
    m.date = date;
    m.articleId = articleId;
    m.supplierId = supplierId;
    m.quantity = quantity;
    m.unitPrice = price;
    m.vatRate = vat;
    m.free = QStringLiteral("N");
    m.withTaxes = QStringLiteral("N");
    return m;
}

// A food exit of `quantity` at `price` (the valuation price), VAT rate `vat`.
inline Movement exitOf(qint64 articleId, double quantity, double price, double vat = 0,
    const QDate& date = QDate(2024, 3, 12))
{
    // Unlike an entry, it names no supplier, and the free and tax marks keep the defaults of
    // Movement.
    Movement m;
    m.date = date;
    m.articleId = articleId;
    m.quantity = quantity;
    m.unitPrice = price;
    m.vatRate = vat;
    m.exitType = QStringLiteral("1");
    return m;
}

} // namespace fixture
