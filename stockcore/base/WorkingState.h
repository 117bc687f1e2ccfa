#pragma once
// The working state that the main form holds for the whole run and every feature
// reads: working date, exercise year, period bounds, decimals and display formats,
// activity, valuation mode, and the one-letter modes an opener sets before it opens a
// dialog. Dialogs receive it from their opener.
#include <QDate>
#include <QString>

namespace stock
{

struct WorkingState {
    QString FDateJour; // today, "dd/mm/yyyy", taken once at start-up
    QString FDateTravail; // working date, "dd/mm/yyyy" (or "dd/mm/yy" as typed)
    QString FAnneeExercice;
    QString FPeriode1Debut; // "dd/mm/yyyy"
    QString FPeriode3Fin; // "dd/mm/yyyy"
    QString FDebutAnnee = QStringLiteral("N");
    QString FPrevisionRecette = QStringLiteral("N");
    int FNbDecimales = 2;
    QString FFormatMontant = QStringLiteral("#,0.00;-#,0.00");
    QString FFormatPU = QStringLiteral("#0.000;-#0.000");
    QString FFormatPUMilliers = QStringLiteral("#,0.000;-#,0.000");
    QString FFormatQuantite = QStringLiteral("########0.000");
    int FActivite = 1;
    QString FLibelleActivite = QStringLiteral("Stock non alimentaire");
    QString FCodeValorisation = QStringLiteral("2");
    QChar FModeInventaire;
    QChar FModeTaxe;
    QChar FModeArticle;
    QChar FModeFournisseur;
    bool FAppelDepuisArticle = false;
    QChar FAppelListeCommandes;
    QChar FTypeEditionBudget;
    bool FEditionImprimee = false;
    QString FModeCalendrier;
    QString FImpressionAnnulee = QStringLiteral("N");
    QDate FDateCN;
    bool FLivraisonEnCours = false;
    bool FLivraisonSuite = false;
    QChar FTypeDocPDF;
    QChar FModeRecupBudget;

    // The run goes back to the food activity (ACT_ID 1), whose label is `foodLabel` (the
    // label is kept when it is empty): after its activity was closed, and after a year-end.
    void backToFoodActivity(const QString& foodLabel);

    // The working date and the period bounds as dates (invalid when empty).
    QDate dateTravail() const;
    QDate periode1Debut() const;
    QDate periode3Fin() const;
    // Sets the three display formats for 0, 2 or 3 decimals; another value changes nothing.
    void setNbDecimales(int nbDecimales);
};

} // namespace stock
