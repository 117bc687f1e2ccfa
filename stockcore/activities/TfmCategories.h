#pragma once
#include <QSet>
#include <QString>

#include <array>
#include <optional>

#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"
#include "platform/forms/DataSource.h"
#include "platform/forms/Form.h"

class QAction;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QTabWidget;
class QWidget;

namespace forms
{
class EditGrid;
}

namespace stock
{

class TdmMain;
struct WorkingState;

// The categories of diners (menu Paramètres > Catégories): which pupil categories of the
// fixed list are at a flat rate, and the free and higher-studies categories that the user
// creates. Every change is held until OK, which saves them all in one save with the
// headcount rows that follow (one theoretical row per activity for a created category, every
// row of a deleted one); Annuler forgets them.
//
// A created category takes the highest code + 1. Codes are internal: the save takes them
// again from the database at the time it writes, and runs again when another workstation
// took the same code meanwhile.
class TfmCategories : public forms::Form
{
public:
    TfmCategories(WorkingState& state, TdmMain& dm, QWidget* parent = nullptr);
    ~TfmCategories() override;

    QTabWidget* pcCategories;
    QWidget* tshtEleves;
    QWidget* tshtLibres;
    QWidget* tshtEnsSup;
    QListWidget* chklstListeEleves;
    QPushButton* btnTous;
    QPushButton* btnAucun;
    forms::EditGrid* tsdbgrdLibres;
    QPushButton* btnAjouter;
    QPushButton* btnSupprimer;
    QMenu* mnuCatlibre;
    forms::EditGrid* tsdbgrdsup;
    QPushButton* btnAjouterSup;
    QPushButton* btnSupprimerSup;
    QMenu* mnuCatSup;
    QPushButton* btnOK;
    QPushButton* btnAnnuler;
    QPushButton* btnAide;

    // The higher-studies categories (the free ones are the main data module's ibdsCat), on
    // the same family transaction ibtCat.
    db::DataSet ibdsCatSup;
    // The headcounts that tell whether a category is in use.
    db::Transaction ibteffmodif;
    db::DataSet ibdseffmodif;

    // The codes of the fixed list, in the order of its items.
    static const std::array<int, 11> kCodesEleves;

    void FormCreate();
    void btnOKClick();
    void btnAnnulerClick();
    void btnAideClick();
    void btnTousClick();
    void btnAucunClick();
    void chklstListeElevesClickCheck(QListWidgetItem* item);
    void btnAjouterClick();
    void btnSupprimerClick();
    void btnAjouterSupClick();
    void btnSupprimerSupClick();
    void tsdbgrdLibresExit();
    void tsdbgrdsupExit();
    void pcCategoriesChange(int index);

    // True when the category is not in use (no real headcount other than 0); nothing when the
    // headcounts could not be read (the reason has been shown).
    std::optional<bool> testsupp(int code);

protected:
    void abandon() override;
    void FormClose() override;

private:
    struct Famille {
        db::DataSet* ds;
        forms::EditGrid* grid;
        QPushButton* minus;
        QString type;
    };
    Famille libres();
    Famille sup();
    void ajouter(const Famille& f);
    void supprimer(const Famille& f);
    bool verifierLibelles(const Famille& f);
    void gridExit(const Famille& f);
    bool libellesEnDouble();
    void renumeroter(db::Save& save);
    void annule();

    WorkingState& state_;
    TdmMain& dm_;
    forms::DataSource dsCat_;
    forms::DataSource dsCatSup_;
    bool checking_ = false;
    QSet<int> nouveaux_; // codes of the categories created here
    QSet<int> supprimes_; // codes of the stored categories deleted here
};

} // namespace stock
