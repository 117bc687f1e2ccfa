#pragma once
#include <QString>

namespace db
{
class Database;
class Save;
} // namespace db

// How far the switch-over of a stock database has come, kept in its one-row table
// VERSIONS_BASE. The start-up and every step read it again before deciding anything.
namespace milkswitch
{

// Never stored: the table cannot be read (a first run) / it holds no row (a run stopped
// between the creation of the table and its first state).
inline const QString kVersionMissing = QStringLiteral("XXX");
inline const QString kVersionEmpty = QStringLiteral("III");
// Stored.
inline const QString kVersionPrepared = QStringLiteral("9.0");
inline const QString kVersionMappingEntered = QStringLiteral("9.1");
inline const QString kVersionMappingValidated = QStringLiteral("9.2");
inline const QString kVersionArticlesOpened = QStringLiteral("9.3");
inline const QString kVersionFinished = QStringLiteral("5.0");

// The stored state trimmed on the right; kVersionEmpty for no row, kVersionMissing when the
// statement fails (no table). Never throws.
QString LitVersion(db::Database& d);

// Writes the state in the save, as a text. Throws std::runtime_error
// "Erreur lors de la mise à jour de la version de la base : ...".
void EcritVersion(db::Save& save, const QString& version);

// Writes the state in a save of its own and commits it.
void MajVersion(db::Database& d, const QString& version);

// What the main window's three steps do in a state.
enum class StepAccess {
    Open,
    AskCategoriesFirst, // step 2 in "9.0": offer step 1 first
    Refused,
};
StepAccess categoriesAccess(const QString& version);
StepAccess articlesAccess(const QString& version);
StepAccess validationAccess(const QString& version);

} // namespace milkswitch
