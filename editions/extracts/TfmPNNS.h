#pragma once
#include <QString>

#include <vector>

#include "editions/extracts/KembalExtracts.h"
#include "platform/forms/Form.h"

class QFileSystemModel;
class QLabel;
class QModelIndex;
class QPushButton;
class QStatusBar;
class QTreeView;

namespace stock
{

class TdmMain;
struct WorkingState;

// The extracts for the nutrition program: the rows are read when the dialog opens, and
// "EXTRACTIONS FICHIERS TXT" writes the three files into the folder chosen in the list, with
// the decimal separator of the user's locale.
class TfmPNNS : public forms::Form
{
public:
    TfmPNNS(WorkingState& state, TdmMain& dm, QWidget* parent = nullptr);

    QLabel* lblDossier;
    QTreeView* DirectoryListBox1;
    QPushButton* btnTXT;
    QPushButton* btnFermer;
    QPushButton* btnAide;
    QStatusBar* StatusBar1;

    void FormCreate();
    void DirectoryListBox1Click(const QModelIndex& index);
    void btnTXTClick();
    void btnFermerClick();
    // The folder the files go to (what lblDossier shows).
    QString folder() const;
    void setFolder(const QString& path);

private:
    TdmMain& dm_;
    QFileSystemModel* folders_;
    std::vector<ExtractFile> files_;
};

} // namespace stock
