#include "stockcore/articles/ArticlesMenu.h"

#include "stockcore/articles/TfmArticles.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/MenuDispatch.h"

namespace stock
{

void registerArticlesMenuHandlers()
{
    // The tool button SpdBtnArticle runs the handler of mitFArticle.
    registerMenuHandler(QStringLiteral("mitFArticle"),
        [](MenuContext& c) { openIfReady<TfmArticles>(c.state, c.dm, c.mainWindow); });
}

} // namespace stock
