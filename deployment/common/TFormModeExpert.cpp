#include "deployment/common/TFormModeExpert.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>

#include "deployment/common/Cipher.h"
#include "deployment/common/ParamInstall.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/Handler.h"
#include "platform/forms/Messages.h"
#include "platform/forms/Modal.h"
#include "platform/system/Process.h"
#include "platform/system/Settings.h"

namespace deploy
{

TFormModeExpert::TFormModeExpert(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormModeExpert"));
    setWindowTitle(QStringLiteral("Activation du mode expert"));
    auto* grid = new QGridLayout(this);
    auto* access = new QLabel(QStringLiteral("Accès protégé\npar mot de passe"), this);
    access->setObjectName(QStringLiteral("LabelAcces"));
    grid->addWidget(access, 0, 0, 1, 2);
    auto* info = new QLabel(QStringLiteral("Veuillez contacter un technicien du BOMU en lui "
                                           "indiquant le code suivant :"),
        this);
    info->setObjectName(QStringLiteral("LabelInfo"));
    info->setWordWrap(true);
    grid->addWidget(info, 1, 0, 1, 2);
    LabelInput = new QLabel(this);
    LabelInput->setObjectName(QStringLiteral("LabelInput"));
    grid->addWidget(LabelInput, 2, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Mot de passe :"), this), 3, 0);
    EditMDP = new QLineEdit(this);
    EditMDP->setObjectName(QStringLiteral("EditMDP"));
    EditMDP->setEchoMode(QLineEdit::Password);
    grid->addWidget(EditMDP, 3, 1);
    grid->addLayout(
        forms::okCancelHelpRow(
            this, { .ok = { &BitBtnOk, "BitBtnOk" }, .cancel = { &BitBtnCancel, "BitBtnCancel" } }),
        4, 0, 1, 2);
    BitBtnOk->setDefault(true);
    forms::connectHandler(this, BitBtnOk, &QPushButton::clicked, [this] { BitBtnOkClick(); });
    forms::connectHandler(this, BitBtnCancel, &QPushButton::clicked, [this] { reject(); });

    defi_ = challengeAt(QTime::currentTime());
    reponseAttendue_ = deriveCode(defi_);
    LabelInput->setText(defi_);
    // The tool answers only an account that may read the secret.
    const QString tool = expertModeRefusal().isEmpty() ? answerToolCommand(defi_) : QString();
    if (!tool.isEmpty()) {
        try {
            sys::Process::startDetached(tool);
        } catch (const core::Failure&) {
            // The tool only helps: without it the user types the answer the administrator
            // gives, as the window asks.
        }
    }
}

QString TFormModeExpert::answerToolCommand(const QString& challenge)
{
    // No file version to compare on this system: the program's presence is the check.
    const QString path
        = sys::Settings::value(AnswerToolKey, QStringLiteral("Path")).toString().trimmed();
    const QFileInfo program(path);
    if (path.isEmpty() || !program.isFile() || !program.isExecutable())
        return {};
    return QLatin1Char('"') + path + QStringLiteral("\" ") + AnswerWindowOption + QLatin1Char(' ')
        + challenge;
}

void TFormModeExpert::BitBtnOkClick()
{
    // The entry is upper-case, as the technicians read the answer.
    const QString answer = EditMDP->text().trimmed().toUpper();
    if (!reponseAttendue_.isEmpty() && answer == reponseAttendue_) {
        accept();
        return;
    }
    // Without the secret no answer can be checked: say why rather than refuse every one.
    const QString refusal = expertModeRefusal();
    forms::error(refusal.isEmpty() ? QStringLiteral("Mot de passe incorrect") : refusal);
}

bool TFormModeExpert::unlock(QWidget* parent)
{
    if (const QString refusal = expertModeRefusal(); !refusal.isEmpty()) {
        forms::error(refusal);
        return false;
    }
    TFormModeExpert form(parent);
    return forms::execModal(form) == QDialog::Accepted;
}

} // namespace deploy
