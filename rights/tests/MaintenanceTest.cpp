/*
 * Runs the three maintenance programs of the profiles database as their command lines would:
 * rightsinit registers an establishment, rightsupgrade stamps a new version on the installations,
 * and Nettoyeur removes a retired domain. The first two do their work in the constructor, while
 * Nettoyeur connects there and deletes in FormShow. Answers to message boxes are therefore queued
 * before the object is built. The failure tests then compare the tables with their earlier state,
 * since a run is expected to apply as a whole or not at all.
 */
#include <gtest/gtest.h>

#include "platform/testing/Printers.h"

#include "platform/forms/testing/ModalScript.h"
#include "platform/system/Version.h"
#include "rights/maintenance/ProfilesStructure.h"
#include "rights/maintenance/TFmNettoyeur.h"
#include "rights/maintenance/TfmRightsinit.h"
#include "rights/maintenance/TfmRightsupgrade.h"
#include "rights/tests/ProfilesFixture.h"

namespace
{

using forms::ModalScript;
using rights_testing::ProfilesFixture;

// Shared by rightsinit, which takes ten arguments, and rightsupgrade, which takes four.
const QString kCount = QStringLiteral("Nombre de paramètres incorrect");

// ---------------------------------------------------------------- rightsinit

class Rightsinit : public ProfilesFixture
{
protected:
    // The ten arguments in the order rightsinit reads them: establishment, domain, then program,
    // database, help file and version of the application, then the same four for rightsdesk. Index
    // 7 is the profiles database itself, which the run opens and also registers as the database of
    // the PRO installation.
    QStringList args(const QString& uaj = QStringLiteral("0750001A"),
        const QString& domaine = QStringLiteral("GAL"))
    {
        return { uaj, domaine, QStringLiteral("/opt/torvel/bin/stock"),
            QStringLiteral("/srv/torvel/gal_0750001A.fdb"),
            QStringLiteral("/opt/torvel/aide/stock_alimentaire.html"), QStringLiteral("V5.0"),
            QStringLiteral("/opt/torvel/bin/rightsdesk"), path,
            QStringLiteral("/opt/torvel/aide/torvel_rightsdesk.html"), QStringLiteral("V1.0") };
    }
    // What rightsinit writes, in a stable order.
    QStringList snapshot()
    {
        // The identifiers are part of the rows, so a row deleted and inserted again would show as
        // a change, not only a row with other contents.
        return rows(QStringLiteral(
                   "SELECT ETAB_ID, UAJ, ACA_CODE, SIG_CODE FROM ETAB ORDER BY ETAB_ID"))
            + rows(QStringLiteral(
                "SELECT I.INSTALLATION_ID, I.ETAB_ID, D.COD_DOMAINE, I.FIC_BASE, I.FIC_EXE, "
                "I.FIC_AIDE, I.VERSION FROM INSTALLATION I JOIN DOMAINE D ON "
                "D.DOMAINE_ID = I.DOMAINE_ID ORDER BY I.INSTALLATION_ID"))
            + rows(QStringLiteral(
                "SELECT UTI_ETAB_ID, ETAB_ID, UTILISATEUR_ID FROM UTI_ETAB ORDER BY 1"))
            + rows(QStringLiteral("SELECT PROFIL_UTI_ID, PROFIL_ID, UTILISATEUR_ID, ETAB_ID FROM "
                                  "PROFIL_UTI ORDER BY 1"));
    }
};

TEST_F(Rightsinit, AnotherArgumentCountReadsAndWritesNothing)
{
    for (int count : { 0, 9, 11 }) {
        QStringList a = args();
        while (a.size() > count)
            a.removeLast();
        while (a.size() < count)
            a << QStringLiteral("X");
        a[7 < a.size() ? 7 : 0] = dbs.nameOf(QStringLiteral("absente.fdb")); // never opened
        ModalScript script;
        // The box opens while the constructor runs, so its answer must be queued beforehand.
        script.answer(QMessageBox::Ok);
        rights::TfmRightsinit f(a);
        EXPECT_FALSE(f.succeeded());
        EXPECT_EQ(script.texts(), QStringList { kCount }) << count;
    }
    EXPECT_TRUE(snapshot().isEmpty());
}

TEST_F(Rightsinit, RegistersTheEstablishmentOnceAndChangesNothingTheSecondTime)
{
    {
        ModalScript script; // no message at all
        rights::TfmRightsinit f(args());
        EXPECT_TRUE(f.succeeded());
    }
    const QStringList first = snapshot();
    // The identifier is read back rather than assumed, because the database hands it out; the link
    // rows below must carry the same one.
    const QString etabId = rows(QStringLiteral("SELECT ETAB_ID FROM ETAB")).value(0);
    ASSERT_FALSE(etabId.isEmpty());
    // Neither the 0 nor ZZZ comes from the arguments: they are what the run gives a new
    // establishment for these two columns.
    EXPECT_EQ(rows(QStringLiteral("SELECT UAJ, ACA_CODE, SIG_CODE FROM ETAB")),
        QStringList { QStringLiteral("0750001A|0|ZZZ") });
    // One call registers two installations, the application's and that of the profiles
    // administration, whose database is the profiles database.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT D.COD_DOMAINE, I.FIC_EXE, I.FIC_BASE, I.FIC_AIDE, I.VERSION "
                            "FROM INSTALLATION I JOIN DOMAINE D ON D.DOMAINE_ID = I.DOMAINE_ID "
                            "ORDER BY D.COD_DOMAINE")),
        (QStringList { QStringLiteral("GAL|/opt/torvel/bin/stock|/srv/torvel/gal_0750001A.fdb|"
                                      "/opt/torvel/aide/stock_alimentaire.html|V5.0"),
            QStringLiteral("PRO|/opt/torvel/bin/rightsdesk|") + path
                + QStringLiteral("|/opt/torvel/aide/torvel_rightsdesk.html|V1.0") }));
    EXPECT_EQ(rows(QStringLiteral("SELECT U.LOGIN, P.NOM_PROFIL, PU.ETAB_ID FROM PROFIL_UTI PU "
                                  "JOIN UTILISATEUR U ON U.UTILISATEUR_ID = PU.UTILISATEUR_ID "
                                  "JOIN PROFIL P ON P.PROFIL_ID = PU.PROFIL_ID")),
        QStringList { QStringLiteral("TORVEL|ADMINISTRATEUR|") + etabId });
    EXPECT_EQ(rows(QStringLiteral("SELECT U.LOGIN, UE.ETAB_ID FROM UTI_ETAB UE "
                                  "JOIN UTILISATEUR U ON U.UTILISATEUR_ID = UE.UTILISATEUR_ID")),
        QStringList { QStringLiteral("TORVEL|") + etabId });

    // GEN_ID with a step of 0 reads a generator without moving it. Firebird does not take
    // generators back on a rollback, so an insert tried and undone by the second run would still
    // show here, though not in the tables.
    const QStringList generators
        = rows(QStringLiteral("SELECT GEN_ID(GEN_ETAB_ID, 0), GEN_ID(GEN_INSTALLATION_ID, 0), "
                              "GEN_ID(GEN_UTI_ETAB_ID, 0), "
                              "GEN_ID(GEN_PROFIL_UTI_ID, 0) FROM RDB$DATABASE"));
    {
        ModalScript script;
        rights::TfmRightsinit again(args());
        EXPECT_TRUE(again.succeeded());
    }
    EXPECT_EQ(snapshot(), first);
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT GEN_ID(GEN_ETAB_ID, 0), GEN_ID(GEN_INSTALLATION_ID, 0), "
                  "GEN_ID(GEN_UTI_ETAB_ID, 0), GEN_ID(GEN_PROFIL_UTI_ID, 0) FROM RDB$DATABASE")),
        generators);
}

TEST_F(Rightsinit, AFailedCheckLeavesNothingOfTheStepsBeforeIt)
{
    struct Case {
        const char* name;
        QString prepare; // a statement run first
        QString domaine;
        QString message;
    };
    // The first case fails on its argument; the others remove one row that the run looks up. Both
    // domain failures share a message, whether the missing domain is the one asked for or PRO.
    const Case cases[] = {
        { "unknown domain", "", "XYZ", "Domaine non trouvé - Mise à jour interrompue" },
        { "no PRO domain", "DELETE FROM DOMAINE WHERE COD_DOMAINE = 'PRO'", "GAL",
            "Domaine non trouvé - Mise à jour interrompue" },
        { "no TORVEL", "DELETE FROM UTILISATEUR WHERE LOGIN = 'TORVEL'", "GAL",
            "Utilisateur TORVEL non trouvé - Mise à jour interrompue" },
        { "no ADMINISTRATEUR", "DELETE FROM PROFIL WHERE NOM_PROFIL = 'ADMINISTRATEUR'", "GAL",
            "Profil ADMINISTRATEUR non trouvé - Mise à jour interrompue" },
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A database for each case, since the rows deleted for one would make the next fail for
        // the wrong reason. The file name is numbered from profils_1.fdb.
        freshDatabase(QStringLiteral("profils_%1.fdb").arg(++n));
        if (!c.prepare.isEmpty())
            exec(c.prepare);
        {
            ModalScript script;
            script.answer(QMessageBox::Ok);
            // args() is called after the new database is made, because it puts the current `path`
            // among the arguments.
            rights::TfmRightsinit f(args(QStringLiteral("0750001A"), c.domaine));
            EXPECT_FALSE(f.succeeded());
            EXPECT_EQ(script.texts(), QStringList { c.message });
        }
        // Neither the establishment nor the application's installation stays.
        EXPECT_TRUE(rows(QStringLiteral("SELECT UAJ FROM ETAB")).isEmpty());
        EXPECT_TRUE(rows(QStringLiteral("SELECT D.COD_DOMAINE FROM INSTALLATION I JOIN DOMAINE D "
                                        "ON D.DOMAINE_ID = I.DOMAINE_ID ORDER BY 1"))
                        .isEmpty());
        EXPECT_TRUE(rows(QStringLiteral("SELECT * FROM UTI_ETAB")).isEmpty());
        EXPECT_TRUE(rows(QStringLiteral("SELECT * FROM PROFIL_UTI")).isEmpty());
    }
}

TEST_F(Rightsinit, ALastStepThatFailsLeavesNeitherTheEstablishmentNorItsInstallations)
{
    // The last insert of the run, the administrator's profile in the establishment, fails.
    exec(QStringLiteral("CREATE EXCEPTION E_REFUS 'refus'"));
    // A trigger makes the engine itself refuse the row, so the run fails at a chosen step with its
    // arguments and reference rows in order.
    exec(QStringLiteral("CREATE TRIGGER T_REFUS FOR PROFIL_UTI BEFORE INSERT AS "
                        "BEGIN EXCEPTION E_REFUS; END"));
    {
        ModalScript script;
        script.answer(QMessageBox::Ok);
        rights::TfmRightsinit f(args());
        EXPECT_FALSE(f.succeeded());
        EXPECT_EQ(script.texts(),
            QStringList { QStringLiteral(
                "Anomalie détectée - Initialisation de l'établissement interrompue") });
    }
    // The steps before the refused insert had succeeded, so empty tables mean that they were
    // rolled back with it.
    EXPECT_TRUE(snapshot().isEmpty());

    // Once the cause is gone, the run registers everything.
    exec(QStringLiteral("DROP TRIGGER T_REFUS"));
    {
        ModalScript script;
        rights::TfmRightsinit f(args());
        EXPECT_TRUE(f.succeeded());
    }
    EXPECT_EQ(
        rows(QStringLiteral("SELECT UAJ FROM ETAB")), QStringList { QStringLiteral("0750001A") });
    // One installation for GAL and one for PRO; a remnant of the failed run would raise the count.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM INSTALLATION")),
        QStringList { QStringLiteral("2") });
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM PROFIL_UTI")),
        QStringList { QStringLiteral("1") });
}

TEST_F(Rightsinit, BadValuesEndInTheAnomalyMessage)
{
    ModalScript script;
    script.answer(QMessageBox::Ok);
    // Nine characters are one too many. The failure gets the same general message as a refused
    // insert, not one about the argument.
    rights::TfmRightsinit f(args(QStringLiteral("075000123"))); // UAJ holds 8 characters
    EXPECT_FALSE(f.succeeded());
    EXPECT_EQ(script.texts(),
        QStringList {
            QStringLiteral("Anomalie détectée - Initialisation de l'établissement interrompue") });
    EXPECT_TRUE(snapshot().isEmpty());
}

TEST_F(Rightsinit, AnUnreachableDatabaseShowsTheConnectionError)
{
    QStringList a = args();
    // Index 7 is the profiles database; this name leads to no file.
    a[7] = dbs.nameOf(QStringLiteral("absente.fdb"));
    ModalScript script;
    script.answer(QMessageBox::Ok);
    rights::TfmRightsinit f(a);
    EXPECT_FALSE(f.succeeded());
    // Fatal, because the box is indexed below. Its text comes from the database layer, so it is
    // only required not to be empty.
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(script.boxes()[0].icon, QMessageBox::Critical);
    EXPECT_FALSE(script.boxes()[0].text.isEmpty());
}

// ---------------------------------------------------------------- rightsupgrade

TEST(VersionNumber, ComparesTheNumbersOfTheDottedParts)
{
    struct Case {
        const char *a, *b;
        int sign;
    };
    // Parts are compared as numbers, so 10 is above 9 although "10" sorts before "9" as text.
    // Missing parts count as 0, which makes V2 equal to V2.0.0 and an empty string equal to V0.0,
    // and the leading V may be left out.
    const Case cases[] = {
        { "V1.10", "V1.9", 1 },
        { "V1.9", "V1.10", -1 },
        { "V2.0", "V2.0", 0 },
        { "V2", "V2.0.0", 0 },
        { "V2.0.1", "V2.0", 1 },
        { "V0.0", "V1.0", -1 },
        { "5.0", "V5.0", 0 },
        { "", "V0.0", 0 },
        { "V10.0", "V9.99", 1 },
    };
    for (const Case& c : cases) {
        const int r = sys::compareVersions(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        // Only the sign of the result is promised: a return of 7 becomes 1, and -3 becomes -1.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
    }
}

class Rightsupgrade : public ProfilesFixture
{
protected:
    // Adds two establishments and four installations at chosen versions: V1.9 and V1.10 for GAL,
    // V2.0 for GS1, and V1.0 for the profiles administration. The tests pick their old and new
    // versions around these values.
    void SetUp() override
    {
        ProfilesFixture::SetUp();
        gal = domaineId(QStringLiteral("GAL"));
        gs1 = addDomaine(QStringLiteral("GS1"), QStringLiteral("Gestion Internat"));
        etabA = addEtab(QStringLiteral("0750001A"));
        etabB = addEtab(QStringLiteral("0750002B"));
        // The profiles administration's own installation, skipped by the stamping.
        addInstallation(etabA, 1, path, QStringLiteral("rightsdesk"), QStringLiteral("V1.0"));
        addInstallation(etabA, gal, QStringLiteral("/srv/gal_a.fdb"), QStringLiteral("stock"),
            QStringLiteral("V1.9"));
        // PROFIL appears in the path on purpose: this is an ordinary GAL database, and the
        // stamping tests expect it not to be taken for the profiles database.
        addInstallation(etabB, gal, QStringLiteral("/srv/PROFIL/gal_b.fdb"),
            QStringLiteral("stock"), QStringLiteral("V1.10"));
        addInstallation(etabA, gs1, QStringLiteral("/srv/gs1_a.fdb"), QStringLiteral("stock"),
            QStringLiteral("V2.0"));
    }
    // Rows come in the order SetUp inserted them: the profiles database, gal_a, gal_b, gs1_a.
    QStringList versions()
    {
        return rows(
            QStringLiteral("SELECT FIC_BASE, VERSION FROM INSTALLATION ORDER BY INSTALLATION_ID"));
    }
    qint64 gal = 0, gs1 = 0, etabA = 0, etabB = 0;
};

TEST_F(Rightsupgrade, AnotherArgumentCountTouchesNothing)
{
    const QStringList before = versions();
    // Three arguments and five, on each side of the four expected. The first list lacks the
    // database path, the second has one argument too many.
    for (const QStringList& a : { QStringList { "GAL", "V2.0", "V1.9" },
             QStringList { "GAL", "V2.0", "V1.9", path, "X" } }) {
        ModalScript script;
        script.answer(QMessageBox::Ok);
        rights::TfmRightsupgrade f(a);
        EXPECT_FALSE(f.succeeded());
        EXPECT_EQ(script.texts(), QStringList { kCount });
    }
    EXPECT_EQ(versions(), before);
}

TEST_F(Rightsupgrade, StopsBeforeStampingWhenAChecksFails)
{
    const QStringList before = versions();
    struct Case {
        const char* name;
        QStringList args;
        QStringList messages;
    };
    // The arguments are the domain, the new version, the version the installations must already
    // have reached, and the profiles database. In the second case gal_a is at V1.9 and V1.10 is
    // required, so the run stops.
    const Case cases[] = {
        { "unknown domain", { "XYZ", "V2.0", "V1.9", path },
            { "Domaine non trouvé - Mise à jour interrompue" } },
        // V1.9 is below V1.10 by its numbers (as text it would not be).
        { "installation below the old version", { "GAL", "V2.0", "V1.10", path },
            { "Mise à jour interrompue.\r\nVeuillez passer TOUTES les bases de chaque domaine en "
              "V1.10 avant de "
              "relancer la mise à jour." } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModalScript script;
        script.answer(QMessageBox::Ok);
        rights::TfmRightsupgrade f(c.args);
        EXPECT_FALSE(f.succeeded());
        EXPECT_EQ(script.texts(), c.messages);
        // The rows already good enough are not stamped either: the check comes before the first
        // update.
        EXPECT_EQ(versions(), before);
    }
}

TEST_F(Rightsupgrade, StampsEveryDomainButTheProfilesDatabaseAndCountsWhatChanged)
{
    // A second row for domain 1 at V0.0, under the other establishment. The run is expected to
    // delete it, while the V1.0 row of the same domain stays as it is.
    const qint64 stale
        = addInstallation(etabB, 1, path, QStringLiteral("rightsdesk"), QStringLiteral("V0.0"));
    ModalScript script;
    script.answer(QMessageBox::Ok);
    // V1.10 has reached V1.9 by its numbers; the GS1 row is already at V2.0.
    rights::TfmRightsupgrade f(
        { QStringLiteral("GAL"), QStringLiteral("V2.0"), QStringLiteral("V1.9"), path });
    EXPECT_TRUE(f.succeeded());
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(script.boxes()[0].icon, QMessageBox::Information);
    // Three rows are considered, since the profiles administration is left out. gal_a and gal_b
    // move to V2.0 and gs1_a is there already, hence 2 out of 3.
    EXPECT_EQ(script.boxes()[0].text,
        QStringLiteral("MAJ de version terminée ...\r\n2 MAJ effectuées sur 3."));
    // GS1 is among the rows considered although GAL was the domain named, and the profiles row
    // keeps its V1.0.
    EXPECT_EQ(versions(),
        (QStringList { path + QStringLiteral("|V1.0"), QStringLiteral("/srv/gal_a.fdb|V2.0"),
            QStringLiteral("/srv/PROFIL/gal_b.fdb|V2.0"), QStringLiteral("/srv/gs1_a.fdb|V2.0") }));
    EXPECT_TRUE(rows(
        QStringLiteral("SELECT * FROM INSTALLATION WHERE INSTALLATION_ID = :I"), { { "I", stale } })
                    .isEmpty());

    // Every row considered was changed: the short message.
    ModalScript again;
    again.answer(QMessageBox::Ok);
    // The first run left the three rows at V2.0, so V2.1 changes them all. The count is shown only
    // when it falls short of the rows considered.
    rights::TfmRightsupgrade f2(
        { QStringLiteral("GS1"), QStringLiteral("V2.1"), QStringLiteral("V2.0"), path });
    EXPECT_EQ(again.texts(), QStringList { QStringLiteral("MAJ de version terminée ...") });
}

TEST_F(Rightsupgrade, ARowThatCannotBeStampedSaysWhichAndStampsNothing)
{
    // The second row stamped fails, after the first one was.
    exec(QStringLiteral("CREATE EXCEPTION E_REFUS 'refus'"));
    // The condition lets gal_a through and refuses gal_b, so the failure comes when one update has
    // already been made.
    exec(QStringLiteral("CREATE TRIGGER T_REFUS FOR INSTALLATION BEFORE UPDATE AS "
                        "BEGIN IF (NEW.FIC_BASE = '/srv/PROFIL/gal_b.fdb') THEN EXCEPTION E_REFUS; "
                        "END"));
    const QStringList before = versions();
    ModalScript script;
    // Two boxes are expected: the first names the database whose row was refused, the second
    // reports the whole run as incomplete.
    script.answer(QMessageBox::Ok).answer(QMessageBox::Ok);
    rights::TfmRightsupgrade f(
        { QStringLiteral("GAL"), QStringLiteral("V2.0"), QStringLiteral("V1.9"), path });
    EXPECT_FALSE(f.succeeded());
    ASSERT_EQ(script.boxes().size(), 2u);
    EXPECT_EQ(script.boxes()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(script.texts(),
        (QStringList {
            QStringLiteral("Problème lors de la mise à jour du numéro de version pour la base de "
                           "donnée : \r\n/srv/PROFIL/gal_b.fdb\r\nMise à jour de la base "
                           "PROFILS.GDB incomplète.\r\nVeuillez contacter votre B.O.M.U."),
            QStringLiteral("Problème lors de la mise à jour des bases TORVEL .\r\nChangement de "
                           "version incomplet.\r\nVeuillez contacter votre B.O.M.U.") }));
    // gal_a had been stamped before the refusal and must be back at V1.9.
    EXPECT_EQ(versions(), before);
}

TEST_F(Rightsupgrade, AProfilesDatabaseDeliveredEarlierGainsTheLaunchTokenTable)
{
    // Describes the table from Firebird's system tables: name, type, length and null flag of each
    // column, by position. TRIM removes the padding of system names, and COALESCE turns the empty
    // flag of a column that allows null into 0.
    const QString columns = QStringLiteral(
        "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, F.RDB$FIELD_LENGTH, "
        "COALESCE(RF.RDB$NULL_FLAG, 0) FROM RDB$RELATION_FIELDS RF "
        "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "WHERE RF.RDB$RELATION_NAME = 'JETON_LANCEMENT' ORDER BY RF.RDB$FIELD_POSITION");
    // Read before the table is dropped, so the upgrade is measured against the structure delivered
    // with a new database rather than a copy of it kept here.
    const QStringList delivered = rows(columns);
    // Were the table absent from the delivered database, two empty lists would compare as equal
    // further down.
    ASSERT_EQ(delivered.size(), 4);
    exec(QStringLiteral("DROP TABLE JETON_LANCEMENT"));
    {
        ModalScript script;
        script.answer(QMessageBox::Ok);
        rights::TfmRightsupgrade f(
            { QStringLiteral("GAL"), QStringLiteral("V2.0"), QStringLiteral("V1.9"), path });
        EXPECT_TRUE(f.succeeded());
        EXPECT_EQ(script.boxes().size(), 1u); // the end of the stamping, nothing more
    }
    EXPECT_EQ(rows(columns), delivered);
    // The column query says nothing of keys, so the primary key is checked apart, by the name of
    // its index.
    EXPECT_EQ(rows(QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$RELATION_CONSTRAINTS "
                                  "WHERE RDB$RELATION_NAME = 'JETON_LANCEMENT' "
                                  "AND RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'")),
        QStringList { QStringLiteral("PK_JETON_LANCEMENT") });

    // Up to date: a second run adds nothing.
    db::Database again { QStringLiteral("again") };
    again.attach(path, db::Credentials::suite());
    // The list returned is empty when the structure needed nothing, which shows that the upgrade
    // can be run again on the same database.
    EXPECT_TRUE(rights::upgradeProfilesStructure(again).isEmpty());
}

TEST_F(Rightsupgrade, WithoutEstablishmentEndsSilently)
{
    exec(QStringLiteral("DELETE FROM ETAB"));
    // Taken after the deletion, so that the comparison shows only what the run itself does.
    const QStringList before = versions();
    ModalScript script;
    // With no answer queued, the run must end without a box, yet it does not count as a success.
    rights::TfmRightsupgrade f(
        { QStringLiteral("GAL"), QStringLiteral("V2.0"), QStringLiteral("V1.0"), path });
    EXPECT_FALSE(f.succeeded());
    EXPECT_EQ(versions(), before);
}

TEST_F(Rightsupgrade, AnUnreachableDatabaseShowsTwoErrors)
{
    const QString missing = dbs.nameOf(QStringLiteral("absente.fdb"));
    ModalScript script;
    script.answer(QMessageBox::Ok).answer(QMessageBox::Ok);
    rights::TfmRightsupgrade f(
        { QStringLiteral("GAL"), QStringLiteral("V2.0"), QStringLiteral("V1.0"), missing });
    ASSERT_EQ(script.boxes().size(), 2u);
    // The first box carries the connection error; only this second one, which ends with the path
    // given, is compared word for word.
    EXPECT_EQ(script.boxes()[1].text,
        QStringLiteral("Installation de TORVEL incomplète.\r\nImpossible de se "
                       "connecter à la base de données:\r\n")
            + missing);
}

// ---------------------------------------------------------------- Nettoyeur

class Nettoyeur : public ProfilesFixture
{
protected:
    QStringList etabs() { return rows(QStringLiteral("SELECT UAJ FROM ETAB ORDER BY UAJ")); }
    // Gives a user both links to an establishment, membership and profile 1. These rows depend on
    // the establishment, so the clean-up has to remove them along with it.
    void attach(qint64 user, qint64 etab)
    {
        exec(QStringLiteral("INSERT INTO UTI_ETAB (ETAB_ID, UTILISATEUR_ID) VALUES (:E, :U)"),
            { { "E", etab }, { "U", user } });
        exec(QStringLiteral(
                 "INSERT INTO PROFIL_UTI (PROFIL_ID, UTILISATEUR_ID, ETAB_ID) VALUES (1, :U, :E)"),
            { { "E", etab }, { "U", user } });
    }
    // The constructor shows this notice before it looks for the database, so it comes first even
    // when the start then fails.
    const QString kStart = QStringLiteral("Nettoyeur - mise à jour de la base profils.gdb");
};

TEST_F(Nettoyeur, RemovesTheRetiredDomainAndTheEstablishmentsLeftWithoutInstallation)
{
    const qint64 gs9 = addDomaine(QStringLiteral("GS9"), QStringLiteral("Ancienne gestion"));
    const qint64 gal = domaineId(QStringLiteral("GAL"));
    // Three situations: an establishment whose one installation is of GS9, one that never had any,
    // and one that also has GAL. Only the last may stay.
    const qint64 onlyGs9 = addEtab(QStringLiteral("0750001A"));
    const qint64 never = addEtab(QStringLiteral("0750002B"));
    const qint64 both = addEtab(QStringLiteral("0750003C"));
    addInstallation(
        onlyGs9, gs9, QStringLiteral("/srv/a.fdb"), QStringLiteral("x"), QStringLiteral("V1.0"));
    addInstallation(
        both, gs9, QStringLiteral("/srv/c9.fdb"), QStringLiteral("x"), QStringLiteral("V1.0"));
    addInstallation(
        both, gal, QStringLiteral("/srv/c.fdb"), QStringLiteral("x"), QStringLiteral("V1.0"));
    attach(1, onlyGs9);
    attach(1, never);
    attach(1, both);

    ModalScript script;
    script.answer(QMessageBox::Ok);
    // No path is passed: the program takes the profiles database from the settings, as the tests
    // that change that entry show.
    rights::TFmNettoyeur f;
    ASSERT_TRUE(f.ready());
    // Called by hand, since the window is never shown here; the deletions happen in this call,
    // once ready() has confirmed the connection.
    f.FormShow();
    EXPECT_TRUE(f.succeeded());
    EXPECT_EQ(script.texts(), QStringList { kStart });
    // The establishment without any installation goes too, not only the one that loses its last
    // with GS9.
    EXPECT_EQ(etabs(), QStringList { QStringLiteral("0750003C") });
    EXPECT_EQ(rows(QStringLiteral("SELECT ETAB_ID FROM UTI_ETAB")),
        QStringList { QString::number(both) });
    EXPECT_EQ(rows(QStringLiteral("SELECT ETAB_ID FROM PROFIL_UTI")),
        QStringList { QString::number(both) });
    EXPECT_EQ(rows(QStringLiteral("SELECT D.COD_DOMAINE FROM INSTALLATION I JOIN DOMAINE D "
                                  "ON D.DOMAINE_ID = I.DOMAINE_ID")),
        QStringList { QStringLiteral("GAL") });
    // Only the links to the removed establishments disappear; the user who held them stays.
    EXPECT_EQ(rows(QStringLiteral("SELECT LOGIN FROM UTILISATEUR")),
        QStringList { QStringLiteral("TORVEL") });
    (void)never;
}

TEST_F(Nettoyeur, ADeletionThatFailsShowsTheEnginesErrorAndDeletesNothing)
{
    const qint64 gs9 = addDomaine(QStringLiteral("GS9"), QStringLiteral("Ancienne gestion"));
    const qint64 gone = addEtab(QStringLiteral("0750001A"));
    addInstallation(
        gone, gs9, QStringLiteral("/srv/a.fdb"), QStringLiteral("x"), QStringLiteral("V1.0"));
    attach(1, gone);
    exec(QStringLiteral("CREATE EXCEPTION E_REFUS 'suppression refusée'"));
    // Refuses the deletion of establishments, a step that comes after the installations of GS9
    // have been deleted.
    exec(QStringLiteral(
        "CREATE TRIGGER T_REFUS FOR ETAB BEFORE DELETE AS BEGIN EXCEPTION E_REFUS; END"));

    ModalScript script;
    script.answer(QMessageBox::Ok).answer(QMessageBox::Ok);
    rights::TFmNettoyeur f;
    ASSERT_TRUE(f.ready());
    f.FormShow();
    EXPECT_FALSE(f.succeeded());
    ASSERT_EQ(script.boxes().size(), 2u);
    EXPECT_EQ(script.boxes()[1].icon, QMessageBox::Critical);
    // The engine surrounds the exception's text with its own, so the check looks for the text
    // inside the message.
    EXPECT_TRUE(script.boxes()[1].text.contains(QStringLiteral("suppression refusée")))
        << script.boxes()[1].text.toStdString();
    // The installation deleted first is back with the rest.
    EXPECT_EQ(etabs(), QStringList { QStringLiteral("0750001A") });
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM INSTALLATION")),
        QStringList { QStringLiteral("1") });
    EXPECT_EQ(
        rows(QStringLiteral("SELECT COUNT(*) FROM UTI_ETAB")), QStringList { QStringLiteral("1") });
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM PROFIL_UTI")),
        QStringList { QStringLiteral("1") });
}

TEST_F(Nettoyeur, WithoutTheRetiredDomainDeletesNothing)
{
    addEtab(QStringLiteral("0750002B")); // no installation, but no GS9 either
    ModalScript script;
    script.answer(QMessageBox::Ok);
    rights::TFmNettoyeur f;
    ASSERT_TRUE(f.ready());
    f.FormShow();
    // The same kind of establishment is removed when GS9 exists: without the retired domain the
    // program does not look for establishments to clear.
    EXPECT_EQ(etabs(), QStringList { QStringLiteral("0750002B") });
}

TEST_F(Nettoyeur, WithoutTheSettingsEntryStops)
{
    // Removes the entry that holds the path of the profiles database.
    sys::Settings::remove(sys::keys::Pelgar, sys::keys::ProfilesPath);
    ModalScript script;
    script.answer(QMessageBox::Ok).answer(QMessageBox::Ok);
    rights::TFmNettoyeur f;
    // Both boxes come from the constructor, so FormShow is not called: there is no database to
    // work on.
    EXPECT_FALSE(f.ready());
    EXPECT_EQ(script.texts(),
        (QStringList { kStart,
            QStringLiteral("L'installation de l'application TORVEL est incomplète.\r\n"
                           "La référence de la base PROFILS est incorrecte.\r\n"
                           "Veuillez contacter votre B.O.M.U.") }));
}

TEST_F(Nettoyeur, AnUnreachableDatabaseShowsItsError)
{
    // Here the entry exists but leads to no file, so the failure comes from the connection and not
    // from the settings.
    sys::Settings::setValue(
        sys::keys::Pelgar, sys::keys::ProfilesPath, dbs.nameOf(QStringLiteral("absente.fdb")));
    ModalScript script;
    script.answer(QMessageBox::Ok).answer(QMessageBox::Ok);
    rights::TFmNettoyeur f;
    EXPECT_FALSE(f.ready());
    ASSERT_EQ(script.boxes().size(), 2u);
    EXPECT_EQ(script.boxes()[1].icon, QMessageBox::Critical);
}

} // namespace
