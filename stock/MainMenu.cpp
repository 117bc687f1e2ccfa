/*
 * Holds the main menu and the tool buttons of the stock program as plain data; no widget is
 * created here. The menu is a flat list in which an entry gives its parent's name, an empty parent
 * marks a top-level menu and the place in the list gives the order among siblings. A tool button
 * refers to a menu entry by name in the same way. Both tables are built on first use and then
 * shared, read-only, for the rest of the run. Names tie the data together, so a rename must be
 * carried through parents, buttons and the menu rows of the profiles database.
 */
#include "stock/MainMenu.h"

namespace stock
{

// Returns the same vector at each call, so a reference to it or to an entry stays valid for the
// run. A parent stands before its children, as mitGestion before mitGStock and mitGStock before
// mitGSEntrees: keep this order, so that one pass over the list meets no unknown parent.
const std::vector<MenuEntry>& mainMenuEntries()
{
    // The lambda lets the list be filled step by step and still be const. It runs once, on the
    // first call; C++ makes another thread that arrives meanwhile wait for the end.
    static const std::vector<MenuEntry> entries = [] {
        std::vector<MenuEntry> e;
        // Names are plain ASCII and can go through fromLatin1. Captions and hints carry accents
        // and come as QString: an "é" stored as UTF-8 but read as Latin-1 would turn into two
        // characters.
        auto top = [&](const char* name, const QString& caption, const QString& hint) {
            e.push_back({ QString::fromLatin1(name), caption, QString(), hint });
        };
        // Nothing here checks that the parent exists: a misspelt name compiles and leaves the
        // entry without a parent in the list.
        auto item = [&](const char* parent, const char* name, const QString& caption,
                        const QString& hint, bool checkable = false) {
            e.push_back({ QString::fromLatin1(name), caption, QString::fromLatin1(parent), hint,
                checkable });
        };
        // A separator has no name and cannot be looked up; only its place among its siblings says
        // where the line falls. Moving entries across it changes the groups.
        auto separator = [&](const char* parent) {
            e.push_back({ QString(), QStringLiteral("-"), QString::fromLatin1(parent), QString() });
        };

        // In Qt the "&" marks the access key of a caption. Within one parent no key is used twice,
        // as a shared key would no longer pick a single entry: Articles takes "r" because
        // Activités has "A".
        top("mitFichier", QStringLiteral("&Fichier"),
            QStringLiteral("Activités, articles, date de travail"));
        item("mitFichier", "mitFActivite", QStringLiteral("&Activités"),
            QStringLiteral("Gestion des activités"));
        item("mitFichier", "mitFArticle", QStringLiteral("A&rticles"),
            QStringLiteral("Gestion des articles"));
        separator("mitFichier");
        item("mitFichier", "mitFChangerdatedetravail", QStringLiteral("Changer &date de travail"),
            QStringLiteral("Changement de la date de travail"));
        separator("mitFichier");
        item("mitFichier", "mitFQuitter", QStringLiteral("&Quitter"),
            QStringLiteral("Quitter l'application"));

        top("mitGestion", QStringLiteral("&Gestion"),
            QStringLiteral("Gestion du stock, des achats et des dotations"));
        // Both an entry of mitGestion and the parent of the four entries that follow. Only the
        // children's parent name makes it a submenu; it has no mark of its own.
        item("mitGestion", "mitGStock", QStringLiteral("&Stock"),
            QStringLiteral("Mouvements de stock"));
        item("mitGStock", "mitGSEntrees", QStringLiteral("&Entrées"),
            QStringLiteral("Entrées en stock"));
        item("mitGStock", "mitGSSorties", QStringLiteral("&Sorties"),
            QStringLiteral("Sorties de stock"));
        item("mitGStock", "mitGSAjustementstock", QStringLiteral("&Ajustements stock"),
            QStringLiteral("Ajustements du stock"));
        item("mitGStock", "mitGSStocksMinimums", QStringLiteral("Stocks &minimums"),
            QStringLiteral("Saisie des stocks minimums"));
        item("mitGestion", "mitGAchats", QStringLiteral("&Achats"),
            QStringLiteral("Commandes, livraisons, fournisseurs et marchés"));
        item("mitGAchats", "mitGACommandes", QStringLiteral("&Commandes"),
            QStringLiteral("Gestion des commandes"));
        item("mitGAchats", "mitGALivraisons", QStringLiteral("&Livraisons"),
            QStringLiteral("Livraisons des commandes"));
        item("mitGAchats", "mitGAFournisseurs", QStringLiteral("&Fournisseurs"),
            QStringLiteral("Gestion des fournisseurs"));
        item("mitGAchats", "mitGAMarches", QStringLiteral("&Marchés"),
            QStringLiteral("Gestion des marchés"));
        item("mitGestion", "mitGDotations", QStringLiteral("&Dotations"),
            QStringLiteral("Prévisions et recettes"));
        // This caption, like the two after it, comes back under mitVDotations, so a caption does
        // not identify an entry; the names mitGDBudget and mitVDBudget do. The hints tell the two
        // apart as well: data entry here, printed output there.
        item("mitGDotations", "mitGDBudget", QStringLiteral("&Prévisions de Recette"),
            QStringLiteral("Saisie des prévisions de recette"));
        item("mitGDotations", "mitGDRecette", QStringLiteral("&Recette réalisée"),
            QStringLiteral("Saisie de la recette réalisée"));
        item("mitGDotations", "mitGDComparaison",
            QStringLiteral("&Comparaison Prévisions recette / Recette réalisée"),
            QStringLiteral("Comparaison des prévisions et de la recette réalisée"));
        item("mitGDotations", "mitGDModificationEffectifs",
            QStringLiteral("Modification &effectifs réels"),
            QStringLiteral("Modification des effectifs réels"));

        top("mitVoir", QStringLiteral("&Voir"), QStringLiteral("Listes, fiches et éditions"));
        item("mitVoir", "mitVStock", QStringLiteral("&Stock"), QStringLiteral("Éditions du stock"));
        item("mitVStock", "mitVSEntrees", QStringLiteral("Liste des &entrées"),
            QStringLiteral("Liste des entrées en stock"));
        item("mitVStock", "mitVSSorties", QStringLiteral("Liste des &sorties"),
            QStringLiteral("Liste des sorties de stock"));
        // Takes the "k" because "a" goes to Fiche article and "s" to the list of sorties. A new
        // entry in this menu of ten needs a letter still free.
        item("mitVStock", "mitVSAjustementstock", QStringLiteral("Liste des ajustements de stoc&k"),
            QStringLiteral("Liste des ajustements de stock"));
        item("mitVStock", "mitVSArticle", QStringLiteral("Fiche &article"),
            QStringLiteral("Fiche d'un article"));
        item("mitVStock", "mitVSFournisseur", QStringLiteral("Fiche &fournisseur"),
            QStringLiteral("Fiche d'un fournisseur"));
        item("mitVStock", "mitVSFcj", QStringLiteral("Feuille de &consommation journalière"),
            QStringLiteral("Feuille de consommation journalière"));
        // Takes "t" because the entry above, which starts with the same words, already has "c".
        item("mitVStock", "mitVSFca", QStringLiteral("Feuille de consomma&tion autres sorties"),
            QStringLiteral("Feuille de consommation des autres sorties"));
        separator("mitVStock");
        item("mitVStock", "mitVSListearticles", QStringLiteral("Liste des a&rticles"),
            QStringLiteral("Listes des articles"));
        item("mitVStock", "mitVSListearticlesmini",
            QStringLiteral("Liste des articles atteignant le stock &mini"),
            QStringLiteral("Articles atteignant leur stock minimum"));
        item("mitVStock", "mitVSInventaire", QStringLiteral("&Inventaire"),
            QStringLiteral("Éditions d'inventaire"));
        // The name has no final "s", unlike mitGAchats, and the children below must give the
        // parent in exactly this form.
        item("mitVoir", "mitVAchat", QStringLiteral("&Achats"),
            QStringLiteral("Éditions des achats"));
        item("mitVAchat", "mitVAListefournisseurs", QStringLiteral("Liste des &fournisseurs"),
            QStringLiteral("Liste des fournisseurs"));
        item("mitVAchat", "mitVABonscommande", QStringLiteral("&Bons de commande"),
            QStringLiteral("Édition des bons de commande"));
        item("mitVAchat", "mitVARestesalivrer", QStringLiteral("&Restes à livrer"),
            QStringLiteral("Restes à livrer des commandes"));
        item("mitVAchat", "mitVAMarches", QStringLiteral("Liste des achats au &marché"),
            QStringLiteral("Liste des achats par marché"));
        item("mitVoir", "mitVDotations", QStringLiteral("&Dotations"),
            QStringLiteral("Éditions des dotations"));
        item("mitVDotations", "mitVDBudget", QStringLiteral("&Prévisions de Recette"),
            QStringLiteral("Édition des prévisions de recette"));
        item("mitVDotations", "mitVDRecette", QStringLiteral("&Recette réalisée"),
            QStringLiteral("Édition de la recette réalisée"));
        item("mitVDotations", "mitVDComparaison",
            QStringLiteral("&Comparaison Prévisions recette / Recette réalisée"),
            QStringLiteral("Édition de la comparaison prévisions / recette réalisée"));
        item("mitVDotations", "mitVDCreditnourriture", QStringLiteral("Crédit &nourriture"),
            QStringLiteral("Situation du crédit nourriture"));
        item("mitVDotations", "mitVDEffectifs", QStringLiteral("Liste des &effectifs repas servis"),
            QStringLiteral("Liste des effectifs et des repas servis"));
        item("mitVoir", "mitVOnilait", QStringLiteral("&Onilait"),
            QStringLiteral("Éditions de l'aide Onilait"));
        item("mitVOnilait", "mitVOListeentreesOnilait",
            QStringLiteral("Liste des &entrées Onilait"),
            QStringLiteral("Liste des entrées Onilait"));
        item("mitVOnilait", "mitVOTableauOnilait",
            QStringLiteral("&Aide à l'élaboration du tableau Onilait"),
            QStringLiteral("Aide à l'élaboration du tableau Onilait"));
        item("mitVOnilait", "mitVOListearticlesOnilait",
            QStringLiteral("Liste des articles &Onilait"),
            QStringLiteral("Liste des articles Onilait"));

        top("mitParametres", QStringLiteral("&Paramètres"),
            QStringLiteral("Paramètres de l'établissement et tables"));
        item("mitParametres", "mitPEtablissement", QStringLiteral("&Etablissement"),
            QStringLiteral("Paramètres de l'établissement"));
        item("mitParametres", "mitPPeriodes", QStringLiteral("&Périodes"),
            QStringLiteral("Périodes de l'exercice"));
        item("mitParametres", "mitPCategories", QStringLiteral("&Catégories"),
            QStringLiteral("Catégories de convives"));
        // Takes its second letter, since Etablissement has the "E".
        item("mitParametres", "mitPEffectifs", QStringLiteral("E&ffectifs"),
            QStringLiteral("Effectifs théoriques"));
        separator("mitParametres");
        // A submenu in the middle of the parameters: its two children come next, then the list
        // goes back to mitParametres with mitPLocalisations. The parent names alone make the
        // nesting. The schema test looks for this very name among the menu rows of domain GAL.
        item("mitParametres", "mitPTaxes", QStringLiteral("&Taxes"),
            QStringLiteral("Gestion des taxes"));
        item("mitPTaxes", "mitPTTaxesPourcentage", QStringLiteral("Taxes en &pourcentage"),
            QStringLiteral("Gestion des taxes en pourcentage"));
        item("mitPTaxes", "mitPTTaxesMontants", QStringLiteral("Taxes en &montant"),
            QStringLiteral("Gestion des taxes en montant"));
        item("mitParametres", "mitPLocalisations", QStringLiteral("&Localisations"),
            QStringLiteral("Gestion des localisations"));
        item("mitParametres", "mitPUnitemesure", QStringLiteral("&Unités de mesure"),
            QStringLiteral("Gestion des unités de mesure"));
        item("mitParametres", "mitPJustificatifs", QStringLiteral("&Justificatifs"),
            QStringLiteral("Gestion des justificatifs"));
        item("mitParametres", "mitPNaturesortie", QStringLiteral("&Natures de sortie"),
            QStringLiteral("Gestion des natures de sortie"));
        item("mitParametres", "mitPMontantsaideOnilait", QStringLiteral("&Montants aide Onilait"),
            QStringLiteral("Montants de l'aide Onilait"));

        top("mitOutils", QStringLiteral("&Outils"), QStringLiteral("Traitements et outils"));
        item("mitOutils", "mitOFinannee", QStringLiteral("&Traitement fin d'année"),
            QStringLiteral("Traitement de fin d'année"));
        item("mitOutils", "mitOHistoriquemouvements", QStringLiteral("&Historique Mouvements"),
            QStringLiteral("Historique des mouvements"));
        item("mitOutils", "mitOControlecoherence", QStringLiteral("&Contrôle cohérence de la base"),
            QStringLiteral("Contrôle de cohérence de la base"));
        separator("mitOutils");
        item("mitOutils", "mitOExtractionsKEMBAL", QStringLiteral("&Extractions KEMBAL"),
            QStringLiteral("Extractions pour KEMBAL"));

        // The children of this menu and those of mitAide share the prefix mitA: mitAOptions
        // belongs here, mitARubriquedaideTORVEL there. A parent can therefore not be worked out
        // from a name and is given each time.
        top("mitAffichage", QStringLiteral("&Affichage"),
            QStringLiteral("Barres et options d'affichage"));
        // The two bars are the only entries built as checkable: they switch something between
        // shown and hidden, a state that a check mark can show.
        item("mitAffichage", "mitABarreoutils", QStringLiteral("&Barre d'outils"),
            QStringLiteral("Afficher ou masquer la barre d'outils"), true);
        item("mitAffichage", "mitABarreetat", QStringLiteral("Barre d'é&tat"),
            QStringLiteral("Afficher ou masquer la barre d'état"), true);
        separator("mitAffichage");
        item("mitAffichage", "mitAOptions", QStringLiteral("&Options"),
            QStringLiteral("Options d'affichage"));

        // Takes "n" because Fichier has the "F". Its children start with mitN for a like reason,
        // mitF being the prefix used under mitFichier.
        top("mitFenetre", QStringLiteral("Fe&nêtre"), QStringLiteral("Fenêtres ouvertes"));
        item("mitFenetre", "mitNCascade", QStringLiteral("&Cascade"),
            QStringLiteral("Fenêtres en cascade"));
        item("mitFenetre", "mitNMosaique", QStringLiteral("&Mosaïque"),
            QStringLiteral("Fenêtres en mosaïque"));
        separator("mitFenetre");
        item("mitFenetre", "mitNFermer", QStringLiteral("&Fermer"),
            QStringLiteral("Fermer la fenêtre active"));
        item("mitFenetre", "mitNToutfermer", QStringLiteral("&Tout fermer"),
            QStringLiteral("Fermer toutes les fenêtres"));

        // Here the question mark itself is the access key.
        top("mitAide", QStringLiteral("&?"), QStringLiteral("Aide"));
        item("mitAide", "mitARubriquedaideTORVEL", QStringLiteral("&Rubrique d'aide"),
            QStringLiteral("Sommaire de l'aide"));
        item("mitAide", "mitADocumentationsPDF", QStringLiteral("&Documentations PDF"),
            QStringLiteral("Documentations au format PDF"));
        item("mitADocumentationsPDF", "mitADManuelutilisateur",
            QStringLiteral("&Manuel utilisateur"), QStringLiteral("Manuel de l'utilisateur"));
        item("mitADocumentationsPDF", "mitADAideenligne", QStringLiteral("&Aide en ligne"),
            QStringLiteral("Aide en ligne"));
        separator("mitAide");
        // The only named entry without an access key.
        item("mitAide", "mitAAproposdeTORVEL", QStringLiteral("A propos de"),
            QStringLiteral("A propos de l'application"));
        return e;
    }();
    return entries;
}

// The third text of a button is the name of the menu entry it goes with. The seven names all exist
// in mainMenuEntries(), but they are plain strings that the compiler cannot check, so a rename
// there must be repeated here.
const std::vector<ToolButtonEntry>& toolButtonEntries()
{
    // The buttons refer to final entries, none to a submenu such as mitGStock. Captions have no
    // "&" and may be shorter than in the menu: mitVSFcj is "FCJ" here and "Feuille de consommation
    // journalière" there.
    static const std::vector<ToolButtonEntry> buttons = {
        { QStringLiteral("SpdBtnArticle"), QStringLiteral("Articles"),
            QStringLiteral("mitFArticle") },
        { QStringLiteral("SpdBtnEntrees"), QStringLiteral("Entrées"),
            QStringLiteral("mitGSEntrees") },
        { QStringLiteral("SpdBtnSorties"), QStringLiteral("Sorties"),
            QStringLiteral("mitGSSorties") },
        { QStringLiteral("SpdBtnCommande"), QStringLiteral("Commandes"),
            QStringLiteral("mitGACommandes") },
        { QStringLiteral("SpdBtnLivraison"), QStringLiteral("Livraisons"),
            QStringLiteral("mitGALivraisons") },
        { QStringLiteral("SpdBtnFCJ"), QStringLiteral("FCJ"), QStringLiteral("mitVSFcj") },
        { QStringLiteral("SpdBtnCN"), QStringLiteral("Crédit nourriture"),
            QStringLiteral("mitVDCreditnourriture") },
    };
    return buttons;
}

} // namespace stock
