#include "ui/program_icon.h"

#include "framework/application/application.h"

#include <QApplication>
#include <QEvent>
#include <QImageReader>
#include <QPixmap>
#include <QWidget>

namespace loomvane {
namespace {

// The sizes in the top CMakeLists.txt, as the resources hold them.
constexpr int iconSizes[] = {LOOMVANE_ICON_SIZES};

QString iconFile(int size)
{
    return QStringLiteral(":/icons/loomvane-%1.png").arg(size);
}

// Adds one size, decoded as PNG by name: QIcon::addFile would have the image reader guess the
// format, which loads every image format plugin (and libjpeg) before the window first paints.
void addImage(QIcon& icon, int size)
{
    QImageReader reader(iconFile(size), "png");
    reader.setAutoDetectImageFormat(false);
    icon.addPixmap(QPixmap::fromImage(reader.read()));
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

} // namespace

std::span<const int> programIconSizes()
{
    return iconSizes;
}

QIcon programIcon()
{
    QIcon icon;
    for (const int size : iconSizes)
        addImage(icon, size);
    return icon;
}

void setProgramIcon(TApplication& app)
{
    QIcon first;
    addImage(first, 32);
    app.setIcon(first);
    // Decoding every size costs about 1.5 ms, a few per cent of the time to the first paint.
    qApp->installEventFilter(new FullIconAfterFirstPaint(qApp));
}

} // namespace loomvane
