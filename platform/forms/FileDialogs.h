#pragma once
#include <QString>

#include <optional>

class QWidget;

namespace forms
{

// The file dialogs of the suite, run through the modal seam (a test's script receives the
// QFileDialog, objectName "FileDialog", chooses with selectFile() and accept()). Each gives
// the path chosen, or nothing when the user cancelled. `filter` is in Qt's form:
// "Fichiers dBASE (*.dbf *.DBF)".
std::optional<QString> openFileName(
    QWidget* parent, const QString& caption, const QString& folder, const QString& filter = {});
std::optional<QString> saveFileName(
    QWidget* parent, const QString& caption, const QString& folder, const QString& filter = {});
std::optional<QString> existingFolder(
    QWidget* parent, const QString& caption, const QString& folder);

} // namespace forms
