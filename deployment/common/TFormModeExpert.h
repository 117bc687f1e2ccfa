#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace deploy
{

// The expert mode's lock: a challenge drawn at each opening (a valid establishment code)
// that a support technician turns into the answer. OK with the right answer closes the
// window with Accepted; a wrong one says so and keeps it open.
class TFormModeExpert : public QDialog
{
public:
    explicit TFormModeExpert(QWidget* parent = nullptr);

    QString Defi() const { return defi_; }
    void BitBtnOkClick();

    // Shows the lock through the modal seam: true when unlocked. An account that cannot
    // read the expert mode's secret is told why instead (expertModeRefusal), and stays
    // locked.
    static bool unlock(QWidget* parent = nullptr);

    // The support technicians' answer tool is the program named by the setting AnswerToolKey,
    // "Path", which the installation registers (pelgar_mdp); for an account that may read the
    // expert mode's secret, the lock starts it with its challenge, in a window of its own that
    // shows the answer, and does not wait. The command line for a challenge
    // ("\"path\" --fenetre CODE"), or empty when the setting is blank or names no program.
    static QString answerToolCommand(const QString& challenge);

private:
    QString defi_;
    QString reponseAttendue_;
    QLabel* LabelInput;
    QLineEdit* EditMDP;
    QPushButton* BitBtnOk;
    QPushButton* BitBtnCancel;
};

} // namespace deploy
