#include "ui/program_icon.h"

#include "framework/application/application.h"

#include <QApplication>
#include <QEvent>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>
#include <iterator>

namespace loomvane {
namespace {

// The sizes in the top CMakeLists.txt, as the resources hold them.
constexpr int iconSizes[] = {LOOMVANE_ICON_SIZES};

QString iconFile(int size)
{
    return QStringLiteral(":/icons/loomvane-%1.png").arg(size);
}

// One size, decoded as PNG by name: QIcon::addFile would have the image reader guess the
// format, which loads every image format plugin (and libjpeg) before the window first paints.
QPixmap decodeImage(int size)
{
    QImageReader reader(iconFile(size), "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

// Watches the whole application for the first paint of a window, then hands the full icon to
// the application object once that paint is over.
class FullIconAfterFirstPaint : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            qApp->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // The application object may have gone since the paint.
                    if (TApplication* app = TApplication::instance())
                        app->setIcon(programIcon());
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

// The icon's images decoded whenever one is asked for and not kept: the window system takes its
// own copy of every size once, and a QIcon of pixmaps would hold all of them (about 360 KB)
// for the program's life.
class DecodedOnRequest : public QIconEngine
{
public:
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        // The smallest image at least as big as asked for, else the biggest.
        int chosen = iconSizes[std::size(iconSizes) - 1];
        for (const int available : iconSizes) {
            if (available >= size.width() && available >= size.height()) {
                chosen = available;
                break;
            }
        }
        QPixmap pixmap = decodeImage(chosen);
        if (pixmap.size() != size && !pixmap.isNull())
            pixmap = pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (mode == QIcon::Normal || mode == QIcon::Active || pixmap.isNull())
            return pixmap;
        QStyleOption option;
        option.palette = QApplication::palette();
        return QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const int size : iconSizes)
            sizes.append(QSize(size, size));
        return sizes;
    }
    QString key() const override { return QStringLiteral("loomvane-decoded-on-request"); }
    QIconEngine* clone() const override { return new DecodedOnRequest; }
};

} // namespace

std::span<const int> programIconSizes()
{
    return iconSizes;
}

QIcon programIcon()
{
    return QIcon(new DecodedOnRequest);
}

void setProgramIcon(TApplication& app)
{
    QIcon first;
    first.addPixmap(decodeImage(32));
    app.setIcon(first);
    // Decoding every size costs about 1.5 ms, a few per cent of the time to the first paint.
    qApp->installEventFilter(new FullIconAfterFirstPaint(qApp));
}

} // namespace loomvane
