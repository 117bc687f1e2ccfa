#pragma once
// The nomenclature export: ERREUR.TXT (the message catalogue) and MENU.TXT (the items of
// rightsdesk's own main menu, in the line form from which a domain's MENU rows are made).
// Lines are fields separated by "|", ended by CR LF, in Windows-1252.
#include <QStringList>

class QMenuBar;
class QWidget;

namespace rightsdesk
{

class TDm_Main;

// A caption without its first "&" (the letter after it stays).
QString sansEsperluette(const QString& caption);

// The lines of MENU.TXT for a menu bar: domain, component name, caption, the parent
// menu's name (empty for a top-level menu), rank; separators, and under "Fichier" the
// items "Quitter" and "Nommenus", are left out and use up no rank; two levels only.
QStringList lignesMenu(const QMenuBar& bar, const QString& domaine = QStringLiteral("PRO"));

// The lines of ERREUR.TXT: COD, LIB1, LIB2, LIB3 of every row, in the order of COD. Throws
// on a database failure.
QStringList lignesErreur(TDm_Main& dm);

// Writes lines to a file, replaced, in Windows-1252 with CR LF; false on any failure.
bool ecritLignes(const QString& path, const QStringList& lines);

// ExporteNomenclatureMenus: asks the two file names (the user's home folder first), writes
// both files and says how it went.
void ExporteNomenclatureMenus(QWidget* parent, TDm_Main& dm, const QMenuBar& bar);

} // namespace rightsdesk
