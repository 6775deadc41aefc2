/// @brief The verdict panel of the "View" tab: a coloured mark per flicker limit, and the warnings.
#include "workspace/verdict_panel.h"

#include "compliance/verdict_text.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

namespace quavix {

namespace {

enum class Tone { kGood, kBetween, kBad, kNone };

// Light text on a dark mark reads on the light default look and on the dark skin alike.
QString MarkStyle(Tone tone) {
    const char* background = tone == Tone::kGood      ? "#2e7d32"
                             : tone == Tone::kBetween ? "#b8860b"
                             : tone == Tone::kBad     ? "#c62828"
                                                      : "#607080";
    return QString("background-color: %1; color: white; font-weight: bold; border-radius: 3px; padding: 1px 6px;")
        .arg(background);
}

Tone CheckTone(CheckOutcome outcome) {
    switch (outcome) {
        case CheckOutcome::kPass: return Tone::kGood;
        case CheckOutcome::kFail: return Tone::kBad;
        case CheckOutcome::kNotApplicable:
        case CheckOutcome::kNotMeasured: return Tone::kNone;
    }
    return Tone::kNone;
}

// The best class of a graded rule is its first check; the worst is the class no check gives.
Tone GradeTone(const RuleVerdict& v) {
    if (v.grade == v.rule->failingClass) return Tone::kBad;
    return v.decisiveCheck == 0 ? Tone::kGood : Tone::kBetween;
}

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A rule with several checks names each mark by its figure ("SVM pass"); `outcome` is empty before
// the first measurement.
QString CheckText(const RuleVerdict& v, std::size_t check, const QString& outcome) {
    return v.checkCount > 1 ? Text(FigureLabel(v.checks[check].row->figure)) + " " + outcome : outcome;
}

const QString kNoMeasurement = QStringLiteral("\u2014");

}  // namespace

VerdictPanel::VerdictPanel(QWidget* parent) : QGroupBox("Flicker limits", parent) {
    setObjectName("verdictPanel");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    // The verdicts of a constant light have every rule with all its checks: the panel's shape.
    const Assessment shape = AssessFigures(LightFigures{});
    for (const RuleVerdict& v : shape.rules) {
        Row row{new QLabel(Text(v.rule->source)), {}};
        auto* marks = new QHBoxLayout;
        const std::size_t markCount = v.graded() ? 1 : v.checkCount;
        for (std::size_t i = 0; i < markCount; ++i) {
            const QString name = Text(v.rule->key) + (markCount > 1 ? "." + Text(v.checks[i].row->check) : QString());
            auto* mark = new QLabel(v.graded() ? kNoMeasurement : CheckText(v, i, kNoMeasurement));
            mark->setObjectName(name);
            mark->setStyleSheet(MarkStyle(Tone::kNone));
            marks->addWidget(mark);
            row.marks.push_back(mark);
        }
        marks->addStretch();
        const int at = grid->rowCount();
        grid->addWidget(row.caption, at, 0);
        grid->addLayout(marks, at, 1);
        rows_.push_back(row);
    }

    warnings_ = new QLabel;
    warnings_->setObjectName("verdictWarnings");
    warnings_->setWordWrap(true);
    warnings_->setStyleSheet("color: #e67e22;");
    warnings_->hide();
    layout->addWidget(warnings_);
}

void VerdictPanel::Update(const FlickerAnalyser& analyser, std::optional<double> pstLM,
                          const MeasurementContext& context) {
    Show(Assess(analyser, pstLM, context));
}

void VerdictPanel::Show(const Assessment& assessment) {
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        const RuleVerdict& v = assessment.rules[r];
        const Row& row = rows_[r];
        const QString detail = Text(RuleVerdictText(assessment, v));
        row.caption->setToolTip(detail);
        for (std::size_t i = 0; i < row.marks.size(); ++i) {
            QLabel* mark = row.marks[i];
            mark->setToolTip(detail);
            if (v.graded()) {
                mark->setText(Text(v.grade));
                mark->setStyleSheet(MarkStyle(GradeTone(v)));
            } else {
                mark->setText(CheckText(v, i, Text(OutcomeText(v.checks[i].outcome))));
                mark->setStyleSheet(MarkStyle(CheckTone(v.checks[i].outcome)));
            }
        }
    }
    QStringList lines;
    for (const MeasurementWarning w : kAllMeasurementWarnings)
        if (assessment.warnings.Has(w)) lines << "\u26a0 " + Text(WarningText(w));
    warnings_->setText(lines.join('\n'));
    warnings_->setVisible(!lines.isEmpty());
}

}  // namespace quavix
