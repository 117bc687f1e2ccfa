#include "purchasing/orders/OrdersMenu.h"

#include "purchasing/orders/TfmCommandes.h"
#include "purchasing/orders/TfmLivraisons.h"
#include "purchasing/orders/TfmVoirBonsDeCommande.h"
#include "purchasing/orders/TfmVoirRestesALivrer.h"
#include "stockcore/ui/MenuDispatch.h"

namespace stock
{

void registerOrdersMenuHandlers()
{
    // Shown whatever its opening found: an order list that could not be read is empty.
    registerMenuHandler(QStringLiteral("mitGACommandes"),
        [](MenuContext& c) { openAlways<TfmCommandes>(c.state, c.dm, c.mainWindow); });
    // Shown whatever its opening found, as the orders.
    registerMenuHandler(QStringLiteral("mitGALivraisons"),
        [](MenuContext& c) { openAlways<TfmLivraisons>(c.state, c.dm, c.mainWindow); });
    registerMenuHandler(QStringLiteral("mitVABonscommande"),
        [](MenuContext& c) { openIfReady<TfmVoirBonsDeCommande>(c.state, c.dm, c.mainWindow); });
    registerMenuHandler(QStringLiteral("mitVARestesalivrer"),
        [](MenuContext& c) { openIfReady<TfmVoirRestesALivrer>(c.state, c.dm, c.mainWindow); });
}

} // namespace stock
