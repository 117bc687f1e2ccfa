/*
 * Builds a frameless splash window around one styled label. It has no timer and no handler of its
 * own, so the code that creates it must also show and close it.
 */
#include "rights/startdesk/TFm_Chargement.h"

#include <QFont>
#include <QLabel>
#include <QVBoxLayout>

namespace startdesk
{

TFm_Chargement::TFm_Chargement(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Fm_Chargement"));
    setWindowTitle(QStringLiteral("GESTION DE STOCKS"));
    auto* picture = new QLabel(QStringLiteral("TORVEL\nGESTION DE STOCKS"), this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setAlignment(Qt::AlignCenter);
    QFont f = picture->font();
    f.setPointSize(18);
    f.setBold(true);
    picture->setFont(f);
    picture->setStyleSheet(QStringLiteral("color: white; background: #1f4e79; padding: 30px;"));
    auto* layout = new QVBoxLayout(this);
    // Without margins the label's blue background reaches the window's edges.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture);
    resize(360, 180);
}

} // namespace startdesk
