/*
 * An empty decryption tab page that only sets its object name.
 */
#pragma once

#include <QWidget>

namespace veltrim {

class DecryptPage : public QWidget {
public:
    DecryptPage() { setObjectName(QStringLiteral("TabSheet3")); }
};

}  // namespace veltrim
