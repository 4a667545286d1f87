#pragma once

#include <QWidget>

namespace veltrim {

class KeyPage : public QWidget {
public:
    KeyPage() { setObjectName(QStringLiteral("TabSheet1")); }
};

}  // namespace veltrim
