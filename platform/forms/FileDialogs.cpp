/*
 * Sets up Qt's file dialog to open a file, save a file or pick a folder, and gives back a single
 * path. Each public function builds its dialog on the stack and hands it to run, which shows it
 * and reads the choice.
 */
#include "platform/forms/FileDialogs.h"

#include <QFileDialog>

#include "platform/forms/Modal.h"

namespace forms
{
namespace
{

std::optional<QString> run(QFileDialog& dialog)
{
    dialog.setObjectName(QStringLiteral("FileDialog"));
    if (execModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    // An empty choice counts as a cancel, so a caller that gets a path never gets an empty one.
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return std::nullopt;
    return chosen.first();
}

} // namespace

std::optional<QString> openFileName(
    QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
{
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return run(dialog);
}

std::optional<QString> saveFileName(
    QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
{
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile lets the user name a file that does not exist yet, which ExistingFile would refuse.
    dialog.setFileMode(QFileDialog::AnyFile);
    return run(dialog);
}

std::optional<QString> existingFolder(
    QWidget* parent, const QString& caption, const QString& folder)
{
    QFileDialog dialog(parent, caption, folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    // Qt applies this option only in Directory mode.
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    return run(dialog);
}

} // namespace forms
