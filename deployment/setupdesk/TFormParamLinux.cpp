/*
 * Lets the user edit the database folder and the server-side path of each shared drive, working on
 * copies held by the widgets. The constructor fills the field and the grid from the parameter set,
 * and leaving the field or changing the current cell brings what was typed to its Unix form. The
 * set itself changes on OK alone, which normalises once more, matches the grid rows back to the
 * drives and closes the dialog. The set is held by reference, so it must outlive the dialog.
 */
#include "deployment/setupdesk/TFormParamLinux.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/Handler.h"

#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace setupdesk
{

QString unixPath(const QString& path)
{
    QString p = path.trimmed().replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Blank text returns before the slash is added, otherwise an empty field would turn into "/".
    if (p.isEmpty())
        return {};
    if (!p.startsWith(QLatin1Char('/')))
        p.prepend(QLatin1Char('/'));
    // The size test keeps the root: "/" stays "/", while "data\base\" ends as "/data/base".
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

TFormParamLinux::TFormParamLinux(deploy::ParamInstall& parameters, QWidget* parent)
    : QDialog(parent)
    , parameters_(parameters)
{
    setObjectName(QStringLiteral("TFormParamLinux"));
    setWindowTitle(QStringLiteral("Paramètres LINUX du serveur ") + parameters.host);
    auto* layout = new QVBoxLayout(this);

    auto* folderBox
        = new QGroupBox(QStringLiteral(" Répertoire d'installation d'Interbase "), this);
    auto* folderLayout = new QVBoxLayout(folderBox);
    EditRepInterbase = new QLineEdit(parameters.interbasePath(), folderBox);
    EditRepInterbase->setObjectName(QStringLiteral("EditRepInterbase"));
    folderLayout->addWidget(EditRepInterbase);
    layout->addWidget(folderBox);

    auto* drivesBox = new QGroupBox(
        QStringLiteral(" Chemin local correspondant aux répertoires partagés "), this);
    auto* drivesLayout = new QVBoxLayout(drivesBox);
    StringGridDrive = new QTableWidget(0, 3, drivesBox);
    StringGridDrive->setObjectName(QStringLiteral("StringGridDrive"));
    StringGridDrive->setHorizontalHeaderLabels(
        { QStringLiteral("Unité"), QStringLiteral("Chemin UNC"), QStringLiteral("Chemin local") });
    StringGridDrive->verticalHeader()->hide();
    StringGridDrive->horizontalHeader()->setStretchLastSection(true);
    // Only the drives whose folder exists on this machine are listed.
    for (const auto& d : parameters.drives) {
        // The letter may carry its colon, so its first character alone goes to the mount lookup.
        const QString mount = deploy::mountPoint(d.letter.left(1));
        if (mount.isEmpty() || !QDir(mount).exists())
            continue;
        const int row = StringGridDrive->rowCount();
        StringGridDrive->insertRow(row);
        const QString cells[]
            = { d.letter, QDir::toNativeSeparators(mount), parameters.serverFolder(d.letter) };
        for (int column = 0; column < 3; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            // Enabled as the sole flag makes the letter and the UNC path read-only; the third
            // column keeps the default flags and stays editable.
            if (column < 2)
                item->setFlags(Qt::ItemIsEnabled);
            StringGridDrive->setItem(row, column, item);
        }
    }
    drivesLayout->addWidget(StringGridDrive);
    layout->addWidget(drivesBox);

    layout->addLayout(forms::okCancelHelpRow(
        this, { .ok = { &BitBtnOk, "BitBtnOk" }, .cancel = { &BitBtnCancel, "BitBtnCancel" } }));

    forms::connectHandler(
        this, EditRepInterbase, &QLineEdit::editingFinished, [this] { normalisePaths(); });
    forms::connectHandler(
        this, StringGridDrive, &QTableWidget::currentCellChanged, [this] { normalisePaths(); });
    forms::connectHandler(this, BitBtnOk, &QPushButton::clicked, [this] { BitBtnOkClick(); });
    forms::connectHandler(this, BitBtnCancel, &QPushButton::clicked, [this] { reject(); });
}

void TFormParamLinux::normalisePaths()
{
    EditRepInterbase->setText(unixPath(EditRepInterbase->text()));
    for (int row = 0; row < StringGridDrive->rowCount(); ++row) {
        QTableWidgetItem* cell = StringGridDrive->item(row, 2);
        const QString text = unixPath(cell->text());
        // A cell already in its Unix form is left alone, so the table signals no change for it.
        if (text != cell->text())
            cell->setText(text);
    }
}

void TFormParamLinux::BitBtnOkClick()
{
    // A cell still being edited is committed, and every path takes its Unix form.
    StringGridDrive->setCurrentCell(-1, -1);
    // If no cell was current, clearing it emits no signal, hence this direct call.
    normalisePaths();
    parameters_.hostPath = EditRepInterbase->text();
    // Rows are matched by letter and not by index: a drive without a folder here has no row, and
    // its stored local path is kept.
    for (int row = 0; row < StringGridDrive->rowCount(); ++row)
        for (auto& d : parameters_.drives)
            if (d.letter == StringGridDrive->item(row, 0)->text())
                d.localPath = StringGridDrive->item(row, 2)->text();
    accept();
}

} // namespace setupdesk
