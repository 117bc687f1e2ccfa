/*
 * Loads a picture file and scales it to a label's current size, reporting whether anything is
 * shown.
 */
#include "stock/StartupPicture.h"

#include <QLabel>
#include <QPixmap>

namespace stock
{

bool afficheImageDomaine(QLabel* label, const QString& path, bool keepRatio)
{
    // Cleared before the checks, so both early returns leave no earlier picture behind.
    label->clear();
    if (path.isEmpty())
        return false;
    QPixmap picture;
    if (!picture.load(path))
        return false;
    // The label must already have its final size. In a 96×96 label, a 200×100 picture becomes
    // 96×48 with the ratio kept, 96×96 without.
    label->setPixmap(picture.scaled(label->size(),
        keepRatio ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return true;
}

} // namespace stock
