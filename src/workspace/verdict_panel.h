/// @brief The verdict panel of the "View" tab: a coloured mark per flicker limit, and the warnings.
#pragma once

#include "compliance/assessment.h"

#include <QWidget>

#include <optional>
#include <vector>

class QLabel;

namespace quavix {

/// The look of warnings about a measurement, wherever the workspace shows them.
inline const QString kWarningStyle = QStringLiteral("color: #e67e22;");
inline const QString kWarningMark = QStringLiteral("\u26a0 ");

/// One row per rule of the limit table (IEEE 1789 class, Ecodesign SVM and PstLM, JA8), each
/// check a mark coloured by its verdict: green passes (or is the best class), red fails (or is the
/// worst class), amber a class between, grey when the rule does not apply or the figure was not
/// measured. The full verdict, with its source, figure and limit, is the row's tool tip. The tab
/// has room for three short rows only: the measurement's warnings stand beside the last row's
/// marks in one line, shortened with "…" when they do not fit, every one in full in its tool tip.
class VerdictPanel : public QWidget {
public:
    explicit VerdictPanel(QWidget* parent = nullptr);

    /// Shows the verdicts and warnings of the measurement on show: called for every measurement
    /// the workspace shows.
    void Show(const Assessment& assessment);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        QLabel* caption;
        std::vector<QLabel*> marks;  ///< one for a graded rule, else one per check
    };
    /// The warnings' line as far as the room beside the marks holds it.
    void FitWarnings();

    std::vector<Row> rows_;  ///< in the order of the rule table
    QLabel* warnings_;
    QString warningsLine_;  ///< every warning, before shortening
};

}  // namespace quavix
