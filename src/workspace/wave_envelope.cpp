/// @brief What a chart can show of a long series: the lowest and highest value of each pixel column.
#include "workspace/wave_envelope.h"

#include <algorithm>
#include <cmath>

namespace quavix {

// The values are copied, so the caller's span need not outlive the envelope. Resetting view_ makes
// the next SameView call report a new view, so the points are made again for the new series.
void WaveEnvelope::SetSeries(std::span<const float> values, double first, double step) {
    values_.assign(values.begin(), values.end());
    first_ = first;
    step_ = step;
    view_.reset();
}

// first_ and step_ are kept. With no values, Indices gives the empty stretch {0, 0}, so Points and
// Band make nothing.
void WaveEnvelope::Clear() {
    values_.clear();
    view_.reset();
}

// The view is stored whether or not it matched. The first call after SetSeries or Clear finds
// view_ empty and returns false.
bool WaveEnvelope::SameView(double from, double to, bool logarithmic) {
    const View view{from, to, logarithmic};
    const bool same = view_ == view;
    view_ = view;
    return same;
}

WaveEnvelope::Stretch WaveEnvelope::Indices(double from, double to, bool logarithmic) const {
    const std::size_t count = values_.size();
    // With no values, or a step that is not above 0 (NaN included), no index can be worked out:
    // the whole series is returned, which is empty when there are no values.
    if (count == 0 || !(step_ > 0.0)) return {0, count};
    // On a logarithmic axis, from is raised to the smallest positive double, so a value keyed at 0
    // or below is never included.
    if (logarithmic) from = std::max(from, std::nextafter(0.0, 1.0));
    const auto clamp = [count](double i) {
        return static_cast<std::size_t>(std::clamp(i, 0.0, static_cast<double>(count)));
    };
    // begin rounds up and end rounds down, so only values inside from…to count. With first 0, step
    // 0.5, from 1.2 and to 2.6: begin = ceil(2.4) = 3 and end = floor(5.2) + 1 = 6, giving keys
    // 1.5, 2 and 2.5. max keeps end at or above begin when to lies below from.
    const std::size_t begin = clamp(std::ceil((from - first_) / step_));
    return {begin, std::max(begin, clamp(std::floor((to - first_) / step_) + 1.0))};
}

WaveEnvelope::Span WaveEnvelope::Within(double from, double to, bool logarithmic) const {
    const Stretch s = Indices(from, to, logarithmic);
    // An empty stretch gives the zero Span: count 0 and both keys 0.
    if (s.end == s.begin) return {};
    return {s.end - s.begin, Key(s.begin), Key(s.end - 1)};
}

template <typename Column>
void WaveEnvelope::ForEachColumn(Stretch s, bool logarithmic, Column column) const {
    // Columns of equal width on the axis's own scale, from the first key to the last; each ends
    // before the first value at or beyond its right edge.
    const auto position = [logarithmic](double k) { return logarithmic ? std::log10(k) : k; };
    const double left = position(Key(s.begin));
    const double width = position(Key(s.end - 1)) - left;
    std::size_t begin = s.begin;
    for (int c = 0; c < kColumns && begin < s.end; ++c) {
        std::size_t end = s.end;
        if (c + 1 < kColumns) {
            // The column's right edge lies at (c + 1) / kColumns of the width. The last column
            // skips this and takes every value up to s.end.
            const double edge = left + width * (c + 1) / kColumns;
            const double edgeKey = logarithmic ? std::pow(10.0, edge) : edge;
            // end is the first index whose key is at or beyond the edge, clamped to begin…s.end so
            // columns never overlap or run backwards. The max with 0 keeps a negative quotient
            // from wrapping when cast.
            end = std::clamp(static_cast<std::size_t>(std::max(0.0, std::ceil((edgeKey - first_) / step_))), begin, s.end);
        }
        // A column narrower than the key spacing holds no value; begin stays where it is for the
        // next column.
        if (end == begin) continue;
        const auto [lowest, highest] = std::minmax_element(values_.begin() + static_cast<std::ptrdiff_t>(begin),
                                                           values_.begin() + static_cast<std::ptrdiff_t>(end));
        column(begin, static_cast<std::size_t>(lowest - values_.begin()), static_cast<std::size_t>(highest - values_.begin()));
        begin = end;
    }
}

void WaveEnvelope::Points(double from, double to, bool logarithmic, QVector<double>& keys,
                          QVector<double>& values) const {
    keys.clear();
    values.clear();
    const Stretch s = Indices(from, to, logarithmic);
    // Up to 2 × 1024 = 2048 values are drawn one by one.
    const bool every = s.end - s.begin <= 2u * kColumns;
    const auto add = [&](std::size_t at) {
        keys.push_back(Key(at));
        values.push_back(values_[at]);
    };
    if (every) {
        for (std::size_t i = s.begin; i < s.end; ++i) add(i);
        return;
    }
    ForEachColumn(s, logarithmic, [&](std::size_t, std::size_t low, std::size_t high) {
        // The lower index goes first, so the line meets each column's extremes in series order.
        // low equals high only when the column holds a single value.
        add(std::min(low, high));
        if (low != high) add(std::max(low, high));
    });
}

bool WaveEnvelope::Band(double from, double to, QVector<double>& keys, QVector<double>& lows,
                        QVector<double>& highs) const {
    keys.clear();
    lows.clear();
    highs.clear();
    const Stretch s = Indices(from, to, false);
    // Nothing is made while every value would be drawn, the same 2048-value limit as Points.
    if (s.end - s.begin <= 2u * kColumns) return false;
    ForEachColumn(s, false, [&](std::size_t begin, std::size_t low, std::size_t high) {
        keys.push_back(Key(begin));
        lows.push_back(values_[low]);
        highs.push_back(values_[high]);
    });
    return true;
}

}  // namespace quavix
