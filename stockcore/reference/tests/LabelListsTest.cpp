// The four small reference tables kept through a list of labels and an edit dialog: units
// of measure, storage locations, exit natures and justifications.
#include <QAction>
#include <QPushButton>

#include "platform/forms/DBGrid.h"
#include "platform/forms/Handler.h"
#include "platform/forms/Messages.h"
#include "stockcore/reference/ReferenceMenu.h"
#include "stockcore/reference/TfmJustificatifs.h"
#include "stockcore/reference/TfmLocalisations.h"
#include "stockcore/reference/TfmNaturesdeSortie.h"
#include "stockcore/reference/TfmUnitesMesure.h"
#include "stockcore/testing/StockTest.h"

using namespace stocktest;

namespace
{

// What sets one reference table apart from the others in these tests, so that one test body can
// run over all four. The strings are UTF-8 and go through s() before they meet Qt.
struct Kind {
    const char* item; // menu item
    const char* list; // list form
    const char* dialog; // edit dialog
    const char* grid;
    const char* table;
    const char* label; // label column
    const char* addCaption;
    const char* required; // empty label
    const char* exists; // label already used
    // This pair shows the treatment of case: "barquette" is stored as "BARQUETTE", while the
    // justification "Bon de sortie" is stored just as typed.
    const char* typed; // a new label as typed
    const char* stored; // and as stored
};

// The order counts: tests pick units, locations and justifications by the indexes 0, 1 and 3, and
// the delete test pairs its questions with these rows by position.
const Kind kinds[] = {
    { "mitPUnitemesure", "fmUnitesMesure", "fmModifierUniteMesure", "RxdbgrdUnites", "UNITE",
        "UNI_LIBELLE", "Création d'une nouvelle unité de mesure",
        "LIBELLE DE L'UNITE DE MESURE OBLIGATOIRE.", "LIBELLE DE L'UNITE DE MESURE DEJA EXISTANT.",
        "barquette", "BARQUETTE" },
    { "mitPLocalisations", "fmLocalisations", "fmModifierLocalisation", "RxdbgrdLocalisations",
        "LOCALISATION", "LOC_LIBELLE", "Création d'une nouvelle localisation",
        "LIBELLE DE LA LOCALISATION OBLIGATOIRE.", "LIBELLE DE LA LOCALISATION DEJA EXISTANT.",
        "chambre froide", "CHAMBRE FROIDE" },
    { "mitPNaturesortie", "fmNaturesdeSortie", "fmModifierNature", "RxdbgrdNatures", "NATURESORTIE",
        "NAT_LIBELLE", "Création d'une nouvelle nature de sortie",
        "LIBELLE DE LA NATURE DE SORTIE OBLIGATOIRE.",
        "LIBELLE DE LA NATURE DE SORTIE DEJA EXISTANT.", "dégustation", "DÉGUSTATION" },
    { "mitPJustificatifs", "fmJustificatifs", "fmModifierJustificatif", "RxdbgrdJustificatifs",
        "JUSTIFICATIF", "JUS_LIBELLE", "Création d'un nouveau justificatif",
        "LIBELLE DU JUSTIFICATIF OBLIGATOIRE.", "LIBELLE DU JUSTIFICATIF DEJA EXISTANT.",
        "Bon de sortie", "Bon de sortie" },
};

// Decoding as UTF-8 keeps the accented texts whole; read as Latin-1, the É of "DÉGUSTATION" would
// become two characters and the comparisons would fail.
QString s(const char* text)
{
    return QString::fromUtf8(text);
}

class LabelListsTest : public ReferenceTest
{
protected:
    // The handlers serve the test that goes through runMenuItem; the other tests build their list
    // directly.
    void SetUp() override
    {
        ReferenceTest::SetUp();
        stock::registerReferenceMenuHandlers();
    }
    // Builds the list without the menu. Justifications are the fallback for a name that no branch
    // matches, so a kind added to the array needs its own branch here.
    std::unique_ptr<forms::Form> list(const Kind& k)
    {
        const QString name = s(k.list);
        if (name == QLatin1String("fmUnitesMesure"))
            return std::make_unique<stock::TfmUnitesMesure>(state, *dm);
        if (name == QLatin1String("fmLocalisations"))
            return std::make_unique<stock::TfmLocalisations>(state, *dm);
        if (name == QLatin1String("fmNaturesdeSortie"))
            return std::make_unique<stock::TfmNaturesdeSortie>(state, *dm);
        return std::make_unique<stock::TfmJustificatifs>(state, *dm);
    }
    // Counts exact matches of the label. Table and column names go into the SQL text because
    // identifiers cannot be bound; the label is bound as a parameter.
    int rows(const Kind& k, const QString& label)
    {
        return testing_db::scalar(*stock,
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :L").arg(s(k.table), s(k.label)),
            { { QStringLiteral("L"), label } })
            .toInt();
    }
    // Writes the row past the dialog, so the label is stored as given, without the dialog's
    // capitals. It is placed between quotes in the SQL text and must therefore hold no apostrophe.
    void insert(const Kind& k, const QString& label)
    {
        exec({ QStringLiteral("INSERT INTO %1 (%2) VALUES ('%3')")
                   .arg(s(k.table), s(k.label), label) });
    }
};

// The steps nest: the menu item opens the list, whose step clicks btnAjouter, and that click
// returns only after the edit dialog's step has run and closed it. The checks after the click
// therefore see the saved row.
TEST_F(LabelListsTest, EachMenuItemOpensItsListWhichAddsARowThroughItsDialog)
{
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.item);
        forms::ModalScript script;
        script
            .dialog(s(k.list),
                [&](QDialog& d) {
                    // The table starts empty, so there is no row to modify yet.
                    EXPECT_FALSE(child(d, QStringLiteral("btnModifier"))->isEnabled());
                    click(d, QStringLiteral("btnAjouter"));
                    // The list stands on the new row; modify and delete are enabled.
                    auto* grid = child<forms::DBGrid>(d, s(k.grid));
                    // The list must show the stored form, such as "CHAMBRE FROIDE" for the typed
                    // "chambre froide", and not the text that was entered.
                    EXPECT_EQ(grid->dataSet()->value(s(k.label)).toString(), s(k.stored));
                    EXPECT_TRUE(child(d, QStringLiteral("btnModifier"))->isEnabled());
                    EXPECT_TRUE(child<QAction>(d, QStringLiteral("Supprimer"))->isEnabled());
                    click(d, QStringLiteral("btnFermer"));
                })
            .dialog(s(k.dialog), [&](QDialog& d) {
                EXPECT_EQ(d.windowTitle(), s(k.addCaption));
                type(d, QStringLiteral("dbedtLibelle"), s(k.typed));
                click(d, QStringLiteral("btnOK"));
            });
        runMenuItem(s(k.item));
        EXPECT_TRUE(script.done());
        // No message box may have appeared; if one did, its text is printed with the failure.
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(u'|').toStdString();
        EXPECT_EQ(rows(k, s(k.stored)), 1);
        // The bookmark is a global shared between forms, so a value left here would reach
        // whichever form reads it next.
        EXPECT_TRUE(globale::gSignet.empty());
    }
}

// Two passes through the dialog for each table: an addition refused twice and then cancelled,
// followed by a modification that enters the row's present label.
TEST_F(LabelListsTest, AnEmptyOrUsedLabelIsRefusedBeforeAnyWriteAndARowMayKeepItsOwn)
{
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.list);
        // Inserted before the list is built, so that the row is there when the list reads its
        // table.
        insert(k, s(k.stored));
        auto form = list(k);
        forms::ModalScript script;
        script
            .dialog(s(k.dialog),
                [&](QDialog& d) {
                    click(d, QStringLiteral("btnOK")); // nothing typed
                    // For the first three kinds the typed text differs from the stored row in
                    // case, so the refusal also shows that the label is put in capitals before it
                    // is compared: "barquette" meets "BARQUETTE".
                    type(d, QStringLiteral("dbedtLibelle"), s(k.typed));
                    click(d, QStringLiteral("btnOK")); // the label of the other row
                    EXPECT_TRUE(d.isVisible());
                    click(d, QStringLiteral("btnAnnuler"));
                })
            .answer(QMessageBox::Ok)
            .answer(QMessageBox::Ok)
            // Modification of the row: its own label again is accepted.
            .dialog(s(k.dialog), [&](QDialog& d) {
                type(d, QStringLiteral("dbedtLibelle"), s(k.typed));
                click(d, QStringLiteral("btnOK"));
                EXPECT_FALSE(d.isVisible());
            });
        // Each click uses up one scripted dialog, in the order given above. The cancelled addition
        // must bring the list back to the existing row, or the second click would have nothing to
        // modify.
        click(*form, QStringLiteral("btnAjouter"));
        click(*form, QStringLiteral("btnModifier"));
        EXPECT_TRUE(script.done());
        EXPECT_EQ(script.texts(), (QStringList { s(k.required), s(k.exists) }));
        // Still the one inserted row: neither the refused OKs nor the cancelled addition left
        // another.
        EXPECT_EQ(count(QStringLiteral("%1").arg(s(k.table))), 1);
        EXPECT_EQ(rows(k, s(k.stored)), 1);
    }
}

// Each inserted row exercises one comparison. "bon interne" matches "BON INTERNE" only once in
// capitals; "Casse" matches only as typed, since no "CASSE" is stored. "Casse au transport"
// matches neither way and is saved. All three tries happen in one dialog, which stays open after a
// refusal.
TEST_F(LabelListsTest, AJustificationIsRefusedWhenItExistsInCapitalsOrAsTyped)
{
    const Kind& k = kinds[3];
    insert(k, QStringLiteral("BON INTERNE"));
    insert(k, QStringLiteral("Casse"));
    stock::TfmJustificatifs form(state, *dm);
    forms::ModalScript script;
    script
        .dialog([&](QDialog& d) {
            type(d, QStringLiteral("dbedtLibelle"), QStringLiteral("bon interne"));
            click(d, QStringLiteral("btnOK"));
            type(d, QStringLiteral("dbedtLibelle"), QStringLiteral("Casse"));
            click(d, QStringLiteral("btnOK"));
            type(d, QStringLiteral("dbedtLibelle"), QStringLiteral("Casse au transport"));
            click(d, QStringLiteral("btnOK"));
        })
        .answer(QMessageBox::Ok)
        .answer(QMessageBox::Ok);
    form.btnAjouterClick();
    EXPECT_EQ(script.texts(), (QStringList(2, s(k.exists))));
    // Kept as typed.
    EXPECT_EQ(rows(k, QStringLiteral("Casse au transport")), 1);
    // The two inserted rows and the one accepted label.
    EXPECT_EQ(count(QStringLiteral("JUSTIFICATIF")), 3);
}

TEST_F(LabelListsTest, AUnitOrLocationThatAnArticleUsesCannotBeDeleted)
{
    stocktest::fillStock(dm->STOCKDatabase); // article LAI01 uses unit 1 and location 1
    // Exit natures are left out because their table sets no use check; the deletion of a nature
    // has a test of its own below.
    const struct {
        const Kind& kind;
        const char* refusal;
    } cases[] = {
        { kinds[0], "SUPPRESSION IMPOSSIBLE : UN ARTICLE UTILISE CETTE UNITE DE MESURE." },
        { kinds[1], "SUPPRESSION IMPOSSIBLE : UN ARTICLE UTILISE CETTE LOCALISATION." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind.list);
        auto form = list(c.kind);
        forms::ModalScript script;
        // One answer is enough because the refusal takes the place of the question. Were the
        // question asked first, its text would show up in script.texts() and fail the comparison.
        script.answer(QMessageBox::Ok);
        click(*form, QStringLiteral("btnSupprimer"));
        EXPECT_EQ(script.texts(), QStringList { s(c.refusal) }); // no question asked
        EXPECT_EQ(count(QStringLiteral("%1").arg(s(c.kind.table))), 1);
    }
}

TEST_F(LabelListsTest, DeletingAsksFirstAndNoKeepsTheRow)
{
    // In the order of kinds, since the loop below uses one index for both arrays.
    const QString question[] = { QStringLiteral("Voulez-vous supprimer cette unité de mesure ?"),
        QStringLiteral("Voulez-vous supprimer cette localisation ?"),
        QStringLiteral("Voulez-vous supprimer cette nature de sortie ?"),
        QStringLiteral("Voulez-vous supprimer ce justificatif ?") };
    for (int i = 0; i < 4; ++i) {
        const Kind& k = kinds[i];
        SCOPED_TRACE(k.list);
        insert(k, s(k.stored));
        auto form = list(k);
        forms::ModalScript script;
        // The answers are used in turn: the first click meets No and the row stays, the second
        // meets Yes and it goes.
        script.answer(QMessageBox::No).answer(QMessageBox::Yes);
        click(*form, QStringLiteral("btnSupprimer"));
        EXPECT_EQ(rows(k, s(k.stored)), 1);
        click(*form, QStringLiteral("btnSupprimer"));
        EXPECT_EQ(rows(k, s(k.stored)), 0);
        EXPECT_EQ(script.texts(), (QStringList { question[i], question[i] }));
        EXPECT_EQ(script.boxes().at(0).caption, forms::kCaptionConfirmation);
        // The table is empty again: nothing left to modify or delete.
        EXPECT_FALSE(child(*form, QStringLiteral("btnSupprimer"))->isEnabled());
        // The pop-up menu's action must follow the button's state, or an empty list could still be
        // asked to modify a row.
        EXPECT_FALSE(child<QAction>(*form, QStringLiteral("Modifier"))->isEnabled());
    }
}

// MOUVEMENT holds the nature as text and not as a link to NATURESORTIE, so the deletion has
// nothing to check there and must leave that text alone.
TEST_F(LabelListsTest, ANatureThatExitsNameIsDeletedAndTheExitsKeepTheirText)
{
    stocktest::fillStock(dm->STOCKDatabase);
    // There is no WHERE, so every movement bears the text before the list is opened.
    exec({ QStringLiteral("UPDATE MOUVEMENT SET MVT_NATURESORTIE = 'Dégustation'") });
    stock::TfmNaturesdeSortie form(state, *dm);
    forms::ModalScript script;
    script.answer(QMessageBox::Yes);
    form.btnSupprimerClick();
    EXPECT_EQ(count(QStringLiteral("NATURESORTIE")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT MVT_NATURESORTIE FROM MOUVEMENT")).toString(),
        QStringLiteral("Dégustation"));
}

// Both closes happen in one dialog: after No it must still be open for the second try, and after
// Yes the appended row has to disappear from the table, the dataset and the list's buttons alike.
TEST_F(LabelListsTest, ClosingTheDialogOtherwiseAsksAndYesDropsTheNewRow)
{
    stock::TfmLocalisations form(state, *dm);
    forms::ModalScript script;
    script
        .dialog([&](QDialog& d) {
            type(d, QStringLiteral("dbedtLibelle"), QStringLiteral("cave"));
            d.close(); // answered No: the dialog stays
            EXPECT_TRUE(d.isVisible());
            d.close(); // answered Yes
        })
        .answer(QMessageBox::No)
        .answer(QMessageBox::Yes);
    form.btnAjouterClick();
    EXPECT_EQ(script.texts(), QStringList(2, forms::kCloseWithoutSavingQuestion));
    EXPECT_EQ(count(QStringLiteral("LOCALISATION")), 0);
    // The count in the table would be 0 even if the new row still stood unsaved in the dataset, so
    // the dataset is checked separately.
    EXPECT_EQ(dm->ibdsLocalisation.recordCount(), 0);
    EXPECT_TRUE(globale::gSignet.empty());
    EXPECT_FALSE(form.btnModifier->isEnabled());
}

TEST_F(LabelListsTest, ARowRenamedElsewhereMeanwhileIsNotOverwritten)
{
    exec({ QStringLiteral("INSERT INTO UNITE (UNI_LIBELLE) VALUES ('KG')") });
    stock::TfmUnitesMesure form(state, *dm);
    forms::ModalScript script;
    script
        .dialog([&](QDialog& d) {
            // The rename has to fall between the opening of the dialog, which has already read KG,
            // and the OK. Made earlier, it would simply be the value the dialog opens with, and
            // there would be no conflict.
            testing_db::exec(*otherWorkstation(),
                { QStringLiteral(
                    "UPDATE UNITE SET UNI_LIBELLE = 'KILO' WHERE UNI_LIBELLE = 'KG'") });
            type(d, QStringLiteral("dbedtLibelle"), QStringLiteral("KILOGRAMME"));
            click(d, QStringLiteral("btnOK"));
        })
        .answer(QMessageBox::Ok);
    form.btnModifierClick();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(script.texts(), QStringList { forms::kSaveConflictText });
    // Of the three labels in play, the other workstation's must survive: KG is the outdated one
    // and KILOGRAMME the refused one.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT UNI_LIBELLE FROM UNITE")).toString(), QStringLiteral("KILO"));
    // The list shows what is saved.
    EXPECT_EQ(
        dm->ibdsUnite.value(QStringLiteral("UNI_LIBELLE")).toString(), QStringLiteral("KILO"));
}

// LITRE comes last of the three both in insertion and in alphabetical order, so a search that left
// the list on its first row would fail. The lower-case "li" also shows that case does not matter.
TEST_F(LabelListsTest, TheSearchButtonFindsALabelFromItsBeginning)
{
    const Kind& k = kinds[0];
    for (const char* unit : { "BOITE", "KG", "LITRE" })
        insert(k, s(unit));
    stock::TfmUnitesMesure form(state, *dm);
    forms::ModalScript script;
    script.dialog(QStringLiteral("fdbgridSearchdlg"), [](QDialog& d) {
        auto* edit = child<QLineEdit>(d, QStringLiteral("Edit"));
        typeText(edit, QStringLiteral("li"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    form.btnLoupeUnitesClick();
    EXPECT_EQ(
        dm->ibdsUnite.value(QStringLiteral("UNI_LIBELLE")).toString(), QStringLiteral("LITRE"));
    EXPECT_FALSE(form.pnlLoupe->isVisible());
}

} // namespace
