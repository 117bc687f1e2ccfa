#pragma once
#include "platform/forms/Form.h"

class QListWidget;
class QPushButton;

namespace startdesk
{

class TDm_Chargement;

// The choice of the establishment among the `count` first rows of the open
// IBQrySourceDonn. OK sets gUAJ and gEtabId (0 when the establishment cannot be read).
class TFm_SourceDonn : public forms::Form
{
public:
    TFm_SourceDonn(TDm_Chargement& dm, int count, QWidget* parent = nullptr);

    void btbOKClick();

    QListWidget* lstEtab;
    QPushButton* btbOK;
    QPushButton* btbAnnul;
    QPushButton* BtnAide;

private:
    void FormCreate(int count);

    TDm_Chargement& dm_;
};

} // namespace startdesk
