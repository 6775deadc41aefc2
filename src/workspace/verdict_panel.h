/// @brief The verdict panel of the "View" tab: a coloured mark per flicker limit, and the warnings.
#pragma once

#include "compliance/assessment.h"

#include <QGroupBox>

#include <optional>
#include <vector>

class QLabel;

namespace quavix {

/// One row per rule of the limit table (IEEE 1789 class, Ecodesign SVM and PstLM, JA8), each
/// check a mark coloured by its verdict: green passes (or is the best class), red fails (or is the
/// worst class), amber a class between, grey when the rule does not apply or the figure was not
/// measured. The full verdict, with figure and limit, is the row's tool tip. The measurement's
/// warnings stand below the marks, and take no room when there are none.
class VerdictPanel : public QGroupBox {
public:
    explicit VerdictPanel(QWidget* parent = nullptr);

    /// Shows the verdicts and warnings of an analysed block: called for every measurement the
    /// workspace shows. `pstLM` is none when it was not measured; `context` tells what the block
    /// cannot (a capture's meter, or nothing for a data file).
    void Update(const FlickerAnalyser& analyser, std::optional<double> pstLM, const MeasurementContext& context);

private:
    struct Row {
        QLabel* caption;
        std::vector<QLabel*> marks;  ///< one for a graded rule, else one per check
    };
    void Show(const Assessment& assessment);

    std::vector<Row> rows_;  ///< in the order of the rule table
    QLabel* warnings_;
};

}  // namespace quavix
