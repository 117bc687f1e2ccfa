/*
 * Gives each test an attached database filled with the same rows before its body runs. SetUp opens
 * the copy first, since the inserts and scalar() both go through stock.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/testing/SqlHelpers.h"
#include "platform/testing/TestDatabases.h"

// A copy of the platform tests' database (sql/tests/platform.sql) with a few units,
// suppliers and articles.
class StockFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        stock = testing_db::attached(
            dbs.copy(QStringLiteral("platform")), QStringLiteral("STOCKDatabase"));
        for (const char* unit : { "KG", "LITRE", "PIECE" })
            testing_db::exec(*stock, QStringLiteral("INSERT INTO UNITE (UNI_LIBELLE) VALUES (:L)"),
                { { QStringLiteral("L"), QString::fromLatin1(unit) } });
        for (const char* supplier : { "BIOCOOP", "ALPHA FRAIS", "CASINO" })
            testing_db::exec(*stock,
                QStringLiteral("INSERT INTO FOURNISSEUR (FOU_LIBELLE) VALUES (:L)"),
                { { QStringLiteral("L"), QString::fromLatin1(supplier) } });
        const char* articles[][2] = { { "BEU01", "BEURRE DOUX" }, { "CAR01", "Carottes" },
            { "CAF01", "CAFE MOULU" }, { "LAI01", "LAIT ENTIER" }, { "OEU01", "OEUFS FRAIS" } };
        // Each article points at unit 1 and TVA 1 by number, though the unit inserts above set no
        // number themselves.
        for (const auto& a : articles)
            testing_db::exec(*stock,
                QStringLiteral("INSERT INTO ARTICLE (ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID, "
                               "ART_STOCKMINI) VALUES (:C, :L, 1, 1, 2.5)"),
                { { QStringLiteral("C"), QString::fromLatin1(a[0]) },
                    { QStringLiteral("L"), QString::fromLatin1(a[1]) } });
    }

    db::Value scalar(const QString& sql) { return testing_db::scalar(*stock, sql); }

    // Declared before stock and so destroyed after it: the connection closes before the object
    // that made its copy goes.
    testing_db::TestDatabases dbs;
    std::unique_ptr<db::Database> stock;
};
