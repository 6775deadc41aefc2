// What the report tests read off a page: the texts painted on it, and the rows its heading fills.
#pragma once

#include "recording_paint_device.h"
#include "reports/report_sheet.h"

#include <QImage>
#include <QPainter>
#include <QStringList>

#include <utility>

namespace quavix::testing {

inline QStringList PaintedTexts(const ReportSheet& page) {
    RecordingPaintDevice device;
    {
        QPainter painter(&device);
        page.Paint(painter);
    }
    QStringList texts;
    for (const auto& t : device.texts) texts << t.text;
    return texts;
}

/// The first and the last row with a dark pixel above the information title and left of the
/// logo: the rows of the heading's glyphs.
inline std::pair<int, int> HeadingRows(const QImage& page) {
    int first = -1, last = -1;
    for (int y = 0; y < 260; ++y)
        for (int x = 0; x < 1300; ++x)
            if (qGray(page.pixel(x, y)) < 128) {
                if (first < 0) first = y;
                last = y;
            }
    return {first, last};
}

}  // namespace quavix::testing
