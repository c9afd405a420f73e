// A build tool: writes a PNG's pixels out as a C++ array, so that the program can show its
// first icon without Qt's image reader, whose plugin scan would come before the first paint.
#include <QImage>
#include <QSaveFile>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: loomvane_embed_icon PNG OUT.cpp NAME\n");
        return 2;
    }
    const QImage image =
        QImage(QString::fromLocal8Bit(argv[1]), "png").convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) {
        std::fprintf(stderr, "loomvane_embed_icon: cannot read %s\n", argv[1]);
        return 1;
    }
    QByteArray text = "// Made by loomvane_embed_icon from " +
                      QByteArray(argv[1]).split('/').last() +
                      ".\n#include \"ui/embedded_icon.h\"\n\nnamespace loomvane {\n\n";
    text += "alignas(4) constexpr std::uint32_t pixels[] = {";
    for (int y = 0; y < image.height(); ++y) {
        text += "\n   ";
        for (int x = 0; x < image.width(); ++x)
            text += " 0x" + QByteArray::number(image.pixel(x, y), 16).rightJustified(8, '0') + ',';
    }
    text += "\n};\nconst EmbeddedIcon " + QByteArray(argv[3]) + "{" +
            QByteArray::number(image.width()) + ", " + QByteArray::number(image.height()) +
            ", pixels};\n\n} // namespace loomvane\n";
    QSaveFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit()) {
        std::fprintf(stderr, "loomvane_embed_icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
