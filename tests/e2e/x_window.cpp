/*
 * Finds a window on the session's display, then reads and drives it by running command-line X
 * tools and parsing what they print. An XWindow is only an id text and a pointer to its XSession,
 * so the session must outlive it. Each read runs its tool afresh, so an answer holds for that
 * moment only. The waiting methods repeat such reads through QTest::qWaitFor, which keeps handling
 * Qt events between tries. The actions report whether the tool succeeded, not whether the program
 * has reacted yet.
 */
#include "x_window.h"

#include <QRegularExpression>
#include <QTest>

namespace e2e {

namespace {

const QString xdotool = QStringLiteral("xdotool");

// The first whole number after "label:" in the text, or -1 when there is none. A minus sign is
// accepted because a window can lie partly left of or above the screen. Case counts: "Width" does
// not match xwininfo's "Border width".
int field(const QString& text, const QString& label)
{
    const QRegularExpression pattern(QRegularExpression::escape(label) +
                                     QStringLiteral(":\\s*(-?\\d+)"));
    const auto match = pattern.match(text);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace

std::optional<XWindow> XWindow::waitFor(const XSession& session, const QString& title, qint64 pid,
                                        std::chrono::milliseconds timeout)
{
    std::optional<XWindow> found;
    // xdotool reads the name as a regular expression. The anchors keep "Chart" from also finding
    // "Chart 2", and the escaping makes a dot in the title match only a dot.
    const QString pattern =
        QStringLiteral("^") + QRegularExpression::escape(title) + QStringLiteral("$");
    const bool seen = QTest::qWaitFor(
        [&] {
            const ToolResult search =
                session.tool(xdotool, {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                       QStringLiteral("--name"), pattern});
            for (const QByteArray& line : search.out.split('\n')) {
                if (line.trimmed().isEmpty())
                    continue;
                XWindow candidate(session, QString::fromLatin1(line.trimmed()));
                const QByteArray owner = candidate.xprop(QStringLiteral("_NET_WM_PID")).out;
                // Comparing from " = " to the line end tests the whole number: for pid 123, "=
                // 4123" does not match. A window without the property prints no number and is
                // passed over.
                if (owner.endsWith(" = " + QByteArray::number(pid) + '\n')) {
                    found = candidate;
                    return true;
                }
            }
            return false;
        },
        int(std::chrono::milliseconds(timeout).count()));
    return seen ? found : std::nullopt;
}

ToolResult XWindow::xprop(const QString& property) const
{
    return session_->tool(QStringLiteral("xprop"), {QStringLiteral("-id"), id_, property});
}

QString XWindow::title() const
{
    const ToolResult name = session_->tool(xdotool, {QStringLiteral("getwindowname"), id_});
    // Cuts only the newline the tool adds; trimming would also lose spaces that belong to the
    // title.
    return name.ok() ? QString::fromUtf8(name.out).chopped(name.out.endsWith('\n') ? 1 : 0)
                     : QString();
}

std::optional<WindowGeometry> XWindow::settledGeometry(const QRect& outer) const
{
    std::optional<WindowGeometry> seen;
    // The result is ignored on purpose: after a timeout the last reading is returned, so the
    // caller still has to compare it. It is nullopt if that last reading failed.
    [[maybe_unused]] const bool settled = QTest::qWaitFor(
        [&] {
            seen = geometry();
            return seen && seen->outer() == outer;
        },
        5000);
    return seen;
}

std::optional<WindowGeometry> XWindow::geometry() const
{
    const ToolResult info =
        session_->tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id_});
    const ToolResult extents = xprop(QStringLiteral("_NET_FRAME_EXTENTS"));
    if (!info.ok() || !extents.ok())
        return std::nullopt;
    const QString text = QString::fromUtf8(info.out);
    WindowGeometry geometry;
    geometry.client =
        QRect(field(text, QStringLiteral("Absolute upper-left X")),
              field(text, QStringLiteral("Absolute upper-left Y")),
              field(text, QStringLiteral("Width")), field(text, QStringLiteral("Height")));
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"; absent without a frame.
    const QString values = QString::fromLatin1(extents.out).section(QLatin1Char('='), 1);
    const QStringList parts = values.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // The property's order is left, right, top, bottom, but QMargins takes left, top, right,
    // bottom, hence index 2 before 1: "1, 1, 20, 5" becomes QMargins(1, 20, 1, 5). Without the
    // property there are no four parts, the margins stay zero and outer() equals the client area.
    if (parts.size() == 4)
        geometry.frame = QMargins(parts[0].trimmed().toInt(), parts[2].trimmed().toInt(),
                                  parts[1].trimmed().toInt(), parts[3].trimmed().toInt());
    return geometry;
}

QStringList XWindow::allowedActions() const
{
    const QString text = QString::fromLatin1(xprop(QStringLiteral("_NET_WM_ALLOWED_ACTIONS")).out);
    QStringList actions;
    // Text without "=" yields one empty part, which is skipped, so an unset property gives an
    // empty list.
    for (const QString& part : text.section(QLatin1Char('='), 1).split(QLatin1Char(',')))
        if (!part.trimmed().isEmpty())
            actions << part.trimmed();
    return actions;
}

QList<QSize> XWindow::iconSizes() const
{
    // xprop draws each icon and heads it "Icon (W x H):". By default it reads only the start of
    // a property, which leaves the largest images out; -len lifts that (bytes).
    static const QRegularExpression header(QStringLiteral("Icon \\((\\d+) x (\\d+)\\)"));
    QList<QSize> sizes;
    const ToolResult icons = session_->tool(
        QStringLiteral("xprop"), {QStringLiteral("-len"), QStringLiteral("16000000"),
                                  QStringLiteral("-id"), id_, QStringLiteral("_NET_WM_ICON")});
    auto matches = header.globalMatch(QString::fromUtf8(icons.out));
    while (matches.hasNext()) {
        const auto match = matches.next();
        sizes << QSize(match.captured(1).toInt(), match.captured(2).toInt());
    }
    return sizes;
}

std::optional<QString> XWindow::textProperty(const QString& name) const
{
    // "NAME(TYPE) = "text"", or "NAME:  not found."
    static const QRegularExpression value(QStringLiteral("^[^=]*= \"(.*)\"\\s*$"));
    const ToolResult result = xprop(name);
    const auto match = value.match(QString::fromUtf8(result.out));
    // A property set to "" matches and gives an empty string, which is distinct from nullopt.
    if (!result.ok() || !match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

std::optional<XWindow> XWindow::clientLeader() const
{
    // "WM_CLIENT_LEADER(WINDOW): window id # 0x400008"
    static const QRegularExpression value(QStringLiteral("window id # (0x[0-9a-fA-F]+)"));
    const auto match =
        value.match(QString::fromLatin1(xprop(QStringLiteral("WM_CLIENT_LEADER")).out));
    if (!match.hasMatch())
        return std::nullopt;
    return XWindow(*session_, match.captured(1));
}

bool XWindow::isActive() const
{
    const ToolResult active = session_->tool(xdotool, {QStringLiteral("getactivewindow")});
    // Ids are compared as text, in the decimal form xdotool prints and waitFor stores.
    return active.ok() && QString::fromLatin1(active.out.trimmed()) == id_;
}

bool XWindow::waitUntilActive(std::chrono::milliseconds timeout) const
{
    return QTest::qWaitFor([&] { return isActive(); },
                           int(std::chrono::milliseconds(timeout).count()));
}

bool XWindow::click(QPoint clientPoint) const
{
    // With --window the point counts from the window's own corner. The click itself names no
    // window, so it goes to whatever lies under the pointer there.
    return session_
        ->tool(xdotool, {QStringLiteral("mousemove"), QStringLiteral("--window"), id_,
                         QString::number(clientPoint.x()), QString::number(clientPoint.y()),
                         QStringLiteral("click"), QStringLiteral("1")})
        .ok();
}

bool XWindow::typeKey(const QString& keys) const
{
    // No id is passed, so make sure the window is active first, for instance with waitUntilActive.
    return session_->tool(xdotool, {QStringLiteral("key"), keys}).ok();
}

bool XWindow::resize(QSize clientSize) const
{
    // Does not wait for the new size; settledGeometry can.
    return session_
        ->tool(xdotool, {QStringLiteral("windowsize"), id_, QString::number(clientSize.width()),
                         QString::number(clientSize.height())})
        .ok();
}

bool XWindow::requestClose() const
{
    // -i makes wmctrl take the argument as a window id instead of a title.
    return session_
        ->tool(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-c"), id_})
        .ok();
}

std::optional<QImage> XWindow::screenshot() const
{
    const ToolResult shot = session_->tool(
        QStringLiteral("import"),
        {QStringLiteral("-silent"), QStringLiteral("-window"), id_, QStringLiteral("png:-")});
    if (!shot.ok())
        return std::nullopt;
    QImage image = QImage::fromData(shot.out, "PNG");
    if (image.isNull())
        return std::nullopt;
    // One fixed pixel format lets callers compare images however the PNG stored its colours, for
    // example with a palette.
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace e2e
