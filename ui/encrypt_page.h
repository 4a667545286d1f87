/*
 * An empty encryption tab page that only sets its object name.
 */
#pragma once

#include <QWidget>

namespace veltrim {

class EncryptPage : public QWidget {
public:
    EncryptPage() { setObjectName(QStringLiteral("TabSheet2")); }
};

}  // namespace veltrim
