// A small article dialog built on the kit, as the suite's dialogs are: it edits the current
// row of the list's article dataset through bound controls and saves it, with the
// establishment's total that it moves, in one save: all or nothing.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "platform/db/Error.h"
#include "platform/forms/DBEdit.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/Form.h"
#include "platform/forms/KeyFilter.h"
#include "platform/forms/Messages.h"
#include "platform/forms/testing/ModalScript.h"
#include "platform/forms/tests/Printers.h"
#include "platform/forms/tests/StockFixture.h"
#include "platform/forms/tests/Typing.h"

namespace
{

using db::Value;

// The data the dialog works on, as a data module would hold it.
struct DemoModule {
    // Builds the objects in declaration order: each dataset takes the transaction declared just
    // before it, and each data source its dataset. The body sets SQL but opens nothing: the test
    // fixture opens ibdsArticles, and the dialog opens the other two.
    explicit DemoModule(db::Database& stock)
        : stock(stock)
        , ibtArticles(stock, {}, QStringLiteral("ibtArticles"))
        , ibdsArticles(ibtArticles, QStringLiteral("ibdsArticles"))
        , dsArticles(ibdsArticles)
        , ibtUnite(stock, {}, QStringLiteral("ibtUnite"))
        , ibdsUnite(ibtUnite, QStringLiteral("ibdsUnite"))
        , dsUnite(ibdsUnite)
        , ibtEta(stock, {}, QStringLiteral("ibtEtablissement"))
        , ibdsEtablissement(ibtEta, QStringLiteral("ibdsEtablissement"))
    {
        ibdsArticles.setSelectSql(
            QStringLiteral("SELECT ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID, ART_STOCKMINI "
                           "FROM ARTICLE ORDER BY ART_CODE"));
        ibdsArticles.setUpdateTable(QStringLiteral("ARTICLE"), { QStringLiteral("ART_ID") });
        ibdsUnite.setSelectSql(
            QStringLiteral("SELECT UNI_ID, UNI_LIBELLE FROM UNITE ORDER BY UNI_LIBELLE"));
        ibdsEtablissement.setSelectSql(
            QStringLiteral("SELECT ETA_CODE, ETA_STOCKTTCINI FROM ETABLISSEMENT"));
        ibdsEtablissement.setUpdateTable(
            QStringLiteral("ETABLISSEMENT"), { QStringLiteral("ETA_CODE") });
    }
    db::Database& stock;
    // Members are destroyed in reverse order, so a data source goes before its dataset and a
    // dataset before its transaction. Keep each group in this order when adding one.
    db::Transaction ibtArticles;
    db::DataSet ibdsArticles;
    forms::DataSource dsArticles;
    db::Transaction ibtUnite;
    db::DataSet ibdsUnite;
    forms::DataSource dsUnite;
    db::Transaction ibtEta;
    db::DataSet ibdsEtablissement;
};

// Expects ibdsArticles to be open already, on the row to edit or on a freshly appended one. The
// constructor binds the controls and opens the other datasets. After that the dialog ends through
// btnOKClick, which saves, or through a cancel, which drops the pending edits.
class TfmDemoArticle : public forms::Form
{
public:
    explicit TfmDemoArticle(DemoModule& dm)
        : dm_(dm)
    {
        setObjectName(QStringLiteral("fmDemoArticle"));
        auto* layout = new QVBoxLayout(this);
        dbedtCode = add<forms::DBEdit>(layout, "dbedtCode", "ART_CODE");
        dbedtLibelle = add<forms::DBEdit>(layout, "dbedtLibelle", "ART_LIBELLE");
        forms::setUpperCase(dbedtCode);
        forms::setUpperCase(dbedtLibelle);
        dbedtStockMini = add<forms::DBEdit>(layout, "dbedtStockMini", "ART_STOCKMINI");
        // With this rule the keys "4.5.6" end up as 4.56 in the database: the first point becomes
        // the decimal separator and the second is not taken.
        forms::installKeyRule(dbedtStockMini, forms::numericKeys({ 2, 6, false }));
        rxdblkcmbUnite = add<forms::DBLookupComboBox>(layout, "rxdblkcmbUnite", "UNI_ID");
        // Two datasets meet in this control: add() bound it to the article's UNI_ID, while the
        // choices come from dsUnite. The key field is matched with the article's value, and the
        // list field is the text shown, such as KG for the row of CAR01.
        rxdblkcmbUnite->setListSource(&dm_.dsUnite);
        rxdblkcmbUnite->setKeyField(QStringLiteral("UNI_ID"));
        rxdblkcmbUnite->setListField(QStringLiteral("UNI_LIBELLE"));
        btnOK = new QPushButton(QStringLiteral("OK"), this);
        btnOK->setObjectName(QStringLiteral("btnOK"));
        btnAnnuler = new QPushButton(QStringLiteral("Annuler"), this);
        btnAnnuler->setObjectName(QStringLiteral("btnAnnuler"));
        layout->addWidget(btnOK);
        layout->addWidget(btnAnnuler);
        connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
        connect(btnAnnuler, &QPushButton::clicked, this, [this] { btnAnnulerClick(); });
        setCancelButton(btnAnnuler);
        setDefaultButton(btnOK);
        // Registers what abandon() has to undo: the pending changes of both edited datasets and
        // the transaction of the unit list. A dataset the dialog starts to edit later has to be
        // added here too, or its changes would outlive a cancel.
        abandonCancels(dm_.ibdsArticles);
        abandonCancels(dm_.ibdsEtablissement);
        abandonRollsBack(dm_.ibtUnite);
        // Called last, when the controls exist and the abandon rules are registered, because it
        // may already decide that the dialog cannot be used.
        FormCreate();
    }

    // The controls are children of the form, which deletes them. They are public so that a test
    // can type and click without looking them up by name.
    forms::DBEdit* dbedtCode;
    forms::DBEdit* dbedtLibelle;
    forms::DBEdit* dbedtStockMini;
    forms::DBLookupComboBox* rxdblkcmbUnite;
    QPushButton* btnOK;
    QPushButton* btnAnnuler;

private:
    // Creates one bound control under a label showing the raw field name. The object name matters:
    // the tests find the controls by it.
    template <class W> W* add(QVBoxLayout* layout, const char* name, const char* field)
    {
        auto* w = new W(this);
        w->setObjectName(QString::fromLatin1(name));
        w->setDataSource(&dm_.dsArticles);
        w->setDataField(QString::fromLatin1(field));
        layout->addWidget(new QLabel(QString::fromLatin1(field), this));
        layout->addWidget(w);
        return w;
    }

    // Leaves the result at mrOk when both datasets open and changes it to mrAbort when one fails.
    // The error is caught here, so a failed open does not throw out of the constructor.
    void FormCreate()
    {
        setModalResult(forms::mrOk);
        try {
            dm_.ibdsUnite.open();
            dm_.ibdsEtablissement.open();
        } catch (const db::Error&) {
            forms::information(
                QStringLiteral("Problème lors de l'ouverture de la table ibdsUnite"));
            setModalResult(forms::mrAbort);
        }
    }

    // Checks, posts, then writes both datasets through one save. Every early return leaves the
    // dialog open with the typed values, so the user can correct them and click OK again.
    void btnOKClick()
    {
        // Reads the dataset rather than the control. A label made of spaces is trimmed to nothing
        // and counts as missing. Nothing has been posted at this point.
        if (dm_.ibdsArticles.value(QStringLiteral("ART_LIBELLE")).toString().trimmed().isEmpty()) {
            forms::information(QStringLiteral("LIBELLE ARTICLE OBLIGATOIRE."));
            dbedtLibelle->setFocus();
            return;
        }
        try {
            dm_.ibdsArticles.post();
            // The establishment's total moves with the article: both or neither are saved.
            db::DataSet& eta = dm_.ibdsEtablissement;
            // Adds to the old value, not to the current one, because a failed save leaves the edit
            // pending. Starting from 0, the first try sets 1; after a failure the second try again
            // computes 0 + 1, where the current value would give 1 + 1 = 2.
            eta.edit();
            eta.setValue(QStringLiteral("ETA_STOCKTTCINI"),
                eta.oldValue(QStringLiteral("ETA_STOCKTTCINI")).toDouble() + 1.0);
            eta.post();
            // Both datasets write through this one object. If either applyUpdates() throws,
            // commit() is not reached, and the rows already written are rolled back.
            db::Save save(dm_.stock);
            eta.applyUpdates(save);
            dm_.ibdsArticles.applyUpdates(save);
            save.commit();
        } catch (const db::Error&) {
            forms::error(QStringLiteral("Problème lors de la MAJ de la base de données"));
            return;
        }
        // Reached once the commit has succeeded, so mrOk from this handler means that the data is
        // saved.
        closeCompleted(forms::mrOk, btnOK);
    }

    // The edits are dropped before the dialog closes, so the list's dataset is left without them.
    void btnAnnulerClick()
    {
        abandon();
        closeCancelled(forms::mrCancel, btnAnnuler);
    }

    DemoModule& dm_;
};

class DemoDialogTest : public StockFixture
{
protected:
    // The base class comes first because the module needs its database. The articles are opened
    // here since the dialog does not open them itself.
    void SetUp() override
    {
        StockFixture::SetUp();
        dm = std::make_unique<DemoModule>(*stock);
        dm->ibdsArticles.open();
    }
    // The module refers to the fixture's database, so it is destroyed while that database is still
    // there.
    void TearDown() override { dm.reset(); }

    // Asks the database instead of dm's dataset, which may hold a total that was edited but not
    // saved.
    double etaTotal()
    {
        return scalar(QStringLiteral("SELECT ETA_STOCKTTCINI FROM ETABLISSEMENT")).toDouble();
    }
    QString labelOf(const QString& code)
    {
        return scalar(
            QStringLiteral("SELECT ART_LIBELLE FROM ARTICLE WHERE ART_CODE = '%1'").arg(code))
            .toString();
    }
    // Selects the old text first, so the typed text replaces it instead of being added to it.
    static void type(QLineEdit* edit, const QString& text)
    {
        edit->selectAll();
        typeText(edit, text);
    }

    std::unique_ptr<DemoModule> dm;
};

TEST_F(DemoDialogTest, AModifiedArticleIsSavedWithTheEstablishmentTotal)
{
    // The dialog has no argument for the article: it edits whatever row is current, so the row is
    // chosen before the dialog is built.
    ASSERT_TRUE(dm->ibdsArticles.locate(QStringLiteral("ART_CODE"), QStringLiteral("CAR01")));
    TfmDemoArticle dlg(*dm);
    forms::ModalScript script;
    // The steps are handed over before the dialog is shown, because showIfReady() returns only
    // when the dialog has closed.
    script.dialog(QStringLiteral("fmDemoArticle"), [](QDialog& d) {
        type(d.findChild<QLineEdit*>(QStringLiteral("dbedtLibelle")),
            QStringLiteral("carottes râpées"));
        type(d.findChild<QLineEdit*>(QStringLiteral("dbedtStockMini")), QStringLiteral("4.5.6"));
        auto* unit = d.findChild<QComboBox*>(QStringLiteral("rxdblkcmbUnite"));
        EXPECT_EQ(unit->currentText(), QStringLiteral("KG"));
        QTest::keyClick(unit, Qt::Key_Down); // KG, LITRE, PIECE
        d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    EXPECT_EQ(forms::showIfReady(dlg), forms::mrOk);

    EXPECT_EQ(labelOf(QStringLiteral("CAR01")), QStringLiteral("CAROTTES RÂPÉES"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ART_STOCKMINI FROM ARTICLE WHERE ART_CODE = 'CAR01'"))
                  .toDouble(),
        4.56);
    EXPECT_EQ(scalar(QStringLiteral(
                  "SELECT U.UNI_LIBELLE FROM ARTICLE A JOIN UNITE U ON U.UNI_ID = A.UNI_ID "
                  "WHERE A.ART_CODE = 'CAR01'")),
        Value(QStringLiteral("LITRE")));
    EXPECT_EQ(etaTotal(), 1.0);
    EXPECT_FALSE(dm->ibdsArticles.hasPendingChanges());
}

// The first click on OK fails in the database and the second succeeds with another label. Between
// them the test checks the screen, which keeps the edit, and the tables, which keep their old
// values.
TEST_F(DemoDialogTest, AFailedSaveWritesNothingKeepsTheEditsAndCanBeDoneAgain)
{
    ASSERT_TRUE(dm->ibdsArticles.locate(QStringLiteral("ART_CODE"), QStringLiteral("CAR01")));
    TfmDemoArticle dlg(*dm);
    forms::ModalScript script;
    // The answer is chained after the dialog step but serves the error box that opens inside it,
    // during the first click on OK.
    script
        .dialog([&](QDialog& d) {
            // Another article already has this label: the article's write fails after the
            // establishment's, and the save rolls both back.
            type(dlg.dbedtLibelle, QStringLiteral("LAIT ENTIER"));
            dlg.btnOK->click();
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(dlg.dbedtLibelle->text(), QStringLiteral("LAIT ENTIER"));
            EXPECT_EQ(etaTotal(), 0.0);
            EXPECT_EQ(labelOf(QStringLiteral("CAR01")), QStringLiteral("Carottes"));
            type(dlg.dbedtLibelle, QStringLiteral("LAIT DEMI-ECREME"));
            dlg.btnOK->click();
        })
        .answer(QMessageBox::Ok);
    EXPECT_EQ(dlg.showModal(), forms::mrOk);
    EXPECT_EQ(
        script.boxes().at(0).text, QStringLiteral("Problème lors de la MAJ de la base de données"));
    EXPECT_EQ(script.boxes().at(0).icon, QMessageBox::Critical);
    EXPECT_EQ(labelOf(QStringLiteral("CAR01")), QStringLiteral("LAIT DEMI-ECREME"));
    EXPECT_EQ(etaTotal(), 1.0); // once, not once per attempt
}

TEST_F(DemoDialogTest, ACheckRefusesOKAndTheCloseQuestionThenDropsTheAppendedRow)
{
    // The appended row exists in the dataset alone: it counts 6 rows while the table still has 5.
    // TVA_ID is filled here because the dialog has no control for it.
    dm->ibdsArticles.append();
    dm->ibdsArticles.setValue(QStringLiteral("UNI_ID"), 1);
    dm->ibdsArticles.setValue(QStringLiteral("TVA_ID"), 1);
    ASSERT_EQ(dm->ibdsArticles.recordCount(), 6);
    TfmDemoArticle dlg(*dm);
    forms::ModalScript script;
    script
        .dialog([&](QDialog&) {
            type(dlg.dbedtCode, QStringLiteral("pom01"));
            dlg.btnOK->click(); // refused: no label
            dlg.close(); // answered No: the dialog stays
            EXPECT_TRUE(dlg.isVisible());
            EXPECT_EQ(dlg.dbedtCode->text(), QStringLiteral("POM01"));
            dlg.close(); // answered Yes
        })
        .answer(QMessageBox::Ok)
        .answer(QMessageBox::No)
        .answer(QMessageBox::Yes);
    EXPECT_EQ(dlg.showModal(), forms::mrCancel);
    // Three boxes in the order of the three answers: the missing label, the question answered No,
    // then the same question answered Yes.
    EXPECT_EQ(script.texts(),
        (QStringList { QStringLiteral("LIBELLE ARTICLE OBLIGATOIRE."),
            forms::kCloseWithoutSavingQuestion, forms::kCloseWithoutSavingQuestion }));
    // Back to 5 rows and to browsing: closing with Yes cancelled the append as well as the typed
    // code.
    EXPECT_EQ(dm->ibdsArticles.recordCount(), 5);
    EXPECT_EQ(dm->ibdsArticles.state(), db::DataSetState::Browse);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ARTICLE")).toInt(), 5);
}

} // namespace
