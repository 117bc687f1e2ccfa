/*
 * Runs the toolbox's database helpers against a real Firebird database: running a query with a
 * message box on failure, looking up an error text, reconnecting, and drawing a generator value.
 * The fixture attaches profils to a copy of the profiles database before each test, and the tests
 * open their own transactions on it. Where a box is expected, a ModalScript receives its answer
 * beforehand and then reports the texts and icons that were shown. The helpers signal trouble
 * through return values and fallback texts, so no test here expects an exception.
 */
#include <gtest/gtest.h>

#include "platform/testing/Printers.h"

#include <memory>

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/forms/testing/ModalScript.h"
#include "platform/testing/TestDatabases.h"
#include "rights/toolbox/UBOTorvel.h"

namespace
{

using namespace rights;
using forms::ModalScript;

// GoogleTest builds a new fixture for each test, so a row committed or a generator advanced in one
// test does not reach the next.
class ToolboxDb : public ::testing::Test
{
protected:
    void SetUp() override
    {
        name = dbs.copy(QStringLiteral("profiles"));
        profils.attach(name, db::Credentials::suite());
    }

    // Members are destroyed in reverse order, so profils goes before dbs, which supplied the copy
    // it is attached to. Keep dbs declared first.
    testing_db::TestDatabases dbs;
    QString name;
    db::Database profils { QStringLiteral("IBDtbTorvel") };
};

TEST_F(ToolboxDb, OuvreRequeteMsgGivesOneZeroOrMinusOne)
{
    struct Case {
        const char* name;
        QString sql;
        QString emptyText, failureText;
        int result;
        // Texts of the boxes expected, in order. An empty list means that the helper must stay
        // silent and only return its result.
        QStringList boxes;
    };
    const QString vide = QStringLiteral("Aucun domaine");
    const QString echec = QStringLiteral("Lecture impossible");
    const Case cases[] = {
        { "rows", "SELECT COD_DOMAINE FROM DOMAINE ORDER BY COD_DOMAINE", vide, echec, 1, {} },
        { "no row, text", "SELECT COD_DOMAINE FROM DOMAINE WHERE DOMAINE_ID = 0", vide, echec, 0,
            { vide } },
        { "no row, no text", "SELECT COD_DOMAINE FROM DOMAINE WHERE DOMAINE_ID = 0", {}, echec, 0,
            {} },
        { "failure, text", "SELECT X FROM TABLE_ABSENTE", vide, echec, -1, { echec } },
        { "failure, no text", "SELECT X FROM TABLE_ABSENTE", vide, {}, -1, {} },
    };
    db::Transaction t(profils);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModalScript script;
        // Answers are queued before the call, one for each expected box, because the box is modal
        // and opens inside OuvreRequeteMsg.
        for (int i = 0; i < c.boxes.size(); ++i)
            script.answer(QMessageBox::Ok);
        db::Query q(t, c.sql);
        EXPECT_EQ(OuvreRequeteMsg(q, c.emptyText, c.failureText), c.result);
        EXPECT_EQ(script.texts(), c.boxes);
        for (const auto& box : script.boxes())
            EXPECT_EQ(box.icon, QMessageBox::Critical);
        // The query stays open only when there is a row to read. With DOMAINE_ID = 0 the select
        // succeeds but finds nothing, so the result is 0 and the query is closed again.
        EXPECT_EQ(q.isOpen(), c.result == 1);
        if (c.result == 1) {
            // The row is readable without a further fetch: OuvreRequeteMsg leaves the query on its
            // first row.
            EXPECT_EQ(q.field(0).toString(), QStringLiteral("GAL"));
        }
    }
}

TEST_F(ToolboxDb, ExecRequeteMsgLeavesTheCommitToTheCaller)
{
    {
        db::Transaction t(profils);
        db::Query q(
            t, QStringLiteral("UPDATE DOMAINE SET NOM_DOMAINE = :N WHERE COD_DOMAINE = 'GAL'"));
        q.setParam(QStringLiteral("N"), QStringLiteral("Cantine"));
        ModalScript script;
        EXPECT_EQ(ExecRequeteMsg(q, QStringLiteral("Echec")), 1);
        EXPECT_TRUE(t.active());
        // Undoing the update here works only if ExecRequeteMsg has not committed it; the read at
        // the end of the test would otherwise find "Cantine".
        t.rollback();
    }
    {
        // A duplicate domain code fails: the text is shown, nothing is rolled back.
        db::Transaction t(profils);
        db::Query q(t,
            QStringLiteral("INSERT INTO DOMAINE (COD_DOMAINE, NOM_DOMAINE, ICO_DOMAINE) "
                           "VALUES ('GAL', 'Doublon', 'x')"));
        ModalScript script;
        script.answer(QMessageBox::Ok);
        EXPECT_EQ(ExecRequeteMsg(q, QStringLiteral("Ajout impossible")), -1);
        EXPECT_EQ(script.texts(), QStringList { QStringLiteral("Ajout impossible") });
        EXPECT_TRUE(t.active());
        // An empty text suppresses the box but not the result, so -1 is still returned and no
        // answer is queued.
        db::Query silent(t, QStringLiteral("UPDATE TABLE_ABSENTE SET X = 1"));
        EXPECT_EQ(ExecRequeteMsg(silent, QString()), -1);
    }
    db::Transaction t(profils);
    db::Query check(t, QStringLiteral("SELECT NOM_DOMAINE FROM DOMAINE WHERE COD_DOMAINE = 'GAL'"));
    check.open();
    EXPECT_EQ(check.field(0).toString(), QStringLiteral("Gestion Alimentaire"));
}

TEST_F(ToolboxDb, LibelleErreurJoinsTheThreeLinesOrGivesTheDefault)
{
    {
        // A row that exists but holds only empty or NULL lines. It is committed because the
        // lookups below run in another transaction.
        db::Transaction t(profils);
        db::Query q(t,
            QStringLiteral("INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('TESTVIDEXXXX', '', "
                           "'', NULL)"));
        q.execute();
        t.commit();
    }
    db::Transaction t(profils);
    // One query serves all four lookups, so LibelleErreur has to leave it ready for another code,
    // whether or not the last one was found.
    db::Query rech(t, kRechErrSql, QStringLiteral("IBQryRechErr"));
    EXPECT_EQ(LibelleErreur(rech, QStringLiteral("GENE0005XXXX")),
        QStringLiteral("Impossible de lire les domaines installés dans l'établissement.\r\n"
                       "Retentez votre demande.\r\n"
                       "Si l'erreur se reproduit, contactez votre B.O.M.U."));
    // Missing lines stay empty between the line breaks.
    EXPECT_EQ(LibelleErreur(rech, QStringLiteral("PROI0016XXXX")),
        QStringLiteral("Confirmez-vous la modification du nom du domaine ?\r\n\r\n"));
    // An unknown code and a row without any text give the same default.
    EXPECT_EQ(LibelleErreur(rech, QStringLiteral("ABSENT00XXXX")), kLibelleErreurDefaut);
    EXPECT_EQ(LibelleErreur(rech, QStringLiteral("TESTVIDEXXXX")), kLibelleErreurDefaut);
    EXPECT_TRUE(kLibelleErreurDefaut.endsWith(QLatin1String("B.O.M.U. ")));

    // The table is missing, so the read itself fails. That gives kLibelleErreurBase, a different
    // text from the one for a code that is not found.
    db::Query broken(
        t, QStringLiteral("SELECT LIB1, LIB2, LIB3 FROM ERREUR_ABSENTE WHERE COD = :PCOD_ERR"));
    EXPECT_EQ(LibelleErreur(broken, QStringLiteral("GENE0005XXXX")), kLibelleErreurBase);
    EXPECT_TRUE(kLibelleErreurBase.endsWith(QLatin1String("B.O.M.U.")));
}

TEST_F(ToolboxDb, ConnecteBaseProfilsReconnectsOrSaysWhy)
{
    ModalScript script;
    // SetUp has already attached profils, so this call starts from a live connection and must end
    // with one.
    EXPECT_TRUE(ConnecteBaseProfils(profils, name));
    EXPECT_TRUE(profils.connected());

    const QString missing = dbs.nameOf(QStringLiteral("absente.fdb"));
    script.answer(QMessageBox::Ok);
    EXPECT_FALSE(ConnecteBaseProfils(profils, missing));
    // The earlier connection is not kept when the new one fails: the caller is left with a
    // detached database.
    EXPECT_FALSE(profils.connected());
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(script.boxes()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(script.boxes()[0].text,
        QStringLiteral("Installation de TORVEL incomplète.\r\n"
                       "Impossible de se connecter à la base de données:\r\n")
            + missing + QStringLiteral("\r\nLe fichier de la base de données est introuvable."));
}

TEST_F(ToolboxDb, GetIdentDrawsTheNamedGeneratorOrMinusOne)
{
    // Firebird generators stand outside transaction control, so a rollback would not give these
    // numbers back. The expected 2 and then 3 rely on the fresh copy.
    db::Transaction t(profils);
    const qint64 first = GetIdent(t, QStringLiteral("GEN_PROFIL_ID"));
    EXPECT_EQ(first, 2); // the delivered profile holds 1
    EXPECT_EQ(GetIdent(t, QStringLiteral("GEN_PROFIL_ID")), first + 1);
    EXPECT_EQ(GetIdent(t, QStringLiteral("GEN_INCONNU")), -1);
    // A name that carries SQL text is refused with -1 just like an unknown generator, even though
    // it begins like a generator name.
    EXPECT_EQ(GetIdent(t, QStringLiteral("GEN_ETAB_ID,0) FROM ETAB--")), -1);
}

} // namespace
