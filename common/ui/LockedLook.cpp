#include "common/ui/LockedLook.h"

#include <QPainter>
#include <QPixmap>

namespace {

// How much of the icon a disabled button still shows.
constexpr qreal kDisabledOpacity = 0.3;

} // namespace

QIcon fadedWhenDisabled(const QIcon& icon, const QSize& size)
{
    QIcon result;
    // Sharp on screens at the usual scale and at twice it; scales between
    // take the nearer of the two.
    for (const qreal scale : {1.0, 2.0}) {
        const QPixmap normal = icon.pixmap(size, scale);
        if (normal.isNull())
            continue;
        QPixmap faded(normal.size());
        faded.setDevicePixelRatio(normal.devicePixelRatio());
        faded.fill(Qt::transparent);
        QPainter painter(&faded);
        painter.setOpacity(kDisabledOpacity);
        painter.drawPixmap(0, 0, normal);
        painter.end();
        result.addPixmap(normal, QIcon::Normal);
        result.addPixmap(faded, QIcon::Disabled);
    }
    return result;
}
