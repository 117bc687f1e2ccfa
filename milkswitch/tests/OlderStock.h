#pragma once
// A stock database of the form it had before the milk-subsidy switch-over (old categories
// A, B, C, D, E, I, V with keys 1 to 7), made from sql/ by the same statements as the demo's.
#include <gtest/gtest.h>

#include <memory>

#include "platform/testing/Printers.h"

#include "milkswitch/OlderForm.h"
#include "platform/db/Database.h"
#include "platform/testing/SqlHelpers.h"
#include "platform/testing/TestDatabases.h"

namespace milkswitchtest
{

// Four articles in old categories and their movements of 2026:
// 1 LAI01 in A (eqm 1), 2 YAO01 in C (eqm 0.125), 3 FRO01 in V (eqm 1), 4 CRE01 in D (eqm 1),
// 5 PAI01 in none.
inline void seedArticles(db::Database& d)
{
    testing_db::exec(d,
        {
            "INSERT INTO UNITE (UNI_ID, UNI_LIBELLE) VALUES (1, 'litre')",
            "INSERT INTO UNITE (UNI_ID, UNI_LIBELLE) VALUES (2, 'pot')",
            "INSERT INTO ARTICLE (ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID, LAI_ID, ART_EQM, "
            "ART_QTELAIT) VALUES (1, 'LAI01', 'Lait entier', 1, 1, 1, 1, 18)",
            "INSERT INTO ARTICLE (ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID, LAI_ID, ART_EQM, "
            "ART_QTELAIT) VALUES (2, 'YAO01', 'Yaourt nature', 2, 1, 3, 0.125, 12)",
            "INSERT INTO ARTICLE (ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID, LAI_ID, ART_EQM, "
            "ART_QTELAIT) VALUES (3, 'FRO01', 'Fromage à pâte molle', 2, 1, 7, 1, 2)",
            "INSERT INTO ARTICLE (ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID, LAI_ID, ART_EQM, "
            "ART_QTELAIT) VALUES (4, 'CRE01', 'Crème dessert', 2, 1, 4, 1, 5)",
            "INSERT INTO ARTICLE (ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID) "
            "VALUES (5, 'PAI01', 'Pain', 2, 1)",
        });
}

// A copy of the stock template turned into the older form, attached.
class OlderStock : public ::testing::Test
{
protected:
    void SetUp() override { makeOlder(QStringLiteral("older.fdb")); }

    // A new database of the older form under `fileName`, in place of the current one.
    void makeOlder(const QString& fileName)
    {
        d.reset();
        name = dbs.copy(QStringLiteral("stock"), fileName);
        d = testing_db::attached(name, QStringLiteral("IBDatabase"));
        milkswitch::makeOlderOnilaitForm(*d);
    }

    testing_db::TestDatabases dbs;
    QString name;
    std::unique_ptr<db::Database> d;
};

} // namespace milkswitchtest
