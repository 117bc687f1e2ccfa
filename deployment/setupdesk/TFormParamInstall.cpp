#include "deployment/setupdesk/TFormParamInstall.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "deployment/common/Cipher.h"
#include "platform/forms/Messages.h"
#include "platform/forms/Modal.h"

namespace setupdesk
{

namespace
{

template <typename W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

TFormParamInstall::TFormParamInstall(deploy::ParamInstall& parameters, QWidget* parent)
    : QDialog(parent)
    , parameters_(parameters)
    , groups_(parameters.groups)
{
    setObjectName(QStringLiteral("TFormParamInstall"));
    setWindowTitle(QStringLiteral("Paramètres d'installation")
        + (parameters.host.isEmpty() ? QStringLiteral(" sur ce poste autonome")
                                     : QStringLiteral(" sur le serveur %1 (%2)")
                                           .arg(parameters.host, parameters.platform)));
    auto* layout = new QVBoxLayout(this);

    auto* codes = new QGroupBox(QStringLiteral(" Codes établissements "), this);
    auto* codesGrid = new QGridLayout(codes);
    ListBoxCodeEts = named(new QListWidget(codes), "ListBoxCodeEts");
    ListBoxCodeEts->addItems(parameters.establishments);
    MaskEditCodeEts = named(new QLineEdit(codes), "MaskEditCodeEts");
    MaskEditCodeEts->setMaxLength(8);
    SpeedButtonAjouter
        = named(new QPushButton(QStringLiteral("Ajouter"), codes), "SpeedButtonAjouter");
    SpeedButtonAjouter->setEnabled(false);
    codesGrid->addWidget(ListBoxCodeEts, 0, 0, 1, 2);
    codesGrid->addWidget(MaskEditCodeEts, 1, 0);
    codesGrid->addWidget(SpeedButtonAjouter, 1, 1);
    layout->addWidget(codes);

    auto* groupsBox = new QGroupBox(QStringLiteral(" Groupes d'applications "), this);
    auto* groupsGrid = new QGridLayout(groupsBox);
    ListBoxGroupes = named(new QListWidget(groupsBox), "ListBoxGroupes");
    for (const auto& g : groups_)
        if (g.name != QLatin1String("OUTILS"))
            ListBoxGroupes->addItem(g.name);
    LabelGroupeNom = named(new QLabel(groupsBox), "LabelGroupeNom");
    ComboBoxUnite = named(new QComboBox(groupsBox), "ComboBoxUnite");
    for (const auto& d : parameters.drives)
        ComboBoxUnite->addItem(d.letter);
    ComboBoxUnite->setEnabled(false);
    groupsGrid->addWidget(ListBoxGroupes, 0, 0, 2, 1);
    groupsGrid->addWidget(LabelGroupeNom, 0, 1);
    groupsGrid->addWidget(ComboBoxUnite, 1, 1);
    layout->addWidget(groupsBox);

    BitBtnOk = named(new QPushButton(QStringLiteral("OK"), this), "BitBtnOk");
    BitBtnCancel = named(new QPushButton(QStringLiteral("Annuler"), this), "BitBtnCancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtnOk);
    buttons->addWidget(BitBtnCancel);
    layout->addLayout(buttons);

    connect(MaskEditCodeEts, &QLineEdit::textChanged, this, [this](const QString& text) {
        SpeedButtonAjouter->setEnabled(deploy::validCode(text.trimmed().toUpper()));
    });
    connect(MaskEditCodeEts, &QLineEdit::returnPressed, this, [this] {
        if (SpeedButtonAjouter->isEnabled())
            SpeedButtonAjouterClick();
    });
    connect(SpeedButtonAjouter, &QPushButton::clicked, this, [this] { SpeedButtonAjouterClick(); });
    connect(
        ListBoxGroupes, &QListWidget::currentRowChanged, this, [this] { ListBoxGroupesClick(); });
    connect(BitBtnOk, &QPushButton::clicked, this, [this] { BitBtnOkClick(); });
    connect(BitBtnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void TFormParamInstall::SpeedButtonAjouterClick()
{
    const QString code = MaskEditCodeEts->text().trimmed().toUpper();
    const auto found = ListBoxCodeEts->findItems(code, Qt::MatchExactly);
    if (!found.isEmpty()) {
        ListBoxCodeEts->setCurrentItem(found.first());
        forms::information(QStringLiteral("Ce code figure déjà dans la liste"));
        return;
    }
    ListBoxCodeEts->addItem(code);
    MaskEditCodeEts->clear();
}

void TFormParamInstall::storeShownGroup()
{
    if (shownGroup_ < 0)
        return;
    for (auto& g : groups_)
        if (g.name == ListBoxGroupes->item(shownGroup_)->text())
            g.drive = ComboBoxUnite->currentText();
}

void TFormParamInstall::ListBoxGroupesClick()
{
    storeShownGroup();
    shownGroup_ = ListBoxGroupes->currentRow();
    if (shownGroup_ < 0) {
        LabelGroupeNom->clear();
        ComboBoxUnite->setEnabled(false);
        return;
    }
    const QString name = ListBoxGroupes->item(shownGroup_)->text();
    LabelGroupeNom->setText(name);
    ComboBoxUnite->setEnabled(true);
    for (const auto& g : groups_)
        if (g.name == name)
            ComboBoxUnite->setCurrentIndex(ComboBoxUnite->findText(g.drive));
}

bool TFormParamInstall::fieldsValid()
{
    // A mouse click reaches OK even after a field refused its value: check them again.
    const QString typed = MaskEditCodeEts->text().trimmed();
    if (!typed.isEmpty() && !deploy::validCode(typed.toUpper())) {
        forms::error(QStringLiteral("Le code établissement %1 n'est pas valide").arg(typed));
        MaskEditCodeEts->setFocus();
        return false;
    }
    return true;
}

void TFormParamInstall::BitBtnOkClick()
{
    if (!fieldsValid())
        return;
    storeShownGroup();
    deploy::ParamInstall edited = parameters_;
    for (auto& g : edited.groups)
        for (const auto& copy : groups_)
            if (copy.name == g.name)
                g.drive = copy.drive;
    QStringList codes;
    for (int i = 0; i < ListBoxCodeEts->count(); ++i)
        codes << ListBoxCodeEts->item(i)->text();
    const QString typed = MaskEditCodeEts->text().trimmed().toUpper();
    if (!typed.isEmpty() && !codes.contains(typed))
        codes << typed;
    codes.sort();
    edited.establishments = codes;
    if (!edited.save()) {
        forms::error(edited.error);
        return;
    }
    parameters_ = edited;
    accept();
}

bool DemandeUniteGroupe(deploy::ParamInstall& parameters, const QString& group, bool local)
{
    QStringList drives;
    for (const auto& d : parameters.drives)
        drives << d.letter;
    if (drives.isEmpty())
        return false;
    QString chosen = drives.first();
    if (drives.size() > 1) {
        QDialog dialog;
        dialog.setObjectName(QStringLiteral("TFormParamGroupe"));
        dialog.setWindowTitle(QStringLiteral("Paramètres du groupe ") + group);
        auto* layout = new QVBoxLayout(&dialog);
        auto* text = new QLabel(
            QStringLiteral("Sur quelle unité %1 souhaitez-vous installer les applications du "
                           "groupe \"%2\" ?")
                .arg(local ? QStringLiteral("locale") : QStringLiteral("réseau"), group),
            &dialog);
        text->setWordWrap(true);
        layout->addWidget(text);
        auto* combo = named(new QComboBox(&dialog), "ComboBoxUnite");
        combo->addItems(drives);
        layout->addWidget(combo);
        auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
        QObject::connect(ok, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        layout->addWidget(ok);
        forms::execModal(dialog);
        chosen = combo->currentText();
    }
    parameters.addGroup(group, chosen);
    return true;
}

} // namespace setupdesk
