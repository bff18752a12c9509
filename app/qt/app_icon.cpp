#include "app/qt/app_icon.h"

#include <QString>

// The icons are compiled into this static library; the linker keeps them only when something asks.
static void InitQuorvelResources() {
    Q_INIT_RESOURCE(quorvel);
}

namespace quorvel::app {

QIcon AppIcon() {
    InitQuorvelResources();
    // Every size the project draws, so that a large or scaled screen gets a sharp picture.
    QIcon icon;
    for (int size : kAppIconSizes) {
        icon.addFile(QStringLiteral(":/quorvel/app_icon_%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

} // namespace quorvel::app
