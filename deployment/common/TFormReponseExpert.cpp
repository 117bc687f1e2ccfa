/*
 * Asks answerChallenge for the answer first and builds a window only when its exit code is 0.
 * Otherwise the refusal goes to an error box and the code is returned unchanged to the caller.
 */
#include "deployment/common/TFormReponseExpert.h"

#include <QDialog>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "deployment/common/Cipher.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/Handler.h"
#include "platform/forms/Messages.h"
#include "platform/forms/Modal.h"

namespace deploy
{

int showExpertAnswer(const QString& challenge, QWidget* parent)
{
    const ChallengeAnswer reply = answerChallenge(challenge);
    if (reply.exitCode != 0) {
        forms::error(reply.refusal);
        return reply.exitCode;
    }
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("TFormReponseExpert"));
    dialog.setWindowTitle(QStringLiteral("Réponse du mode expert"));
    auto* layout = new QVBoxLayout(&dialog);
    // Trimming and upper-casing serve the display only: " ab12 " is shown as AB12, while
    // answerChallenge received the text as it came.
    auto* code
        = new QLabel(QStringLiteral("Code : %1").arg(challenge.trimmed().toUpper()), &dialog);
    code->setObjectName(QStringLiteral("LabelCode"));
    layout->addWidget(code);
    layout->addWidget(new QLabel(QStringLiteral("Mot de passe :"), &dialog));
    auto* answer = new QLabel(reply.answer, &dialog);
    answer->setObjectName(QStringLiteral("LabelReponse"));
    answer->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont big = answer->font();
    big.setPointSizeF(big.pointSizeF() * 2);
    big.setBold(true);
    answer->setFont(big);
    layout->addWidget(answer);
    QPushButton* close = nullptr;
    // The row holds a single closing button in the cancel role. However the window is closed, the
    // function returns 0, since the answer has been shown.
    layout->addLayout(forms::okCancelRow(
        &dialog, { .cancel = { &close, "BitBtnFermer", QStringLiteral("Fermer") } }));
    forms::execModal(dialog);
    return 0;
}

} // namespace deploy
