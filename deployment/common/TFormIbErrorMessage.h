#pragma once
#include <QDialog>

#include "deployment/common/ServerTools.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace deploy
{

// The failure window of a server tool's run: what failed, in French, above a detail pane,
// hidden at first, holding the command and the tool's own output.
class TFormIbErrorMessage : public QDialog
{
public:
    TFormIbErrorMessage(
        const QString& description, const ToolFailure& failure, QWidget* parent = nullptr);

    void SpeedButtonDetailClick();
    void SpeedButtonCondenseClick();

    // Shows the window through the modal seam.
    static void showFailure(
        const QString& description, const ToolFailure& failure, QWidget* parent = nullptr);

private:
    QLabel* LabelAction;
    QLabel* LabelDesc;
    QLabel* LabelWait;
    QPlainTextEdit* RichEditLog;
    QPushButton* SpeedButtonDetail;
    QPushButton* SpeedButtonCondense;
    QPushButton* BitBtnOk;
};

} // namespace deploy
