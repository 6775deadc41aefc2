/// @brief What a chart can show of a long series: the lowest and highest value of each pixel column.
#pragma once

#include <QVector>

#include <optional>
#include <span>
#include <vector>

namespace quavix {

/// A series of values at regular keys (a time wave: seconds; a spectrum: hertz), kept so that the
/// points of any stretch of it can be made again when the view changes. A chart a few thousand
/// pixels wide cannot show more than the lowest and the highest value of each pixel column, and a
/// line through those, in the order they come, draws every extreme the whole series has.
class WaveEnvelope {
public:
    /// Columns a view is cut into: about the width in pixels of a chart on a large screen or on
    /// the report page, where a column is a pixel or two wide.
    static constexpr int kColumns = 1024;

    /// Value i lies at key first + i × step.
    void SetSeries(std::span<const float> values, double first, double step);
    void Clear();
    std::size_t size() const { return values_.size(); }
    /// The values within from…to (and above 0 on a logarithmic axis): how many, and the keys of
    /// the first and the last of them.
    struct Span {
        std::size_t count = 0;
        double firstKey = 0.0;
        double lastKey = 0.0;
    };
    Span Within(double from, double to, bool logarithmic) const;

    /// The points to draw of the values within from…to: all of them while there are no more than
    /// two a column, otherwise the lowest and the highest of each column (on a logarithmic axis
    /// the columns are equal on the logarithmic scale, and keys at or below 0 are left out).
    void Points(double from, double to, bool logarithmic, QVector<double>& keys, QVector<double>& values) const;
    /// The same extremes as a band on a linear axis: each column's lowest and highest value at the
    /// key of its first value, when there are more than two values a column; false (nothing
    /// made) while every value is shown. A band fills between the two; a line through the
    /// extremes in their order would zigzag the whole height of the chart at every column, which
    /// a wide pen (a picture drawn at twice the size) takes seconds to draw.
    bool Band(double from, double to, QVector<double>& keys, QVector<double>& lows, QVector<double>& highs) const;

    /// Whether from…to on that scale is the view of the last call since the series was set; marks
    /// it as such. A chart that fits its axes sets its view several times over: the points are
    /// made once.
    bool SameView(double from, double to, bool logarithmic);

private:
    // The index range [begin, end) of the values within a view.
    struct Stretch {
        std::size_t begin;
        std::size_t end;
    };
    Stretch Indices(double from, double to, bool logarithmic) const;
    double Key(std::size_t i) const { return first_ + static_cast<double>(i) * step_; }
    /// Calls column(first index, index of the lowest, index of the highest) for each column.
    template <typename Column>
    void ForEachColumn(Stretch stretch, bool logarithmic, Column column) const;

    struct View {
        double from;
        double to;
        bool logarithmic;
        bool operator==(const View&) const = default;
    };
    std::optional<View> view_;
    std::vector<float> values_;
    double first_ = 0.0;
    double step_ = 0.0;
};

}  // namespace quavix
