/*
 * Keeps one table from menu item name to handler, filled by registration and read by lookup, and
 * words the message for an unavailable item.
 */
#include "stockcore/ui/MenuDispatch.h"

#include <QHash>

namespace stock
{
namespace
{

QHash<QString, MenuHandler>& handlers()
{
    // Built on the first call, so a registration made during static initialization already finds
    // the table.
    static QHash<QString, MenuHandler> table;
    return table;
}

} // namespace

void registerMenuHandler(const QString& itemName, MenuHandler handler)
{
    handlers().insert(itemName, std::move(handler));
}

const MenuHandler* menuHandler(const QString& itemName)
{
    const auto it = handlers().constFind(itemName);
    // The pointer refers into the table, so it must not be kept across a later registration.
    return it == handlers().constEnd() ? nullptr : &it.value();
}

QStringList registeredMenuItems()
{
    QStringList names = handlers().keys();
    names.sort();
    return names;
}

std::function<void()> refreshMenusOf(MenuContext& c)
{
    // The function holds c by reference, so the context must outlive it.
    return [&c] {
        if (c.refreshMenus)
            c.refreshMenus();
    };
}

QString fonctionNonDisponible(const QString& caption)
{
    QString name = caption;
    name.remove(QLatin1Char('&'));
    return QStringLiteral("La fonction « %1 » n'est pas disponible dans cette version.").arg(name);
}

} // namespace stock
