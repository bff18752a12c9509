#include "app/app_icon.h"

#include <QString>

// The icons are compiled into this static library; the linker keeps them only when something asks.
static void InitQuorvelResources() {
    Q_INIT_RESOURCE(quorvel);
}

namespace quorvel::app {

QIcon AppIcon() {
    InitQuorvelResources();
    QIcon icon;
    icon.addFile(QStringLiteral(":/quorvel/app_icon_16.png"), QSize(16, 16));
    icon.addFile(QStringLiteral(":/quorvel/app_icon_32.png"), QSize(32, 32));
    return icon;
}

} // namespace quorvel::app
