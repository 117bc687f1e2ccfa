/*
 * Seeds a test database with linked stock rows and compares values read back from it with expected
 * ones. fillStock runs a single list of INSERT statements, in which later rows name earlier ones
 * by literal id. sameValue then judges one value at a time, by the kind of the expected one. Both
 * functions are inline and keep no state, so several test sources can include them.
 */
#pragma once
#include <QDate>
#include <QStringList>

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/db/tests/DbTestSupport.h"

namespace stocktest
{

// Rows in every table that the main data module reads, beside the delivered ones.
inline void fillStock(db::Database& d)
{
    // The order of the list matters, because the ids are written out and not read back: ARTICLE
    // names unit, location and supplier 1, then PAA, LIGNECDE and MOUVEMENT name article 1. The
    // tables must therefore number their first added row 1, so a second call on the same database
    // would not give rows linked in the same way. TAX_ID 2 and ACT_ID 1 are used without an
    // earlier insert in this list fixing them.
    testing_db::exec(d,
        {
            QStringLiteral("INSERT INTO UNITE (UNI_LIBELLE) VALUES ('litre')"),
            QStringLiteral("INSERT INTO LOCALISATION (LOC_LIBELLE) VALUES ('Réserve')"),
            QStringLiteral("INSERT INTO TAXEM (TXM_LIBELLE, TXM_TAUX) VALUES ('Taxe lait', 0.02)"),
            QStringLiteral("INSERT INTO TAXE (TAX_LIBELLE, TAX_TAUX) VALUES ('Taxe 2', 2)"),
            QStringLiteral("INSERT INTO NATURESORTIE (NAT_LIBELLE) VALUES ('Dégustation')"),
            QStringLiteral("INSERT INTO JUSTIFICATIF (JUS_LIBELLE) VALUES ('Bon de sortie')"),
            QStringLiteral("INSERT INTO FOURNISSEUR (FOU_LIBELLE) VALUES ('Laiterie du Val')"),
            QStringLiteral("INSERT INTO ARTICLE (ART_CODE, ART_LIBELLE, UNI_ID, LOC_ID, TVA_ID, "
                           "TAX_ID, TXM_ID, FOU_ID, "
                           "ART_STOCKQTE) VALUES ('LAI01', 'Lait entier', 1, 1, 1, 2, 1, 1, 10)"),
            QStringLiteral(
                "INSERT INTO MARCHE (MAR_CODE, MAR_LIBELLE, MAR_DEBUT, MAR_FIN, MAR_TYPE) "
                "VALUES ('M01', 'Produits laitiers', '2026-01-01', '2026-12-31', 'GC')"),
            QStringLiteral(
                "INSERT INTO PAA (MAR_ID, ART_ID, FOU_ID, PAA_PAA) VALUES (1, 1, 1, 500)"),
            QStringLiteral("INSERT INTO COMMANDE (CDE_ID, FOU_ID, CDE_ETAT, CDE_DATE) VALUES "
                           "(202600001, 1, 'A', '2026-03-02')"),
            QStringLiteral("INSERT INTO LIGNECDE (CDE_ID, ART_ID, LIG_DATE, LIG_QTECDE, "
                           "LIG_QTELIVREE, LIG_ETAT) "
                           "VALUES (202600001, 1, '2026-03-09', 40, 0, 'A')"),
            QStringLiteral("INSERT INTO MOUVEMENT (MVT_DATE, ART_ID, ACT_ID, FOU_ID, MAR_ID, "
                           "MVT_TYPE, MVT_QUANTITE, MVT_TVA, "
                           "MVT_PU) VALUES ('2026-03-02', 1, 1, 1, 1, 'E', 10, 5.5, 0.9)"),
            QStringLiteral("INSERT INTO ACTIVITE (ACT_LIBELLE) VALUES ('CENTRE DE LOISIRS')"),
            QStringLiteral("INSERT INTO JOURSREELS (ACT_ID, JRF_NUMPER, JRF_NUMMOIS, JRF_NBJRMOIS) "
                           "VALUES (1, 1, 1, 3)"),
            QStringLiteral(
                "INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID, EFF_DATE, EFF_NBRMIDI) "
                "VALUES ('J', 2, 1, '2026-03-02', 210)"),
            QStringLiteral("INSERT INTO FCJ (FCJ_DATE, FCJ_NBREPMIDI) VALUES ('2026-03-02', 210)"),
            QStringLiteral(
                "INSERT INTO HISTORIQUE (HIS_DATE, HIS_NUMMVT, HIS_ANNEE, HIS_ARTCODE, ACT_ID, "
                "HIS_TYPE, "
                "HIS_QUANTITE, HIS_TVA) VALUES ('2025-06-02', 1, 2025, 'LAI01', 1, 'E', 8, 5.5)"),
        });
}

// The same value for the purpose of a test: numbers by value, dates by day, text as text.
inline bool sameValue(const db::Value& have, const db::Value& want)
{
    // Null equals only null: a null against 0 or an empty text is a difference. Settling this
    // first keeps nulls out of the conversions below.
    if (want.isNull() || have.isNull())
        return want.isNull() && have.isNull();
    // The expected value picks the comparison and the other one is converted to it, so the order
    // of the arguments counts when the kinds differ.
    switch (want.kind()) {
    case db::Value::Kind::Double:
    case db::Value::Kind::Numeric:
        // A tolerance absorbs binary rounding: 5.5 read as a numeric matches 5.5 given as a
        // double, while 0.02 and 0.03 stay different.
        return qAbs(have.toDouble() - want.toDouble()) < 1e-9;
    case db::Value::Kind::Date:
    case db::Value::Kind::Timestamp:
        // Both kinds go through a date-time, so two timestamps of one day with different hours are
        // not equal.
        return have.toDateTime() == want.toDateTime();
    case db::Value::Kind::Integer:
        return have.toInt64() == want.toInt64();
    default:
        return have.toString() == want.toString();
    }
}

} // namespace stocktest
