#pragma once
#include "stockcore/ui/EditionViewer.h"

class QCheckBox;
class QRadioButton;

namespace stock
{

// "Liste des articles": the list of all articles or the yearly global edition, sorted by code
// (rdbTri1, chosen at start) or by label (rdbTri2). Nothing is marked.
class TfmVoirListeArticles : public EditionViewer
{
public:
    TfmVoirListeArticles(WorkingState& state, TdmMain& dm, QWidget* parent = nullptr);

    QRadioButton* rdbTri1;
    QRadioButton* rdbTri2;

private:
    void runEdition(report::Device device) override;
};

// "Liste des articles atteignant le stock minimum": the articles at or below their minimum
// stock; chkStocknul adds those whose minimum and stock are both nothing. Nothing is marked.
class TfmVoirListeArticlesMini : public EditionViewer
{
public:
    TfmVoirListeArticlesMini(WorkingState& state, TdmMain& dm, QWidget* parent = nullptr);

    QCheckBox* chkStocknul;

private:
    void runEdition(report::Device device) override;
};

} // namespace stock
