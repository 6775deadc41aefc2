/// @brief The verdict panel of the "View" tab: a coloured mark per flicker limit, and the warnings.
#include "workspace/verdict_panel.h"

#include "compliance/verdict_text.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStringList>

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
        case CheckOutcome::kNotMeasured:
        case CheckOutcome::kNotJudged: return Tone::kNone;
    }
    return Tone::kNone;
}

// The best class of a graded rule is its first check; the worst is the class no check gives.
Tone GradeTone(const RuleVerdict& v) {
    if (!v.judged()) return Tone::kNone;
    if (v.grade == v.rule->failingClass) return Tone::kBad;
    return v.decisiveCheck == 0 ? Tone::kGood : Tone::kBetween;
}

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A rule with several checks names each mark by its figure ("SVM pass"); `outcome` is a dash before
// the first measurement.
QString CheckText(const RuleVerdict& v, std::size_t check, const QString& outcome) {
    return v.checkCount > 1 ? Text(FigureLabel(v.checks[check].row->figure)) + " " + outcome : outcome;
}

// A capture step comes every second and mostly repeats the verdicts: a mark is restyled only when
// its tone changes.
void SetMark(QLabel& mark, const QString& text, Tone tone) {
    mark.setText(text);
    const QString style = MarkStyle(tone);
    if (mark.styleSheet() != style) mark.setStyleSheet(style);
}

const QString kNoMeasurement = QStringLiteral("\u2014");

}  // namespace

VerdictPanel::VerdictPanel(QWidget* parent) : QWidget(parent) {
    setObjectName("verdictPanel");
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    grid->setColumnStretch(1, 1);

    // The verdicts of a constant light have every rule with all its checks: the panel's shape.
    const Assessment shape = AssessFigures(LightFigures{});
    QHBoxLayout* marks = nullptr;
    for (const RuleVerdict& v : shape.rules) {
        Row row{new QLabel(Text(v.rule->shortName)), {}};
        row.caption->setToolTip(Text(v.rule->source));
        marks = new QHBoxLayout;
        marks->setSpacing(4);
        const std::size_t markCount = v.graded() ? 1 : v.checkCount;
        for (std::size_t i = 0; i < markCount; ++i) {
            const QString name = Text(v.rule->key) + (markCount > 1 ? "." + Text(v.checks[i].row->check) : QString());
            auto* mark = new QLabel;
            mark->setObjectName(name);
            SetMark(*mark, v.graded() ? kNoMeasurement : CheckText(v, i, kNoMeasurement), Tone::kNone);
            marks->addWidget(mark);
            row.marks.push_back(mark);
        }
        marks->addStretch();
        const int at = grid->rowCount();
        grid->addWidget(row.caption, at, 0);
        grid->addLayout(marks, at, 1);
        rows_.push_back(row);
    }

    // The warnings take what the last row's marks leave; their own length never widens the panel.
    warnings_ = new QLabel;
    warnings_->setObjectName("verdictWarnings");
    warnings_->setStyleSheet(kWarningStyle);
    warnings_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    warnings_->installEventFilter(this);
    warnings_->hide();
    marks->insertWidget(marks->count() - 1, warnings_, 1);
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
            if (v.graded())
                SetMark(*mark, Text(v.grade), GradeTone(v));
            else
                SetMark(*mark, CheckText(v, i, Text(OutcomeText(v.checks[i].outcome))), CheckTone(v.checks[i].outcome));
        }
    }
    QStringList lines;
    for (const std::string& warning : assessment.warnings.Texts()) lines << QString::fromStdString(warning);
    warningsLine_ = lines.isEmpty() ? QString() : kWarningMark + lines.join("; ");
    warnings_->setToolTip(lines.join('\n'));
    warnings_->setVisible(!lines.isEmpty());
    FitWarnings();
}

void VerdictPanel::FitWarnings() {
    warnings_->setText(warnings_->fontMetrics().elidedText(warningsLine_, Qt::ElideRight, warnings_->width()));
}

bool VerdictPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == warnings_ && event->type() == QEvent::Resize) FitWarnings();
    return QWidget::eventFilter(watched, event);
}

}  // namespace quavix
