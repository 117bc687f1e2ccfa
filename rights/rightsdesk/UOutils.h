#pragma once
// Routines of rightsdesk's windows: grid set-up, tick cells, coming back to a row.
#include <QStringList>
#include <QWidget>

#include <vector>

class QAbstractScrollArea;
class QBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace forms
{
class EditGrid;
}

namespace rightsdesk
{

class TDm_Main;

// Sets up a list grid: headings, single row selection, every cell read-only, the columns
// `hidden` hidden, the column `coche` (0: none) drawn as a tick box from "1", "0" or "-1"
// (grey).
void prepareGrille(forms::EditGrid& grid, const QStringList& headings,
    const QList<int>& hidden = {}, int coche = 0);

// PositionneGrille: the first row whose cell in `colonne` holds `valeur` (else row 1)
// becomes the current row, selected alone and in view.
void PositionneGrille(forms::EditGrid& grid, int colonne, int valeur);

// Closing a window: with unsaved changes, the question of "GENI0002XXXX"; true when it may
// close.
bool fermetureAcceptee(TDm_Main& dm, bool nonEnregistre);

// Base of the child windows of the main window: closing with unsaved changes asks the
// question of "GENI0002XXXX" (No keeps the window open); resizing refits the grids given.
class FenetreFille : public QWidget
{
protected:
    FenetreFille(TDm_Main& dm, QWidget* parent = nullptr);
    virtual bool nonEnregistre() const = 0;
    // The foot row "&Fermer" (closes the window) and "Aide", right-aligned, added to `layout`.
    void piedDeFenetre(QBoxLayout& layout);
    // The grid's pop-up menu `name` with "&Créer", "&Modifier" and "&Supprimer", which do
    // what the three buttons do.
    void menuListe(QAbstractScrollArea* grid, const char* name, QPushButton* creer,
        QPushButton* modifier, QPushButton* supprimer);

    QPushButton* btnFermer = nullptr;
    QPushButton* btnAide = nullptr;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    std::vector<forms::EditGrid*> grilles_;

private:
    TDm_Main& dm_;
};

// An edit that turns what is typed or pasted to upper case, with at most `maxLength`
// characters.
void majuscules(QLineEdit& edit, int maxLength);

} // namespace rightsdesk
