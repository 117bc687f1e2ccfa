/*
 * Exports the message catalogue and the window's own menu bar as two text files.
 * ExporteNomenclatureMenus drives the rest: it asks for each path and tries it with an empty
 * write, and only when both can be written does it collect the lines and write them. The
 * collecting functions return plain lines, and ecritLignes alone deals with encoding and line
 * ends.
 */
#include "rights/rightsdesk/Nomenclature.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

#include "platform/core/Win1252.h"
#include "platform/forms/FileDialogs.h"
#include "platform/forms/Messages.h"
#include "rights/rightsdesk/TDm_Main.h"

namespace rightsdesk
{
namespace
{

QString ligne(const QStringList& fields)
{
    return fields.join(QLatin1Char('|'));
}

std::optional<QString> choisit(QWidget* parent, const QString& title)
{
    auto path = forms::saveFileName(
        parent, title, QDir::homePath(), QStringLiteral("Fichier texte (*.txt)"));
    // "menus" becomes "menus.txt", while a name typed with another suffix, such as "menus.dat", is
    // kept.
    if (path && QFileInfo(*path).suffix().isEmpty())
        *path += QStringLiteral(".txt");
    return path;
}

} // namespace

QString sansEsperluette(const QString& caption)
{
    QString text = caption;
    // "&Fichier" gives "Fichier", and a doubled "Recherche && tri" gives "Recherche & tri".
    const qsizetype at = text.indexOf(QLatin1Char('&'));
    if (at >= 0)
        text.remove(at, 1);
    return text;
}

QStringList lignesMenu(const QMenuBar& bar, const QString& domaine)
{
    QStringList lines;
    int rangMenu = 0;
    for (QAction* top : bar.actions()) {
        // A top-level action without a submenu is skipped before the rank is incremented, so the
        // exported menus stay numbered 1, 2, 3 without a gap.
        QMenu* menu = top->menu();
        if (!menu || top->isSeparator())
            continue;
        lines << ligne({ domaine, top->objectName(), sansEsperluette(top->text()), QString(),
            QString::number(++rangMenu) });
        int rang = 0;
        for (QAction* item : menu->actions()) {
            if (item->isSeparator() || item->text() == QStringLiteral("-"))
                continue;
            if (top->objectName() == QStringLiteral("Fichier")
                && (item->objectName() == QStringLiteral("Quitter")
                    || item->objectName() == QStringLiteral("Nommenus")))
                continue;
            lines << ligne({ domaine, item->objectName(), sansEsperluette(item->text()),
                top->objectName(), QString::number(++rang) });
        }
    }
    return lines;
}

QStringList lignesErreur(TDm_Main& dm)
{
    QStringList lines;
    for (const auto& r :
        dm.rows(QStringLiteral("select cod, lib1, lib2, lib3 from ERREUR order by cod"))) {
        QStringList fields;
        // A null column becomes an empty field, so that the later fields keep their place between
        // the separators.
        for (const db::Value& v : r)
            fields << (v.isNull() ? QString() : v.toString());
        lines << ligne(fields);
    }
    return lines;
}

bool ecritLignes(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& l : lines) {
        // Everything is encoded before the file is opened: a character that Windows-1252 lacks
        // makes the call fail with the existing file untouched.
        const auto encoded = core::toWin1252(l);
        if (!encoded)
            return false;
        bytes += *encoded + "\r\n";
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // write() may only fill QFile's buffer, so flush() is needed to notice a failure such as a
    // full disk.
    return file.write(bytes) == bytes.size() && file.flush();
}

void ExporteNomenclatureMenus(QWidget* parent, TDm_Main& dm, const QMenuBar& bar)
{
    const auto erreurs = choisit(parent, QStringLiteral("Sélection du fichier ERREUR.TXT"));
    if (!erreurs)
        return;
    const QString echec = QStringLiteral("ECHEC de la constitution de la nomenclature des menus");
    // Writing no line creates or empties the file, which shows at once whether the path can be
    // written, before the second name is asked.
    if (!ecritLignes(*erreurs, {})) {
        forms::showMessage(echec);
        return;
    }
    const auto menus = choisit(parent, QStringLiteral("Sélection du fichier MENU.TXT"));
    if (!menus)
        return;
    bool ok = ecritLignes(*menus, {});
    if (ok) {
        // lignesErreur throws on a database failure; the catch turns this into the same failure
        // message as an unwritable file. Through the "&&", the menu file gets its lines only once
        // the catalogue has been written.
        try {
            ok = ecritLignes(*erreurs, lignesErreur(dm)) && ecritLignes(*menus, lignesMenu(bar));
        } catch (const std::exception&) {
            ok = false;
        }
    }
    forms::showMessage(ok
            ? QStringLiteral("Constitution de la nomenclature des menus terminée avec SUCCES")
            : echec);
}

} // namespace rightsdesk
