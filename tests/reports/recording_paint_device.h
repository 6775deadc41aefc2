// A paint device that keeps the texts painted on it, with the top-left corner of their cells.
#pragma once

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>

#include <climits>
#include <vector>

namespace quavix::testing {

// QPainter can paint on this device as on an A4 page of 1754 by 2480 pixels at 210 by 297 mm. Each
// drawn text is appended to texts, while pixmaps, images, rects, paths and polygons are dropped.
class RecordingPaintDevice final : public QPaintDevice {
public:
    struct DrawnText {
        QString text;
        QPointF topLeft;     ///< the baseline point less the font's ascent
        double cellHeight;   ///< ascent + descent of the font
    };

    RecordingPaintDevice() : engine_(texts) {}
    // paintEngine is const but hands out a non-const engine, which is why engine_ is mutable.
    QPaintEngine* paintEngine() const override { return &engine_; }

    std::vector<DrawnText> texts;

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth: return 1754;
            case PdmHeight: return 2480;
            case PdmWidthMM: return 210;
            case PdmHeightMM: return 297;
            case PdmNumColors: return INT_MAX;
            case PdmDepth: return 24;
            case PdmDevicePixelRatio: return 1;
            case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
            // Every other metric, the resolutions among them, answers 96 dpi, which sets how font
            // point sizes turn into pixels.
            default: return 96;  // the resolutions
        }
    }

private:
    class Engine final : public QPaintEngine {
    public:
        explicit Engine(std::vector<DrawnText>& texts) : QPaintEngine(AllFeatures), texts_(texts) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        void drawRects(const QRectF*, int) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        // The tests compare cell tops with layout positions, so the engine records the baseline
        // moved up by the ascent. A baseline at y 400 with ascent 30 records a top of 370. The
        // cell height is ascent plus descent.
        void drawTextItem(const QPointF& p, const QTextItem& item) override {
            const QFontMetricsF metrics(item.font());
            texts_.push_back({item.text(), QPointF(p.x(), p.y() - metrics.ascent()), metrics.height()});
        }
        Type type() const override { return User; }

    private:
        // A reference to the device's texts vector, which is declared before engine_ and so is
        // built first.
        std::vector<DrawnText>& texts_;
    };
    mutable Engine engine_;
};

}  // namespace quavix::testing
