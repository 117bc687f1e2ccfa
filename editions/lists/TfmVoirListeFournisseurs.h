#pragma once
#include "stockcore/ui/EditionViewer.h"

class QListWidget;
class QRadioButton;

namespace stock
{

// "Liste des fournisseurs": the supplier list or their delivery days, for the suppliers
// ticked in chklstListeFou ("&Tous", "A&ucun"; all ticked at opening), by number (rdbTri1)
// or by name (rdbTri2, chosen at start). Nothing ticked: "Aucun Fournisseur sélectionné ...".
class TfmVoirListeFournisseurs : public EditionViewer
{
public:
    TfmVoirListeFournisseurs(WorkingState& state, TdmMain& dm, QWidget* parent = nullptr);

    QListWidget* chklstListeFou;
    QPushButton* btnTous;
    QPushButton* btnAucun;
    QRadioButton* rdbTri1;
    QRadioButton* rdbTri2;

private:
    void tick(bool all);
    bool checkRequest() override;
    void runEdition(report::Device device) override;
    void FormClose() override;
};

} // namespace stock
