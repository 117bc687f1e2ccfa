/*
 * Shows the articles with their old and new categories and opens the detail of the current one.
 * The constructor hands the query and the columns to StepList, records that this step has been
 * opened, and only then loads the grid. Modifie loads it again after each visit to the detail, so
 * that saved changes appear.
 */
#include "milkswitch/TfrmVisuBasculeArticle.h"

#include <QAction>
#include <QMenu>

#include "milkswitch/TdmBasculeOnilait.h"
#include "milkswitch/TfrmDetailArticle.h"
#include "milkswitch/VersionStates.h"
#include "platform/forms/Handler.h"
#include "platform/forms/ShowHelp.h"

namespace milkswitch
{

namespace
{

forms::GridColumn centredTitle(const char* field, const char* title, int width)
{
    forms::GridColumn c { QString::fromLatin1(field), QString::fromUtf8(title), width };
    return c;
}

} // namespace

TfrmVisuBasculeArticle::TfrmVisuBasculeArticle(db::Database& database, QWidget* parent)
    : StepList(database,
        { kGrilleArticlesSql,
            QStringLiteral("Erreur lors de la construction de la requête de recherche des "
                           "données  pour l'alimentation de la grille de visualisation des "
                           "articles ONILAIT : "),
            { hiddenColumn("ART_ID"), centredTitle("LIBELLE", "Libelle", 400),
                centredTitle("CODE", "Code Article ", 80),
                centredTitle("CODEOLD", "Code Ancienne Catégorie Onilait ", 200),
                centredTitle("CODENEW", "Code Nouvelle Catégorie Onilait", 200),
                hiddenColumn("LAI_IDOLD"), hiddenColumn("LAIID_NEW"), hiddenColumn("EQMOLD"),
                hiddenColumn("EQMNEW"), hiddenColumn("LIBELLEUNITE"),
                hiddenColumn("UNITEONILAITNEW"), hiddenColumn("LIBELLENEW") } },
        QStringLiteral("&Aide"), parent)
{
    setObjectName(QStringLiteral("frmVisuBasculeArticle"));
    MainMenu->setTitle(QStringLiteral("&Bascule par article"));
    addHelpAction();
    forms::connectHandler(this, ActionAide, &QAction::triggered, [] { forms::showHelp(3); });
    // Columns count from 0 with the hidden ones included, so 1 is LIBELLE, after the hidden
    // ART_ID.
    ColumnToResize = 1;
    // Committed in a save of its own before the grid is loaded: opening the list is enough to move
    // the database to "9.3", even if no article is changed afterwards.
    MajVersion(database, kVersionArticlesOpened);
    Charge();
    IdCourant = CleCourante();
}

void TfrmVisuBasculeArticle::Modifie()
{
    // Read once before the dialog opens, so that IdCourant and the detail start from the same
    // article.
    IdCourant = CleCourante();
    OuvreDetailArticle(QStringLiteral("Modification d'un article"), 1, *this, IdCourant);
    Charge();
}

} // namespace milkswitch
