/*
 * Shows the old categories with their mapping, opens the detail that changes one, and validates
 * the whole mapping. Validation depends on the state stored in the database, which is read at the
 * moment of the command. After a change or a successful validation the grid is loaded again from
 * the database.
 */
#include "milkswitch/TfrmVisuBasculeCategorie.h"

#include <QAction>
#include <QMenu>

#include "milkswitch/Failure.h"
#include "milkswitch/TdmBasculeOnilait.h"
#include "milkswitch/TfrmDetailCategorie.h"
#include "milkswitch/VersionStates.h"
#include "milkswitch/kit/MessageDovren.h"
#include "platform/db/Save.h"
#include "platform/forms/Handler.h"
#include "platform/forms/ShowHelp.h"

namespace milkswitch
{

TfrmVisuBasculeCategorie::TfrmVisuBasculeCategorie(db::Database& database, QWidget* parent)
    : StepList(database,
        { kGrilleCategoriesSql,
            QStringLiteral("Erreur lors de la construction de la requête de recherche des "
                           "données  pour l'alimentation de la grille de visualisation des "
                           "codes ONILAIT : "),
            { hiddenColumn("IDOLD"), forms::GridColumn { "CODEOLD", "Ancienne catégorie", 100 },
                forms::GridColumn { "CODENEW", "Nouvelle catégorie", 100 },
                forms::GridColumn { "LIBELLENEW", "Libellé", 400 }, hiddenColumn("UNITEOLD"),
                hiddenColumn("MONTANTOLD"), hiddenColumn("UNITENEW"), hiddenColumn("MONTANTNEW"),
                hiddenColumn("NEW_ONILAIT") } },
        QStringLiteral("&Aide     "), parent)
{
    setObjectName(QStringLiteral("frmVisuBasculeCategorie"));
    MainMenu->setTitle(QStringLiteral("&Bascule par catégorie"));
    ActionModifier->setStatusTip(QStringLiteral("Modifier un article"));
    ActionValider = new QAction(QStringLiteral("&Valider les catégories"), this);
    ActionValider->setObjectName(QStringLiteral("ActionValider"));
    ActionValider->setStatusTip(QStringLiteral("Valider l'ensemble des catégories"));
    addAction(ActionValider);
    addHelpAction();
    forms::connectHandler(this, ActionAide, &QAction::triggered, [] { forms::showHelp(2); });
    forms::connectHandler(
        this, ActionValider, &QAction::triggered, &TfrmVisuBasculeCategorie::ActionValiderExecute);
    // Counting from 0 with the hidden IDOLD included, column 3 is LIBELLENEW, the widest one.
    ColumnToResize = 3;
    Charge();
}

void TfrmVisuBasculeCategorie::Modifie()
{
    // The key is read while the grid still stands on the chosen row; the detail opens on it, and
    // the reload comes only after the dialog has closed.
    IdCourant = CleCourante();
    OuvreDetailCategorie(QStringLiteral("Modification d'une catégorie"), 1, *this, IdCourant);
    Charge();
}

void TfrmVisuBasculeCategorie::ActionValiderExecute()
{
    // Read from the database at each call rather than remembered, because the detail dialog and
    // the articles step can move the state on while this list exists.
    const QString version = LitVersion(database());
    if (version == kVersionPrepared) {
        AfficheMessage(QStringLiteral("Aucune saisie de basculement de catégorie effectuée."),
            mtInformation, mbOK);
        return;
    }
    if (version == kVersionMappingValidated) {
        AfficheMessage(QStringLiteral("Validation de la saisie de la bascule Onilait par "
                                      "catégorie déjà effectuée."),
            mtInformation, mbOK);
        return;
    }
    // Only "9.1" and "9.3" go on to the question. "9.0" and "9.2" were answered above with a
    // message, and what is left, such as "5.0" or the unreadable "XXX", ends here silently.
    if (version != kVersionMappingEntered && version != kVersionArticlesOpened)
        return;
    if (AfficheMessage(QStringLiteral("Voulez-vous effectuer la validation de la saisie de la "
                                      "bascule Onilait par catégorie?"),
            mtConfirmation, mbOui | mbNon)
        != mrOui)
        return;
    IdCourant = CleCourante();
    // All of ValideCategories runs in one save. When it reports failure the method returns before
    // Charge, so the grid keeps the rows it was showing.
    if (!save([](db::Save& s) { ValideCategories(s); })) {
        AfficheMessage(QStringLiteral("La validation de la saisie de basculement de catégorie ne "
                                      "s'est pas terminée correctememnt."),
            mtInformation, mbOK);
        return;
    }
    AfficheMessage(QStringLiteral("Validation de la saisie de basculement de catégorie terminée."),
        mtInformation, mbOK);
    Charge();
}

} // namespace milkswitch
