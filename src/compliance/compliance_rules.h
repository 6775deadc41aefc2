/// @brief The flicker limits the program judges a light against, as tables: one row per limit.
#pragma once

#include <cstddef>
#include <limits>
#include <string_view>

namespace quavix {

/// The figure a limit bounds.
enum class LimitFigure {
    kModulationPercent,  ///< percent flicker × 100 ("Mod %")
    kSvm,                ///< stroboscopic visibility measure
    kPstLM,              ///< short-term flicker severity (needs a long record)
};

/// A rule is a set of checks. A graded rule names its classes by its checks, in order: the class
/// is the first check that passes, `failingClass` when none does. A pass/fail rule gives each of
/// its checks a pass or fail of its own.
struct ComplianceRule {
    std::string_view key;           ///< short name for scripts, e.g. "ieee1789"
    std::string_view source;        ///< the document with its year, as people cite it
    std::string_view failingClass;  ///< graded rules only; empty for a pass/fail rule
};

inline constexpr double kAnyFrequency = std::numeric_limits<double>::infinity();

/// One limit of one check within one band of the fundamental frequency f. The figure passes when
/// it stays below perHz × f + fixed, or reaches it at most when `limitPasses`. A check may have
/// several rows for consecutive bands, in ascending order: the first row whose band holds f
/// applies; f beyond every band makes the check "not applicable". A row with `unlimited` passes
/// any value in its band. The rows of a rule, and of a check within it, stand together.
struct LimitRow {
    std::string_view rule;   ///< ComplianceRule::key
    std::string_view check;  ///< a class name of a graded rule, else the check's key for scripts
    LimitFigure figure;
    double bandToHz;         ///< the band ends below this frequency…
    bool bandToIncluded;     ///< …or at it, when set
    double perHz;
    double fixed;
    bool limitPasses;
    bool unlimited;
};

// clang-format off
inline constexpr ComplianceRule kComplianceRules[] = {
    // key              source                     failingClass
    {"ieee1789",        "IEEE 1789-2015",          "above low risk"},
    {"ecodesign2019",   "EU Ecodesign 2019/2020",  ""},
    {"ja8",             "California JA8-2019",     ""},
};

// IEEE 1789-2015 (recommended practices for modulating current in high-brightness LEDs for
// mitigating health risks to viewers): "no observable effect" and "low risk" bounds on Mod % by
// frequency. Commission Regulation (EU) 2019/2020 (ecodesign requirements for light sources),
// mains light sources: SVM ≤ 0.4 and PstLM ≤ 1.0. California Title 24 Joint Appendix JA8 (2019),
// reduced flicker operation: Mod % below 30 for flicker below 200 Hz.
inline constexpr LimitRow kLimitRows[] = {
    // rule            check                    figure                           band to Hz     incl.  perHz   fixed  limit passes  unlimited
    {"ieee1789",      "no observable effect",  LimitFigure::kModulationPercent, 90.0,          false, 0.01,   0.0,   false,        false},
    {"ieee1789",      "no observable effect",  LimitFigure::kModulationPercent, 3000.0,        true,  0.0333, 0.0,   false,        false},
    {"ieee1789",      "no observable effect",  LimitFigure::kModulationPercent, kAnyFrequency, false, 0.0,    0.0,   false,        true},
    {"ieee1789",      "low risk",              LimitFigure::kModulationPercent, 90.0,          false, 0.025,  0.0,   false,        false},
    {"ieee1789",      "low risk",              LimitFigure::kModulationPercent, 1250.0,        true,  0.08,   0.0,   false,        false},
    {"ieee1789",      "low risk",              LimitFigure::kModulationPercent, kAnyFrequency, false, 0.0,    0.0,   false,        true},
    {"ecodesign2019", "svm",                   LimitFigure::kSvm,               kAnyFrequency, false, 0.0,    0.4,   true,         false},
    {"ecodesign2019", "pstLM",                 LimitFigure::kPstLM,             kAnyFrequency, false, 0.0,    1.0,   true,         false},
    {"ja8",           "modulation",            LimitFigure::kModulationPercent, 200.0,         false, 0.0,    30.0,  false,        false},
};
// clang-format on

inline constexpr std::size_t kRuleCount = std::size(kComplianceRules);

// Every rule has rows, every row belongs to a rule of the table, and a rule's (or check's) rows
// are not split up.
static_assert([] {
    for (const ComplianceRule& rule : kComplianceRules) {
        bool rows = false;
        for (const LimitRow& row : kLimitRows) rows = rows || row.rule == rule.key;
        if (!rows) return false;
    }
    for (std::size_t i = 0; i < std::size(kLimitRows); ++i) {
        bool known = false;
        for (const ComplianceRule& rule : kComplianceRules) known = known || rule.key == kLimitRows[i].rule;
        if (!known) return false;
        for (std::size_t j = i + 2; j < std::size(kLimitRows); ++j) {
            const LimitRow& a = kLimitRows[i];
            const LimitRow& b = kLimitRows[j];
            const LimitRow& between = kLimitRows[j - 1];
            if (a.rule == b.rule && between.rule != a.rule) return false;
            if (a.rule == b.rule && a.check == b.check && between.check != a.check) return false;
        }
    }
    return true;
}());

/// The most checks any rule has.
inline constexpr std::size_t kMaxChecksPerRule = [] {
    std::size_t most = 0;
    for (const ComplianceRule& rule : kComplianceRules) {
        std::size_t checks = 0;
        std::string_view last;
        for (const LimitRow& row : kLimitRows)
            if (row.rule == rule.key && row.check != last) {
                ++checks;
                last = row.check;
            }
        most = checks > most ? checks : most;
    }
    return most;
}();

}  // namespace quavix
