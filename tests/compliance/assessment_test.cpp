#include "compliance/assessment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>

namespace quavix {
namespace {

const RuleVerdict& Rule(const Assessment& a, std::string_view key) {
    for (const RuleVerdict& v : a.rules)
        if (v.rule->key == key) return v;
    throw std::out_of_range(std::string(key));
}

CheckOutcome Check(const Assessment& a, std::string_view rule, std::string_view check) {
    const RuleVerdict& v = Rule(a, rule);
    for (std::size_t i = 0; i < v.checkCount; ++i)
        if (v.checks[i].row->check == check) return v.checks[i].outcome;
    throw std::out_of_range(std::string(check));
}

LightFigures Figures(std::optional<double> hz, double modulationPercent, double svm = 0.0,
                     std::optional<double> pst = std::nullopt) {
    return {hz, modulationPercent, svm, pst};
}

// IEEE 1789-2015: no observable effect below 0.01·f (f < 90 Hz) or 0.0333·f (90…3000 Hz), any
// Mod % above 3000 Hz; low risk below 0.025·f (f < 90 Hz) or 0.08·f (90…1250 Hz), any above
// 1250 Hz. JA8: Mod % below 30 when f < 200 Hz. The limits are worked out by hand.
TEST(Assessment, ModulationLimitsByFrequencyBand) {
    constexpr CheckOutcome kPass = CheckOutcome::kPass;
    constexpr CheckOutcome kFail = CheckOutcome::kFail;
    constexpr CheckOutcome kNa = CheckOutcome::kNotApplicable;
    struct Case {
        std::optional<double> hz;
        double mod;
        const char* ieeeClass;
        std::optional<double> ieeeLimit;
        CheckOutcome ja8;
    };
    const Case cases[] = {
        {50.0, 0.49, "no observable effect", 0.5, kPass},
        {50.0, 0.5, "low risk", 1.25, kPass},  // on the limit is not below it
        {50.0, 1.24, "low risk", 1.25, kPass},
        {50.0, 1.25, "above low risk", 1.25, kPass},
        {89.9, 0.898, "no observable effect", 0.899, kPass},
        {89.9, 5.0, "above low risk", 2.2475, kPass},  // below 90 Hz the narrow bounds hold
        {90.0, 2.99, "no observable effect", 2.997, kPass},
        {90.0, 5.0, "low risk", 7.2, kPass},
        {90.0, 7.2, "above low risk", 7.2, kPass},
        {100.0, 3.32, "no observable effect", 3.33, kPass},
        {100.0, 3.33, "low risk", 8.0, kPass},
        {100.0, 7.99, "low risk", 8.0, kPass},
        {100.0, 25.0, "above low risk", 8.0, kPass},
        {199.9, 29.99, "above low risk", 15.992, kPass},
        {199.9, 30.0, "above low risk", 15.992, kFail},
        {200.0, 50.0, "above low risk", 16.0, kNa},
        {1250.0, 99.99, "low risk", 100.0, kNa},
        {1250.0, 100.0, "above low risk", 100.0, kNa},
        {1250.5, 100.0, "low risk", std::nullopt, kNa},  // no low-risk bound above 1250 Hz
        {3000.0, 99.89, "no observable effect", 99.9, kNa},
        {3000.0, 99.9, "low risk", std::nullopt, kNa},
        {3000.5, 100.0, "no observable effect", std::nullopt, kNa},
        {std::nullopt, 0.0, "no observable effect", std::nullopt, kPass},  // constant light
    };
    for (const Case& c : cases) {
        const Assessment a = AssessFigures(Figures(c.hz, c.mod));
        const std::string where = std::to_string(c.hz.value_or(0.0)) + " Hz, " + std::to_string(c.mod) + " %";
        const RuleVerdict& ieee = Rule(a, "ieee1789");
        EXPECT_EQ(ieee.grade, c.ieeeClass) << where;
        const auto limit = ieee.checks[ieee.decisiveCheck].limit;
        ASSERT_EQ(limit.has_value(), c.ieeeLimit.has_value()) << where;
        if (limit) {
            EXPECT_NEAR(*limit, *c.ieeeLimit, 1e-9) << where;
        }
        EXPECT_EQ(Check(a, "ja8", "modulation"), c.ja8) << where;
        EXPECT_EQ(a.constantLight, !c.hz) << where;
    }
}

TEST(Assessment, EcodesignSvmAndPstLM) {
    struct Case {
        double svm;
        std::optional<double> pst;
        CheckOutcome svmOutcome;
        CheckOutcome pstOutcome;
    };
    const Case cases[] = {
        {0.39, 0.99, CheckOutcome::kPass, CheckOutcome::kPass},
        {0.4, 1.0, CheckOutcome::kPass, CheckOutcome::kPass},  // at the limit passes
        {0.401, 1.001, CheckOutcome::kFail, CheckOutcome::kFail},
        // The analyser's single-precision 0.4 lies a little above the double 0.4: still on the limit.
        {0.4f, std::nullopt, CheckOutcome::kPass, CheckOutcome::kNotMeasured},
    };
    for (const Case& c : cases) {
        for (const std::optional<double> hz : {std::optional<double>(100.0), std::optional<double>(5000.0)}) {
            const Assessment a = AssessFigures(Figures(hz, 10.0, c.svm, c.pst));
            EXPECT_EQ(Check(a, "ecodesign2019", "svm"), c.svmOutcome) << c.svm << " at " << *hz;
            EXPECT_EQ(Check(a, "ecodesign2019", "pstLM"), c.pstOutcome) << c.pst.value_or(-1) << " at " << *hz;
        }
    }
}

// A constant light passes every limit it has a figure for; PstLM without a record long enough
// stays unmeasured rather than passed.
TEST(Assessment, ConstantLightPassesWithoutALimit) {
    const Assessment measured = AssessFigures(Figures(std::nullopt, 0.0, 0.0, 0.0));
    EXPECT_TRUE(measured.constantLight);
    for (const RuleVerdict& v : measured.rules) {
        for (std::size_t i = 0; i < v.checkCount; ++i) {
            EXPECT_EQ(v.checks[i].outcome, CheckOutcome::kPass) << v.rule->key;
            EXPECT_FALSE(v.checks[i].limit) << v.rule->key;
        }
    }
    const Assessment unmeasured = AssessFigures(Figures(std::nullopt, 0.0));
    EXPECT_EQ(Check(unmeasured, "ecodesign2019", "pstLM"), CheckOutcome::kNotMeasured);
}

// From samples to verdicts: 1.2 V with 0.3 V of 100 Hz is 25 % flicker, which IEEE 1789 puts
// above low risk (limit 8 %) and JA8 passes (below 30 %). Its SVM: one component with
// A/A0 = 0.25 against the threshold T(100) = 0.25627533 gives 0.25 / 0.25627533 = 0.9755.
TEST(Assessment, AnalysedBlockOfOneHundredHertz) {
    auto analyser = CreateAnalyser(16384, 32768, 100, 1000.0);
    ASSERT_TRUE(analyser);
    const auto volts = analyser->volts();
    for (std::size_t i = 0; i < volts.size(); ++i)
        volts[i] = static_cast<float>(1.2 + 0.3 * std::sin(2.0 * std::numbers::pi * 100.0 * i / 32768.0));
    analyser->Analyse(false);

    const Assessment a = Assess(*analyser, std::nullopt, MeasurementContext{});
    const RuleVerdict& ieee = Rule(a, "ieee1789");
    EXPECT_EQ(ieee.grade, "above low risk");
    EXPECT_NEAR(*ieee.checks[ieee.decisiveCheck].limit, 8.0, 1e-9);
    EXPECT_NEAR(*a.figures.fundamentalHz, 100.0, 1e-9);
    EXPECT_NEAR(a.figures.modulationPercent, 25.0, 1e-3);
    EXPECT_EQ(Check(a, "ja8", "modulation"), CheckOutcome::kPass);
    EXPECT_NEAR(a.figures.svm, 0.25 / 0.25627533, 1e-4);
    EXPECT_EQ(Check(a, "ecodesign2019", "svm"), CheckOutcome::kFail);
    EXPECT_EQ(Check(a, "ecodesign2019", "pstLM"), CheckOutcome::kNotMeasured);
    EXPECT_FALSE(a.warnings.Any());
}

// A figure or frequency that is not a number is never compared with a limit: NaN is below no
// limit and above none, so any comparison would pass or fail it at random.
TEST(Assessment, FiguresThatAreNotNumbersAreNotJudged) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    for (const LightFigures& f : {Figures(100.0, kNaN, kNaN, kNaN), Figures(kNaN, 25.0, 0.1, 0.5),
                                  Figures(kInfinity, 1.0, 0.1, 0.5)}) {
        const Assessment a = AssessFigures(f);
        EXPECT_EQ(Rule(a, "ieee1789").grade, kNotJudgedGrade);
        EXPECT_FALSE(Rule(a, "ieee1789").judged());
        EXPECT_EQ(Check(a, "ja8", "modulation"), CheckOutcome::kNotJudged);
        EXPECT_EQ(Check(a, "ecodesign2019", "pstLM"), CheckOutcome::kNotJudged);
    }
    const Assessment svmOnly = AssessFigures(Figures(100.0, 1.0, kNaN));
    EXPECT_EQ(Check(svmOnly, "ecodesign2019", "svm"), CheckOutcome::kNotJudged);
    EXPECT_EQ(Check(svmOnly, "ja8", "modulation"), CheckOutcome::kPass);
}

// Voltages below 0 give a negative percent flicker, below every limit: with no light level the
// measurement is not judged at all, and what was not measured stays not measured.
TEST(Assessment, AMeasurementTheWarningsUndermineIsNotJudged) {
    auto analyser = CreateAnalyser(16384, 32768, 100, 1000.0);
    const auto volts = analyser->volts();
    for (std::size_t i = 0; i < volts.size(); ++i)
        volts[i] = static_cast<float>(-0.5 + 0.3 * std::sin(2.0 * std::numbers::pi * 100.0 * i / 32768.0));
    analyser->Analyse(false);
    ASSERT_LT(analyser->percentFlicker, 0.0f);
    const Assessment a = Assess(*analyser, std::nullopt, MeasurementContext{});
    EXPECT_FALSE(a.warnings.figuresTrustworthy());
    EXPECT_EQ(Rule(a, "ieee1789").grade, kNotJudgedGrade);
    EXPECT_EQ(Check(a, "ja8", "modulation"), CheckOutcome::kNotJudged);
    EXPECT_EQ(Check(a, "ecodesign2019", "svm"), CheckOutcome::kNotJudged);
    EXPECT_EQ(Check(a, "ecodesign2019", "pstLM"), CheckOutcome::kNotMeasured);
    EXPECT_EQ(Check(Assess(*analyser, 0.5, MeasurementContext{}), "ecodesign2019", "pstLM"), CheckOutcome::kNotJudged);
}

}  // namespace
}  // namespace quavix
