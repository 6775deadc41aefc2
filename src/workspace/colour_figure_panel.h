/// @brief The figures of the Colour tab: where the light was measured, a row per figure, and the
/// warnings.
#pragma once

#include "colour/colour_reading.h"

#include <QWidget>

#include <vector>

class QLabel;

namespace quavix {

/// Rows of a name and a value, as the View tab's figure rows; "—" where a figure is not defined,
/// a CRI that is not meaningful in grey. The warnings follow in the verdict panel's colour, one
/// line each, wrapped to the panel's width.
class ColourFigurePanel : public QWidget {
public:
    explicit ColourFigurePanel(QWidget* parent = nullptr);

    void Show(const ColourReading& reading);

    /// The value shown for a figure name ("CCT"), empty for a name that is not shown.
    QString Value(const QString& name) const;
    QLabel* sourceLabel;
    QLabel* warningsLabel;

private:
    struct Row {
        QLabel* name;
        QLabel* value;
    };
    std::vector<Row> rows_;
};

}  // namespace quavix
