#pragma once
#include <vector>

#include "editions/sheets/SheetViewer.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;

namespace stock
{

// "Fiche Fournisseur": the sheets of the ticked suppliers (chklstListeFou, sorted by name or
// by number, "&Tous" / "A&ucun", lblnbfou counting the ticked ones) or of one supplier
// (RxDBCmbCodeFou and RxDBCmbLibelleFou kept on the same supplier), new or re-edited. A
// confirmed new sheet marks the movements it printed (MVT_EDFFOU) and moves its total from
// the establishment's entries not yet printed to those printed.
class TfmVoirFicheFournisseur : public SheetViewer
{
public:
    TfmVoirFicheFournisseur(WorkingState& state, TdmMain& dm, QWidget* parent = nullptr);

    QGroupBox* grpselectfou;
    QListWidget* chklstListeFou;
    QPushButton* btnTous;
    QPushButton* btnAucun;
    QLabel* lblnbfou;
    QGroupBox* Grpselectfou2;
    QComboBox* RxDBCmbCodeFou;
    QComboBox* RxDBCmbLibelleFou;
    QPushButton* btnSelmvt;

    // A check-list item: the supplier's number, blanks up to the sixth character, its name.
    static QString supplierItem(int id, const QString& label);

private:
    void lstListeeditionsClick();
    void fillSuppliers(bool byNumber);
    void tick(bool all);
    void countTicked();
    void affichagedate() override;
    bool checkRequest() override;
    void runEdition(report::Device device) override;
    QString confirmCaption() const override;
    QString confirmQuestion() const override;
    void writeMarks(db::Save& save) override;
    void FormClose() override;
    int supplier() const;
    void btnSelmvtClick();

    std::vector<qint64> printed_;
    double sheetTotal_ = 0;
    // The movements chosen for the single sheet, while the choice is on.
    bool movementChoice_ = false;
    std::vector<qint64> chosenMovements_;
};

} // namespace stock
