#include "chart/painting/fill_bands.h"

#include <algorithm>
#include <cstring>

namespace loomvane::chart {

void FillBands::add(const QRect& rect, QRgb pixel)
{
    if (rect.isEmpty())
        return;
    fills_.push_back({rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1, pixel});
}

bool FillBands::touches(const QRect& rect, qsizetype from) const
{
    if (rect.isEmpty())
        return false;
    const int left = rect.left(), top = rect.top();
    const int right = rect.right() + 1, bottom = rect.bottom() + 1;
    return std::any_of(fills_.begin() + from, fills_.end(), [&](const Fill& f) {
        return f.left < right && left < f.right && f.top < bottom && top < f.bottom;
    });
}

void FillBands::write(QImage& image, const QList<QRect>& allowed, qsizetype from, qsizetype to)
{
    if (from >= to)
        return;
    const auto first = fills_.begin() + from;
    const auto last = fills_.begin() + to;
    edges_.clear();
    for (auto f = first; f != last; ++f) {
        edges_.push_back(f->top);
        edges_.push_back(f->bottom);
    }
    std::sort(edges_.begin(), edges_.end());
    edges_.erase(std::unique(edges_.begin(), edges_.end()), edges_.end());

    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (size_t e = 0; e + 1 < edges_.size(); ++e) {
        const int top = edges_[e];
        const int bottom = edges_[e + 1];
        // With an edge at every fill's top and bottom, a fill covers a band whole or not at all.
        active_.clear();
        int left = INT_MAX, right = INT_MIN;
        for (auto f = first; f != last; ++f) {
            if (f->top <= top && bottom <= f->bottom) {
                active_.push_back(&*f);
                left = std::min(left, f->left);
                right = std::max(right, f->right);
            }
        }
        if (active_.empty())
            continue;
        // Later fills cover earlier ones, as painting them in turn would.
        row_.resize(size_t(right - left));
        for (const Fill* f : active_)
            std::fill(row_.begin() + (f->left - left), row_.begin() + (f->right - left), f->pixel);
        // Only the pixels some fill covers are written: the gaps between them keep theirs.
        std::sort(active_.begin(), active_.end(),
                  [](const Fill* a, const Fill* b) { return a->left < b->left; });
        runs_.clear();
        for (const Fill* f : active_) {
            if (!runs_.empty() && f->left <= runs_.back().right)
                runs_.back().right = std::max(runs_.back().right, f->right);
            else
                runs_.push_back({f->left, f->right});
        }
        for (const QRect& part : allowed) {
            const int y0 = std::max(top, part.top());
            const int y1 = std::min(bottom, part.bottom() + 1);
            if (y0 >= y1)
                continue;
            for (const Run& run : runs_) {
                const int x0 = std::max(run.left, part.left());
                const int x1 = std::min(run.right, part.right() + 1);
                if (x0 >= x1)
                    continue;
                const QRgb* from = row_.data() + (x0 - left);
                const size_t bytes = size_t(x1 - x0) * sizeof(QRgb);
                for (int y = y0; y < y1; ++y)
                    std::memcpy(reinterpret_cast<QRgb*>(bits + y * stride) + x0, from, bytes);
            }
        }
    }
}

} // namespace loomvane::chart
