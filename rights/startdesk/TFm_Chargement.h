#pragma once
#include <QWidget>

namespace startdesk
{

// The splash window shown while the launcher starts.
class TFm_Chargement : public QWidget
{
public:
    explicit TFm_Chargement(QWidget* parent = nullptr);
};

} // namespace startdesk
