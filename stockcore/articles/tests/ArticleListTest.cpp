// The article list: opening, the remaining quantity to deliver, deleting, and the add action
// that the dialogs of the purchases call.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "platform/forms/Handler.h"
#include "platform/forms/Messages.h"
#include "platform/forms/testing/Clipping.h"
#include "stockcore/articles/ArticlesMenu.h"
#include "stockcore/articles/TfmArticles.h"
#include "stockcore/testing/StockTest.h"

using namespace stocktest;
using stock::TfmArticles;

namespace
{

// Gives each test a base holding one unit, one location and one supplier, with the menu handlers
// registered. Tests go in one of two ways: through the menu item, or by building TfmArticles
// directly on the shared `dm`, whose `ibdsArticles` cursor is the row that the list acts on.
class ArticleListTest : public ReferenceTest
{
protected:
    void SetUp() override
    {
        ReferenceTest::SetUp();
        stock::registerArticlesMenuHandlers();
        exec({ QStringLiteral("INSERT INTO UNITE (UNI_LIBELLE) VALUES ('KG')"),
            QStringLiteral("INSERT INTO LOCALISATION (LOC_LIBELLE) VALUES ('RESERVE')"),
            QStringLiteral("INSERT INTO FOURNISSEUR (FOU_LIBELLE) VALUES ('BIOCOOP')") });
    }
    // Adds two articles that the tests then name by key: BEU01 is ART_ID 1 with a stock of 4,
    // CAR01 is ART_ID 2 with none. Call it before a list is built and before rows of orders,
    // movements or markets that refer to these keys.
    void articles()
    {
        exec({ QStringLiteral("INSERT INTO ARTICLE (ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID, "
                              "ART_STOCKQTE, ART_PMP, ART_DP, ART_STOCKMINI) "
                              "VALUES ('BEU01', 'BEURRE DOUX', 1, 1, 4, 2.5, 2.6, 1)"),
            QStringLiteral(
                "INSERT INTO ARTICLE (ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID, ART_STOCKQTE) "
                "VALUES ('CAR01', 'CAROTTES', 1, 1, 0)") });
    }
    // The new article's dialog: code, label, unit, location and supplier, then OK.
    static void createArticle(QDialog& d, const QString& code, const QString& label)
    {
        type(d, QStringLiteral("dbedtCode"), code);
        type(d, QStringLiteral("dbedtLibelle"), label);
        auto* unit = child<QComboBox>(d, QStringLiteral("RxdblkcmbUnite"));
        unit->setCurrentIndex(0);
        // Qt emits `activated` only for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand here and for the two boxes below.
        Q_EMIT unit->activated(0);
        auto* location = child<QComboBox>(d, QStringLiteral("RxdblkcmbLocalisation"));
        location->setCurrentIndex(1);
        Q_EMIT location->activated(1);
        auto* supplier = child<QComboBox>(d, QStringLiteral("RxdblkcmbLibellefou"));
        supplier->setCurrentIndex(1);
        Q_EMIT supplier->activated(1);
        click(d, QStringLiteral("btnOK"));
    }
};

TEST_F(ArticleListTest, AnEmptyListOffersOnlyTheAddActionUntilAFirstArticleExists)
{
    forms::ModalScript script;
    // The whole script is queued before the menu item runs, because a modal dialog blocks its
    // caller. The second dialog opens inside the first one's step.
    script
        .dialog(QStringLiteral("fmArticles"),
            [&](QDialog& d) {
                EXPECT_EQ(d.windowTitle(), QStringLiteral("Gestion des articles"));
                EXPECT_FALSE(child(d, QStringLiteral("btnModifier"))->isEnabled());
                EXPECT_FALSE(child<QAction>(d, QStringLiteral("Supprimer"))->isEnabled());
                // This click returns only once the article dialog has been filled in and closed by
                // the next script step, so the lines below already see the new article.
                click(d, QStringLiteral("btnAjouter"));
                EXPECT_TRUE(child(d, QStringLiteral("btnModifier"))->isEnabled());
                EXPECT_TRUE(child<QAction>(d, QStringLiteral("Supprimer"))->isEnabled());
                // The code was typed as "pom01" and the label as "pommes": both are expected back
                // in capitals.
                EXPECT_EQ(dm->ibdsArticles.value(QStringLiteral("ART_CODE")).toString(),
                    QStringLiteral("POM01"));
                EXPECT_EQ(child<QComboBox>(d, QStringLiteral("cmbLibelles"))->currentText(),
                    QStringLiteral("POMMES"));
                EXPECT_EQ(
                    child<QLabel>(d, QStringLiteral("dbtextUnite"))->text(), QStringLiteral("KG"));
                // Closing the list lets the blocked runMenuItem call return.
                click(d, QStringLiteral("btnFermer"));
            })
        .dialog(QStringLiteral("fmModifierArticle"), [&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Création d'un nouvel article"));
            createArticle(d, QStringLiteral("pom01"), QStringLiteral("pommes"));
        });
    runMenuItem(QStringLiteral("mitFArticle"));
    // Proves that both scripted dialogs really opened; otherwise the expectations inside them
    // would be skipped in silence.
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(u'|').toStdString();
    EXPECT_EQ(count(QStringLiteral("ARTICLE WHERE ART_CODE = 'POM01'")), 1);
}

TEST_F(ArticleListTest, TheDetailShowsTheRemainingQuantityOfTheValidatedOrders)
{
    articles();
    // Three orders for article 1: two in state 'V' with 10 ordered and 4 delivered, then 5 ordered
    // and 0 delivered, and one in state 'A' for 7.
    exec({ QStringLiteral(
               "INSERT INTO COMMANDE (CDE_ID, FOU_ID, CDE_ETAT) VALUES (202600001, 1, 'V')"),
        QStringLiteral(
            "INSERT INTO COMMANDE (CDE_ID, FOU_ID, CDE_ETAT) VALUES (202600002, 1, 'V')"),
        QStringLiteral(
            "INSERT INTO COMMANDE (CDE_ID, FOU_ID, CDE_ETAT) VALUES (202600003, 1, 'A')"),
        QStringLiteral("INSERT INTO LIGNECDE (CDE_ID, ART_ID, LIG_DATE, LIG_QTECDE, LIG_QTELIVREE, "
                       "LIG_ETAT) VALUES (202600001, 1, '2026-03-09', 10, 4, 'V')"),
        QStringLiteral("INSERT INTO LIGNECDE (CDE_ID, ART_ID, LIG_DATE, LIG_QTECDE, LIG_QTELIVREE, "
                       "LIG_ETAT) VALUES (202600002, 1, '2026-03-10', 5, 0, 'V')"),
        QStringLiteral("INSERT INTO LIGNECDE (CDE_ID, ART_ID, LIG_DATE, LIG_QTECDE, LIG_QTELIVREE, "
                       "LIG_ETAT) VALUES (202600003, 1, '2026-03-11', 7, 0, 'A')") });
    TfmArticles list(state, *dm);
    forms::expectNothingClipped(&list);
    EXPECT_EQ(
        dm->ibdsArticles.value(QStringLiteral("ART_CODE")).toString(), QStringLiteral("BEU01"));
    // (10 - 4) + (5 - 0) = 11. The 7 of the order in state 'A' stays out; counting it would give
    // 18.
    EXPECT_EQ(list.lblResteALivrer->text(), QStringLiteral("11,000"));
    EXPECT_EQ(child<QLabel>(list, QStringLiteral("dbtextPMP"))->text(), QStringLiteral("2,500"));
    EXPECT_EQ(child<QLabel>(list, QStringLiteral("dbtextStock"))->text(), QStringLiteral("4,000"));
    // Another article by its label in the jump list.
    list.cmbLibelles->setCurrentIndex(list.cmbLibelles->findText(QStringLiteral("CAROTTES")));
    // Sent by hand, since changing the index from code does not count as a user's choice.
    Q_EMIT list.cmbLibelles->activated(list.cmbLibelles->currentIndex());
    // The two jump lists move together: choosing a label also brings the code list to the same
    // article.
    EXPECT_EQ(list.cmbCodes->currentText(), QStringLiteral("CAR01"));
    // CAR01 has no order line at all, and the label must then show a zero rather than stay blank
    // or keep the 11 of BEU01.
    EXPECT_EQ(list.lblResteALivrer->text(), QStringLiteral("0,000"));
}

TEST_F(ArticleListTest, AnArticleWithMovementsAndStockIsRefusedForEachReason)
{
    articles();
    // Sets up one obstacle for each refusal: a movement, an order line and a market line whose
    // PAA_CUMULQTE is 4. The fourth, a stock of 4, comes from articles().
    exec({ QStringLiteral(
               "INSERT INTO MOUVEMENT (MVT_DATE, ART_ID, ACT_ID, MVT_TYPE, MVT_QUANTITE, "
               "MVT_TVA) VALUES ('2026-03-02', 1, 1, 'E', 4, 5.5)"),
        QStringLiteral(
            "INSERT INTO COMMANDE (CDE_ID, FOU_ID, CDE_ETAT) VALUES (202600001, 1, 'S')"),
        QStringLiteral("INSERT INTO LIGNECDE (CDE_ID, ART_ID, LIG_DATE, LIG_QTECDE, LIG_ETAT) "
                       "VALUES (202600001, 1, '2026-03-09', 4, 'S')"),
        QStringLiteral("INSERT INTO MARCHE (MAR_CODE, MAR_LIBELLE, MAR_DEBUT, MAR_FIN, MAR_TYPE) "
                       "VALUES ('M01', 'LAITAGES', '2026-01-01', '2026-12-31', 'GC')"),
        QStringLiteral("INSERT INTO PAA (MAR_ID, ART_ID, FOU_ID, PAA_PAA, PAA_CUMULQTE) "
                       "VALUES (1, 1, 1, 0, 4)") });
    TfmArticles list(state, *dm);
    forms::ModalScript script;
    // Yes answers the confirmation question, then one Ok closes each of the four refusals.
    script.answer(QMessageBox::Yes)
        .answer(QMessageBox::Ok)
        .answer(QMessageBox::Ok)
        .answer(QMessageBox::Ok)
        .answer(QMessageBox::Ok);
    list.btnSupprimerClick();
    // The texts are compared as a whole list, so a missing, extra or reordered message fails. The
    // checks must therefore go on after the first refusal instead of stopping there.
    EXPECT_EQ(script.texts(),
        (QStringList { QStringLiteral("Voulez-vous vraiment supprimer cet article ?"),
            QStringLiteral("SUPPRESSION IMPOSSIBLE, DES MOUVEMENTS EXISTENT."),
            QStringLiteral("SUPPRESSION IMPOSSIBLE, STOCK NON NUL."),
            QStringLiteral("SUPPRESSION IMPOSSIBLE, ARTICLE REFERENCE DANS UNE COMMANDE."),
            QStringLiteral("SUPPRESSION IMPOSSIBLE, ARTICLE REFERENCE DANS UN MARCHE.") }));
    EXPECT_EQ(count(QStringLiteral("ARTICLE")), 2);
    EXPECT_EQ(count(QStringLiteral("PAA")), 1);
}

TEST_F(ArticleListTest, AnArticleIsDeletedWithItsUnusedPlannedPurchasesInOneSave)
{
    articles();
    // Article 2 has a PAA line in each of two markets, both with a cumulated quantity of 0, which
    // does not block the deletion as the 4 of the previous test does. The line of article 1 is
    // there to show that other articles keep theirs.
    exec({ QStringLiteral(
               "INSERT INTO MARCHE (MAR_CODE, MAR_LIBELLE, MAR_DEBUT, MAR_FIN, MAR_TYPE) "
               "VALUES ('M01', 'LEGUMES', '2026-01-01', '2026-12-31', 'GC')"),
        QStringLiteral("INSERT INTO MARCHE (MAR_CODE, MAR_LIBELLE, MAR_DEBUT, MAR_FIN, MAR_TYPE) "
                       "VALUES ('M02', 'LEGUMES BIO', '2026-01-01', '2026-12-31', 'AM')"),
        QStringLiteral("INSERT INTO PAA (MAR_ID, ART_ID, FOU_ID, PAA_PAA, PAA_CUMULQTE) VALUES (1, "
                       "2, 1, 0, 0)"),
        QStringLiteral("INSERT INTO PAA (MAR_ID, ART_ID, FOU_ID, PAA_PAA, PAA_CUMULQTE) VALUES (2, "
                       "2, 1, 0, 0)"),
        QStringLiteral("INSERT INTO PAA (MAR_ID, ART_ID, FOU_ID, PAA_PAA, PAA_CUMULQTE) VALUES (1, "
                       "1, 1, 0, 0)") });
    TfmArticles list(state, *dm);
    // Deletion works on the current row of `ibdsArticles`, so the cursor has to be on CAR01 first.
    ASSERT_TRUE(dm->ibdsArticles.locate(QStringLiteral("ART_CODE"), QStringLiteral("CAR01")));

    // The first time another workstation holds the article: nothing at all is deleted.
    {
        auto other = otherWorkstation();
        db::Transaction theirs(*other);
        db::Query hold(
            theirs, QStringLiteral("UPDATE ARTICLE SET ART_STOCKMINI = 3 WHERE ART_ID = 2"));
        // The update is left uncommitted, so the other transaction keeps hold of the row while the
        // list tries to delete it.
        hold.execute();
        forms::ModalScript script;
        script.answer(QMessageBox::Yes).answer(QMessageBox::Ok);
        list.btnSupprimerClick();
        // Only the last text is checked, as the confirmation question comes before it.
        EXPECT_EQ(script.texts().last(), forms::kSaveConflictText);
        // Gives the row up again; without this the second attempt below would meet the same
        // conflict.
        theirs.rollback();
    }
    // Both PAA lines are still there although only the article row was held: their deletion must
    // share one transaction with that of the article and be undone with it.
    EXPECT_EQ(count(QStringLiteral("PAA WHERE ART_ID = 2")), 2);
    EXPECT_EQ(count(QStringLiteral("ARTICLE WHERE ART_ID = 2")), 1);

    // Puts the cursor back on CAR01, so that the second attempt does not depend on where the
    // failed one left it.
    ASSERT_TRUE(dm->ibdsArticles.locate(QStringLiteral("ART_CODE"), QStringLiteral("CAR01")));
    forms::ModalScript script;
    script.answer(QMessageBox::Yes);
    list.btnSupprimerClick();
    EXPECT_EQ(count(QStringLiteral("PAA WHERE ART_ID = 2")), 0);
    EXPECT_EQ(count(QStringLiteral("ARTICLE WHERE ART_ID = 2")), 0);
    // The remaining line is the one of article 1.
    EXPECT_EQ(count(QStringLiteral("PAA")), 1);
    // The jump list has to be refilled after the deletion: of two codes, only BEU01 is left.
    EXPECT_EQ(list.cmbCodes->count(), 1);
}

TEST_F(ArticleListTest, TheAddActionHandsBackTheKeyOfTheArticleItCreated)
{
    articles();
    forms::ModalScript script;
    script.dialog([&](QDialog& d) {
        // Another workstation adds an article meanwhile, under a higher number: it is the
        // last one by number, not ours.
        testing_db::exec(*otherWorkstation(),
            { QStringLiteral("INSERT INTO ARTICLE (ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID) "
                             "VALUES (100, 'OEU01', 'OEUFS', 1, 1)") });
        createArticle(d, QStringLiteral("LAI01"), QStringLiteral("LAIT ENTIER"));
    });
    // Blocks until the scripted dialog closes, so the article numbered 100 is already in the base
    // when the key is handed back.
    const std::optional<qint64> key = TfmArticles::ajouterArticle(state, *dm, nullptr);
    EXPECT_TRUE(script.done());
    ASSERT_TRUE(key);
    // Looks the article up by its code, which does not depend on how the action found the key.
    EXPECT_EQ(*key,
        scalar(QStringLiteral("SELECT ART_ID FROM ARTICLE WHERE ART_CODE = 'LAI01'")).toInt64());
    // Checks that the trap is set: with article 100 in the base, an action that returned the
    // highest number would hand back 100 and fail the comparison above.
    EXPECT_LT(*key, scalar(QStringLiteral("SELECT MAX(ART_ID) FROM ARTICLE")).toInt64());
    // The action also leaves the new key in the global bookmark, as a bookmark of one value.
    EXPECT_EQ(globale::gSignetArticle, db::Bookmark { db::Value(*key) });
}

TEST_F(ArticleListTest, ACancelledAddActionHandsNothingBack)
{
    articles();
    forms::ModalScript script;
    script.dialog([&](QDialog& d) {
        type(d, QStringLiteral("dbedtLibelle"), QStringLiteral("LAIT ENTIER"));
        click(d, QStringLiteral("btnAnnuler"));
    });
    // An empty optional is how the caller tells a cancelled dialog from a created article.
    EXPECT_FALSE(TfmArticles::ajouterArticle(state, *dm, nullptr));
    // Cancelling must not leave a bookmark either, or a caller reading it would move to an article
    // that was not created.
    EXPECT_TRUE(globale::gSignetArticle.empty());
    EXPECT_EQ(count(QStringLiteral("ARTICLE")), 2);
}

TEST_F(ArticleListTest, WhileAnyMovementExistsTheCodeOfAnArticleCannotChange)
{
    articles();
    TfmArticles list(state, *dm);
    ASSERT_TRUE(dm->ibdsArticles.locate(QStringLiteral("ART_CODE"), QStringLiteral("CAR01")));
    forms::ModalScript script;
    // The same dialog is opened twice, before and after a movement exists, and each opening uses
    // up one step of the script.
    script
        .dialog([&](QDialog& d) {
            // isHidden reports whether the widget itself was hidden, whatever the state of its
            // parents.
            EXPECT_FALSE(child(d, QStringLiteral("dbedtCode"))->isHidden());
            click(d, QStringLiteral("btnAnnuler"));
        })
        .dialog([&](QDialog& d) {
            EXPECT_TRUE(child(d, QStringLiteral("dbedtCode"))->isHidden());
            EXPECT_FALSE(child(d, QStringLiteral("dbtextCode"))->isHidden());
            click(d, QStringLiteral("btnAnnuler"));
        });
    list.btnModifierClick();
    // A movement of another article.
    exec(
        { QStringLiteral("INSERT INTO MOUVEMENT (MVT_DATE, ART_ID, ACT_ID, MVT_TYPE, MVT_QUANTITE, "
                         "MVT_TVA) VALUES ('2026-03-02', 1, 1, 'E', 4, 5.5)") });
    list.btnModifierClick();
    EXPECT_TRUE(script.done());
    // The list stands on the article again.
    EXPECT_EQ(
        dm->ibdsArticles.value(QStringLiteral("ART_CODE")).toString(), QStringLiteral("CAR01"));
}

} // namespace
