#include "chart/painting/fill_bands.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace loomvane::chart {

static_assert(sizeof(wchar_t) == sizeof(QRgb), "rows are filled as wide characters");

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
    // The fills by top and by bottom, as events of a sweep down the image.
    starts_.clear();
    ends_.clear();
    for (qsizetype i = from; i < to; ++i) {
        starts_.push_back(int(i));
        ends_.push_back(int(i));
    }
    std::sort(starts_.begin(), starts_.end(),
              [this](int a, int b) { return fills_[a].top < fills_[b].top; });
    std::sort(ends_.begin(), ends_.end(),
              [this](int a, int b) { return fills_[a].bottom < fills_[b].bottom; });

    // The row is indexed by the image's x; fills never reach outside the image.
    row_.resize(size_t(image.width()));
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    active_.clear();
    auto start = starts_.begin();
    auto end = ends_.begin();
    // Every fill ends after it starts, so the ends run out last.
    const auto next = [&] {
        return start == starts_.end() ? fills_[*end].bottom
                                      : std::min(fills_[*start].top, fills_[*end].bottom);
    };
    while (end != ends_.end()) {
        const int top = next();
        // The row changes only under the fills that come or go here.
        dirty_.clear();
        for (; end != ends_.end() && fills_[*end].bottom == top; ++end) {
            active_.erase(std::lower_bound(active_.begin(), active_.end(), *end));
            dirty_.push_back({fills_[*end].left, fills_[*end].right});
        }
        for (; start != starts_.end() && fills_[*start].top == top; ++start) {
            // Kept in paint order: later fills cover earlier ones.
            active_.insert(std::lower_bound(active_.begin(), active_.end(), *start), *start);
            dirty_.push_back({fills_[*start].left, fills_[*start].right});
        }
        if (active_.empty())
            continue;
        const int bottom = next();
        for (const Run& d : dirty_) {
            // From the last fill that covers the whole range: those before it are hidden there.
            auto from = active_.end();
            while (from != active_.begin()) {
                --from;
                if (fills_[*from].left <= d.left && d.right <= fills_[*from].right)
                    break;
            }
            for (auto i = from; i != active_.end(); ++i) {
                const Fill& f = fills_[*i];
                const int x0 = std::max(d.left, f.left);
                const int x1 = std::min(d.right, f.right);
                if (x0 < x1)
                    std::wmemset(reinterpret_cast<wchar_t*>(row_.data() + x0), wchar_t(f.pixel),
                                 size_t(x1 - x0));
            }
        }
        coveredRuns();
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
                const QRgb* source = row_.data() + x0;
                const size_t bytes = size_t(x1 - x0) * sizeof(QRgb);
                for (int y = y0; y < y1; ++y)
                    std::memcpy(reinterpret_cast<QRgb*>(bits + y * stride) + x0, source, bytes);
            }
        }
    }
}

void FillBands::coveredRuns()
{
    // Only the pixels some fill covers are written: the gaps between them keep theirs.
    runs_.clear();
    int left = INT_MAX, right = INT_MIN;
    const Fill* widest = nullptr;
    for (int i : active_) {
        const Fill& f = fills_[i];
        left = std::min(left, f.left);
        right = std::max(right, f.right);
        if (!widest || (f.left <= widest->left && widest->right <= f.right))
            widest = &f;
    }
    // Mostly a background under all the rest: one run.
    if (widest->left == left && widest->right == right) {
        runs_.push_back({left, right});
        return;
    }
    for (int i : active_)
        runs_.push_back({fills_[i].left, fills_[i].right});
    std::sort(runs_.begin(), runs_.end(),
              [](const Run& p, const Run& q) { return p.left < q.left; });
    size_t merged = 0;
    for (size_t i = 1; i < runs_.size(); ++i) {
        if (runs_[i].left <= runs_[merged].right)
            runs_[merged].right = std::max(runs_[merged].right, runs_[i].right);
        else
            runs_[++merged] = runs_[i];
    }
    runs_.resize(merged + 1);
}

} // namespace loomvane::chart
