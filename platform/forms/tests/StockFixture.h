#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/db/Transaction.h"
#include "platform/testing/TestDatabases.h"

// A copy of the stock database with a few units, suppliers and articles.
class StockFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        stock = std::make_unique<db::Database>(QStringLiteral("STOCKDatabase"));
        stock->attach(dbs.copy(QStringLiteral("stock")), db::Credentials::suite());
        db::Save save(*stock);
        for (const char* unit : { "KG", "LITRE", "PIECE" })
            run(save.transaction(), QStringLiteral("INSERT INTO UNITE (UNI_LIBELLE) VALUES (:L)"),
                QString::fromLatin1(unit));
        for (const char* supplier : { "BIOCOOP", "ALPHA FRAIS", "CASINO" })
            run(save.transaction(),
                QStringLiteral("INSERT INTO FOURNISSEUR (FOU_LIBELLE) VALUES (:L)"),
                QString::fromLatin1(supplier));
        const char* articles[][2] = { { "BEU01", "BEURRE DOUX" }, { "CAR01", "Carottes" },
            { "CAF01", "CAFE MOULU" }, { "LAI01", "LAIT ENTIER" }, { "OEU01", "OEUFS FRAIS" } };
        for (const auto& a : articles) {
            db::Query q(save.transaction(),
                QStringLiteral("INSERT INTO ARTICLE (ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID, "
                               "ART_STOCKMINI) VALUES (:C, :L, 1, 1, 2.5)"));
            q.setParam(QStringLiteral("C"), QString::fromLatin1(a[0]));
            q.setParam(QStringLiteral("L"), QString::fromLatin1(a[1]));
            q.execute();
        }
        save.commit();
    }

    static void run(db::Transaction& t, const QString& sql, const QString& label)
    {
        db::Query q(t, sql);
        q.setParam(QStringLiteral("L"), label);
        q.execute();
    }

    db::Value scalar(const QString& sql)
    {
        db::Transaction t(*stock);
        db::Query q(t, sql);
        q.open();
        const db::Value v = q.eof() ? db::Value() : q.field(0);
        q.close();
        t.commit();
        return v;
    }

    testing_db::TestDatabases dbs;
    std::unique_ptr<db::Database> stock;
};
