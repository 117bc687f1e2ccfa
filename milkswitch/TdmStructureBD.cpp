#include "milkswitch/TdmStructureBD.h"

#include "milkswitch/Failure.h"
#include "milkswitch/Statements.h"
#include "milkswitch/VersionStates.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"

namespace milkswitch
{

namespace
{

const QString kCreateVersions
    = QStringLiteral("create table VERSIONS_BASE ( VERSION   char(10)     not null, "
                     "constraint PK_VERSIONS_BASE primary key (VERSION)) ");

} // namespace

const std::vector<NewCategory>& nouvellesCategories()
{
    static const QString grana = QStringLiteral("\"Grana Padano\" et \"Parmigiano Reggiano");
    static const std::vector<NewCategory> rows = {
        { "IA", "Lait nature traité thermiquement", 0.1815, "Litre" },
        { "IAZ", "Lait nature traité thermiquement en 20 cl (ZEP REP ZUS)", 0.13541, "20 cl" },
        { "IB", "Lait traité thermiquement chocolaté additionné jus de fruits ou aromatisé", 0.1815,
            "Litre" },
        { "IBZ", "Lait traité therm. chocolaté, jus fruits ou aromatisé, 20 cl (ZEP REP ZUS)",
            0.12461, "20 cl" },
        { "IC", "Produits à base de lait fermenté", 0.1815, "Kg" },
        { "II", "Produits à base de lait", 0.1634, "Kg" },
        { "III", "Fromages frais et transformés", 0.5445, "Kg" },
        { "IV", grana + "\"", 1.6314, "Kg" },
        { "V", "Fromages ne relevant pas des catégories III et IV", 1.3885, "Kg" },
        { "IAB", "Lait nature Bio traité thermiquement", 0.3315, "Litre" },
        { "IABZ", "Lait nature Bio traité thermiquement en 20 cl (ZEP REP ZUS)", 0.16541, "20 cl" },
        { "IBB", "Lait Bio traité thermiquement, chocolaté, + jus de fruits ou aromatisé", 0.3015,
            "Litre" },
        { "IBBZ", "Lait Bio traité therm. choc., jus fruits ou arom., 20 cl (ZEP REP ZUS)", 0.14861,
            "20 cl" },
        { "ICB", "Produits à base de lait fermenté Bio", 0.3015, "Kg" },
        { "IIB", "Produits à base de lait Bio", 0.2634, "Kg" },
        { "IIIB", "Fromages frais et transformés Bio", 0.9945, "Kg" },
        { "IVB", grana + " Bio\"", 2.6314, "Kg" },
        { "VB", "Fromages Bio ne relevant pas des catégories III et IV", 2.3885, "Kg" },
    };
    return rows;
}

TdmStructureBD::TdmStructureBD(db::Database& database, SchemaGuard guard)
    : database_(database)
    , guard_(std::move(guard))
{
}

bool TdmStructureBD::ExisteArticleOnilait()
{
    db::Transaction read(database_, db::TransactionOptions::freshReadNoWait(), "trLecture");
    db::Query q(read, QStringLiteral("select first 1 art_id from article where lai_id is not null"),
        QStringLiteral("qrTravail"));
    q.open();
    return !q.eof();
}

void TdmStructureBD::group(const std::function<void(db::Save&)>& statements)
{
    if (guard_)
        guard_();
    db::runRecovering({ &database_ }, statements, QStringLiteral("trMaj"));
}

void TdmStructureBD::InitialiseBascule()
{
    group([](db::Save& s) {
        run(s, kCreateVersions);
        run(s,
            "create table OLD_ONILAIT ( LAI_ID integer not null, LAI_CODE char(1) not null, "
            "LAI_LIBELLE varchar(75), LAI_MONTANT numeric(10,4), LAI_UNITE varchar(7), "
            "NEW_ONILAIT integer not null, constraint PK_oONILAIT primary key (LAI_ID), "
            "constraint U_oLAI_CODE unique (LAI_CODE))");
        run(s, "alter table article add new_lai_id integer, add new_art_eqm numeric(9,5)");
        run(s, "alter table onilait add lai_code_temp char(1), add lai_montant_temp numeric(10,5)");
    });
    group([](db::Save& s) {
        run(s, "update onilait set lai_code_temp = lai_code, lai_montant_temp = lai_montant");
    });
    // The columns come back last in the table, nullable until they are filled.
    group([](db::Save& s) {
        run(s, "alter table onilait drop lai_code, drop lai_montant");
        run(s,
            "alter table ONILAIT add LAI_CODE VARCHAR(6), add LAI_MONTANT NUMERIC(10,5), "
            "add LAI_REGL CHAR(1)");
    });
    group([](db::Save& s) {
        run(s, "update onilait set lai_code = lai_code_temp, lai_montant = lai_montant_temp");
        run(s, "update article set new_lai_id = lai_id, new_art_eqm = art_eqm");
        run(s,
            "insert into old_onilait (lai_id, lai_code, lai_libelle, lai_montant, lai_unite, "
            "new_onilait) select lai_id, lai_code, lai_libelle, lai_montant, lai_unite, lai_id "
            "from onilait");
        // The new list has a "V" of its own: the old one is kept as "V*".
        run(s, "update onilait set lai_code = 'V*' where lai_code = 'V'");
        InsereNouvellesCategories(s);
    });
    group([](db::Save& s) {
        run(s, "alter table onilait drop lai_code_temp, drop lai_montant_temp");
        run(s, "alter table ONILAIT alter LAI_CODE set not null, alter LAI_MONTANT set not null");
        run(s, "alter table ONILAIT add constraint U_LAI_CODE UNIQUE (lai_code)");
    });
    group([](db::Save& s) {
        run(s, "insert into versions_base (version) values (:version)",
            { { "VERSION", kVersionPrepared } });
    });
}

void TdmStructureBD::BasculeAutomatique()
{
    group([](db::Save& s) {
        run(s, kCreateVersions);
        run(s, "delete from onilait");
    });
    group([](db::Save& s) {
        run(s, "alter table onilait drop lai_code, drop lai_montant");
        run(s,
            "alter table ONILAIT add LAI_CODE VARCHAR(6) not null, "
            "add LAI_MONTANT NUMERIC(10,5) not null, add LAI_REGL CHAR(1)");
    });
    group([](db::Save& s) { InsereNouvellesCategories(s); });
    group([](db::Save& s) {
        run(s, "alter table ONILAIT add constraint U_LAI_CODE UNIQUE (lai_code)");
    });
    group([](db::Save& s) {
        run(s, "insert into versions_base (version) values (:version)",
            { { "VERSION", kVersionFinished } });
    });
}

void TdmStructureBD::InsereNouvellesCategories(db::Save& save)
{
    db::Query q(save.transaction(),
        QStringLiteral(
            "insert into onilait (lai_code, lai_libelle, lai_montant, lai_unite, lai_regl, "
            "lai_qtetp1, lai_qtebp1, lai_qterp1, lai_qtetp2, lai_qtebp2, lai_qterp2, "
            "lai_qtetp3, lai_qtebp3, lai_qterp3) values (:lai_code, :lai_libelle, :lai_montant, "
            ":lai_unite, 'O', 0,0,0,0,0,0,0,0,0)"),
        QStringLiteral("sqlInitBasc"));
    for (const NewCategory& c : nouvellesCategories()) {
        q.setParams({ { "LAI_CODE", c.code }, { "LAI_LIBELLE", c.libelle },
            { "LAI_MONTANT", c.montant }, { "LAI_UNITE", c.unite } });
        q.execute();
    }
}

void TdmStructureBD::SupprimeObjetsTravail(db::Save& save)
{
    try {
        run(save, "alter table article drop new_lai_id, drop new_art_eqm");
        run(save, "drop table old_onilait");
    } catch (const std::exception& e) {
        throw Failure(QStringLiteral("Erreur lors de la mise à jour de la B.D. : "), e);
    }
}

} // namespace milkswitch
