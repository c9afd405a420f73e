#include "chart/pixels/fill_bands.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace loomvane::chart {

static_assert(sizeof(wchar_t) == sizeof(QRgb), "rows are filled as wide characters");

void FillBands::add(const QRect& rect, QRgb pixel)
{
    if (rect.isEmpty())
        return;
    fills_.push_back(
        {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1, pixel, int(fills_.size())});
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
    cover_ = -1;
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
        changes_.clear();
        const auto byOrder = [](const Fill& f, int order) { return f.order < order; };
        for (; end != ends_.end() && fills_[*end].bottom == top; ++end) {
            const Fill& f = fills_[*end];
            active_.erase(std::lower_bound(active_.begin(), active_.end(), f.order, byOrder));
            changes_.push_back({f.left, f.right, f.order, false});
        }
        for (; start != starts_.end() && fills_[*start].top == top; ++start) {
            const Fill& f = fills_[*start];
            active_.insert(std::lower_bound(active_.begin(), active_.end(), f.order, byOrder), f);
            changes_.push_back({f.left, f.right, f.order, true});
        }
        if (active_.empty()) {
            cover_ = -1;
            continue;
        }
        const int bottom = next();
        for (const Change& change : changes_)
            compose(change);
        // Under one fill spanning every other, the run stays while that fill does and what
        // comes stays within it.
        bool same = cover_ >= 0;
        for (const Change& c : changes_) {
            if (same && (c.comes ? c.left < runs_.front().left || runs_.front().right < c.right
                                 : c.order == cover_))
                same = false;
        }
        if (!same)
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

void FillBands::compose(const Change& change)
{
    // Later fills cover earlier ones, as painting them in turn would. A fill that comes covers
    // what is before it; where one goes, the last fill before it that covers its whole range
    // hides all earlier ones there.
    auto from = std::lower_bound(active_.begin(), active_.end(), change.order,
                                 [](const Fill& f, int order) { return f.order < order; });
    if (!change.comes) {
        while (from != active_.begin()) {
            --from;
            if (from->left <= change.left && change.right <= from->right)
                break;
        }
    }
    for (auto f = from; f != active_.end(); ++f) {
        const int x0 = std::max(change.left, f->left);
        const int x1 = std::min(change.right, f->right);
        if (x0 < x1)
            std::wmemset(reinterpret_cast<wchar_t*>(row_.data() + x0), wchar_t(f->pixel),
                         size_t(x1 - x0));
    }
}

void FillBands::coveredRuns()
{
    // Only the pixels some fill covers are written: the gaps between them keep theirs.
    runs_.clear();
    int left = INT_MAX, right = INT_MIN;
    const Fill* widest = nullptr;
    for (const Fill& f : active_) {
        left = std::min(left, f.left);
        right = std::max(right, f.right);
        if (!widest || (f.left <= widest->left && widest->right <= f.right))
            widest = &f;
    }
    // Mostly a background under all the rest: one run.
    if (widest->left == left && widest->right == right) {
        runs_.push_back({left, right});
        cover_ = widest->order;
        return;
    }
    cover_ = -1;
    for (const Fill& f : active_)
        runs_.push_back({f.left, f.right});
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
