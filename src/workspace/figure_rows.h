/// @brief The seven figure rows of the "Flicker parameter" group: a name and its value each.
#pragma once

#include "analysis/flicker_analyser.h"
#include "config/flicker_columns.h"

#include <QString>

#include <array>

class QGroupBox;
class QLabel;
class QWidget;

namespace quavix {

class FigureRows {
public:
    static constexpr int kRowHeight = 52;

    /// Creates the rows inside `group`, which they are laid out in by position.
    explicit FigureRows(QGroupBox* group);

    void SetNames(const FlickerColumns& names);
    /// A widget kept along the group's bottom edge, below the rows shown.
    void SetFooter(QWidget* footer) { footer_ = footer; }
    /// Rows named "None" are hidden and take no room; the others are packed from the top and
    /// show their figure of `analyser` ("0.0000" without one). The group fits the rows shown.
    void Layout(const FlickerAnalyser* analyser);

    QString Name(int row) const;
    QString Value(int row) const;
    bool Shown(int row) const;

private:
    struct Row {
        QLabel* name;
        QLabel* value;
    };
    QGroupBox* group_;
    QWidget* footer_ = nullptr;
    std::array<Row, kFlickerColumns> rows_{};
};

}  // namespace quavix
