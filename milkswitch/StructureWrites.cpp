// The switch-over's schema work: the working objects set up, the new categories inserted,
// the working objects dropped. Each group of InitialiseBascule and BasculeAutomatique is a
// save of its own, since the next one works on the schema it changed.
#include "milkswitch/Failure.h"
#include "milkswitch/Statements.h"
#include "milkswitch/TdmStructureBD.h"
#include "milkswitch/VersionStates.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"

namespace milkswitch
{

namespace
{

// Used by both ways of switching. The table is created in their first save and gets its row only
// in their last.
const QString kCreateVersions
    = QStringLiteral("create table VERSIONS_BASE ( VERSION   char(10)     not null, "
                     "constraint PK_VERSIONS_BASE primary key (VERSION)) ");

} // namespace

// Prepares the database for a mapping entered by the user: old and new categories stand side by
// side in ONILAIT, and OLD_ONILAIT and two extra article columns hold the mapping. The version row
// is written last, so a run broken off after the first save leaves VERSIONS_BASE without a row.
void TdmStructureBD::InitialiseBascule()
{
    group([](db::Save& s) {
        run(s, kCreateVersions);
        run(s,
            "create table OLD_ONILAIT ( LAI_ID integer not null, LAI_CODE char(1) not null, "
            "LAI_LIBELLE varchar(75), LAI_MONTANT numeric(10,4), LAI_UNITE varchar(7), "
            "NEW_ONILAIT integer not null, constraint PK_oONILAIT primary key (LAI_ID), "
            "constraint U_oLAI_CODE unique (LAI_CODE))");
        // The article's new category and equivalence are kept beside the current ones, which stay
        // untouched here.
        run(s, "alter table article add new_lai_id integer, add new_art_eqm numeric(9,5)");
        run(s, "alter table onilait add lai_code_temp char(1), add lai_montant_temp numeric(10,5)");
    });
    group([](db::Save& s) {
        // Codes and amounts wait in the temporary columns while the real ones are dropped and
        // created again with a wider type.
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
        // Each article starts out mapped to its present category and equivalence.
        run(s, "update article set new_lai_id = lai_id, new_art_eqm = art_eqm");
        // Copied before the renaming below: OLD_ONILAIT keeps the plain "V", and its one-character
        // code could not hold "V*". NEW_ONILAIT starts as the category's own key.
        run(s,
            "insert into old_onilait (lai_id, lai_code, lai_libelle, lai_montant, lai_unite, "
            "new_onilait) select lai_id, lai_code, lai_libelle, lai_montant, lai_unite, lai_id "
            "from onilait");
        // The new list has a "V" of its own: the old one is kept as "V*".
        run(s, "update onilait set lai_code = 'V*' where lai_code = 'V'");
        // Inserted after the copy, so OLD_ONILAIT receives the old categories only.
        InsereNouvellesCategories(s);
    });
    group([](db::Save& s) {
        run(s, "alter table onilait drop lai_code_temp, drop lai_montant_temp");
        // Possible only now that the rows have their codes and amounts; the unique constraint
        // likewise needs the "V" already renamed.
        run(s, "alter table ONILAIT alter LAI_CODE set not null, alter LAI_MONTANT set not null");
        run(s, "alter table ONILAIT add constraint U_LAI_CODE UNIQUE (lai_code)");
    });
    group([](db::Save& s) {
        run(s, "insert into versions_base (version) values (:version)",
            { { "VERSION", kVersionPrepared } });
    });
}

// Does the whole switch in one go, for a database where no article has a category. Nothing has to
// be mapped, so the old rows are deleted and no working objects are made.
void TdmStructureBD::BasculeAutomatique()
{
    group([](db::Save& s) {
        run(s, kCreateVersions);
        run(s, "delete from onilait");
    });
    group([](db::Save& s) {
        // The table is empty at this point, so the new columns can be not null from the start,
        // without temporary copies.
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
        // Goes straight to the finished state, as there are no steps left for the user.
        run(s, "insert into versions_base (version) values (:version)",
            { { "VERSION", kVersionFinished } });
    });
}

// Adds the new categories in the caller's save, reusing one query with fresh parameters for each.
// LAI_ID is not among the columns, so the key is left to the database; the nine quantities start
// at 0.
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

// Works in the caller's save, so the working objects go together with whatever else that save
// holds. A failure is rethrown with a French prefix, which also makes the caller's save fail.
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
