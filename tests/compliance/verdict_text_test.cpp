/*
 * Checks the text made from an assessment: RuleVerdictText writes one line per rule, with the
 * figure, limit and class, and VerdictLine joins a short form of each rule with " | ". The
 * assessments come from AssessFigures on given figures, so each expected string follows from the
 * limits alone. The warning texts are checked for their count, their order and the counts they
 * carry.
 */
#include "compliance/verdict_text.h"

#include <gtest/gtest.h>

namespace quavix {
namespace {

TEST(VerdictText, LinesPerRuleAndTheShortLine) {
    struct Case {
        LightFigures figures;
        const char* ieee;
        const char* ecodesign;
        const char* ja8;
        const char* line;
    };
    // A null pointer skips that comparison. The strings show the formatting: Mod with two
    // decimals, frequency with one, SVM and PstLM with three, limits without trailing zeros (8 but
    // 2.997). The short line drops every bracket except the constant-light note after JA8.
    const Case cases[] = {
        {{100.0, 25.0, 0.9755, std::nullopt},
         "IEEE 1789-2015: above low risk (Mod 25.00 % at 100.0 Hz; low risk: Mod < 8 %)",
         "EU Ecodesign 2019/2020: SVM fail (0.976 > 0.4), PstLM not measured",
         "California JA8-2019: pass (Mod 25.00 % < 30 % at 100.0 Hz)",
         "IEEE 1789-2015: above low risk | EU Ecodesign 2019/2020: SVM fail, PstLM not measured | "
         "California JA8-2019: pass"},
        {{90.0, 2.5, 0.1, 0.75},
         "IEEE 1789-2015: no observable effect (Mod 2.50 % at 90.0 Hz; no observable effect: Mod < 2.997 %)",
         "EU Ecodesign 2019/2020: SVM pass (0.100 <= 0.4), PstLM pass (0.750 <= 1)",
         "California JA8-2019: pass (Mod 2.50 % < 30 % at 90.0 Hz)", nullptr},
        {{5000.0, 60.0, 0.0, std::nullopt},
         "IEEE 1789-2015: no observable effect (Mod 60.00 % at 5000.0 Hz; no limit at this frequency)", nullptr,
         "California JA8-2019: not applicable at 5000.0 Hz", nullptr},
        {{std::nullopt, 0.0, 0.0, std::nullopt},
         "IEEE 1789-2015: no observable effect (constant light, no fundamental)",
         "EU Ecodesign 2019/2020: SVM pass, PstLM not measured (constant light, no fundamental)",
         "California JA8-2019: pass (constant light, no fundamental)",
         "IEEE 1789-2015: no observable effect | EU Ecodesign 2019/2020: SVM pass, PstLM not measured | "
         "California JA8-2019: pass (constant light, no fundamental)"},
    };
    for (const Case& c : cases) {
        const Assessment a = AssessFigures(c.figures);
        // The indices rely on the rules coming in the order IEEE 1789, Ecodesign, JA8.
        ASSERT_EQ(a.rules.size(), 3u);
        EXPECT_EQ(RuleVerdictText(a, a.rules[0]), c.ieee);
        if (c.ecodesign) {
            EXPECT_EQ(RuleVerdictText(a, a.rules[1]), c.ecodesign);
        }
        EXPECT_EQ(RuleVerdictText(a, a.rules[2]), c.ja8);
        if (c.line) {
            EXPECT_EQ(VerdictLine(a), c.line);
        }
    }
}

// Not judged: no figure, no limit and no class, but where to look for the reason.
TEST(VerdictText, AMeasurementNotJudgedSaysSo) {
    // With false as the second argument every check comes out not judged, PstLM included although
    // 0.5 is given for it.
    const Assessment a = AssessFigures({100.0, 25.0, 0.9755, 0.5}, false);
    EXPECT_EQ(RuleVerdictText(a, a.rules[0]), "IEEE 1789-2015: not judged (the warnings say why)");
    EXPECT_EQ(RuleVerdictText(a, a.rules[1]),
              "EU Ecodesign 2019/2020: SVM not judged (the warnings say why), PstLM not judged (the warnings say why)");
    EXPECT_EQ(RuleVerdictText(a, a.rules[2]), "California JA8-2019: not judged (the warnings say why)");
    EXPECT_EQ(VerdictLine(a), "IEEE 1789-2015: not judged | EU Ecodesign 2019/2020: SVM not judged, PstLM not judged | "
                              "California JA8-2019: not judged");
}

TEST(VerdictText, EveryWarningHasItsTextInTheirOrder) {
    MeasurementWarnings warnings;
    EXPECT_TRUE(warnings.Texts().empty());
    // Raising every warning gives one text each, in the order of kAllMeasurementWarnings; the
    // missing-samples text takes its counts from samplesPresent and samplesNeeded, which only have
    // to be set before Texts is called.
    for (const MeasurementWarning w : kAllMeasurementWarnings) warnings.Raise(w);
    warnings.samplesPresent = 65536;
    warnings.samplesNeeded = 737280;
    const std::vector<std::string> texts = warnings.Texts();
    ASSERT_EQ(texts.size(), kAllMeasurementWarnings.size());
    for (const std::string& text : texts) EXPECT_FALSE(text.empty());
    EXPECT_EQ(texts[0], "clipped: choose a higher range or auto gain");
    EXPECT_EQ(texts[1], "only 65536 of 737280 samples in the file");
    EXPECT_EQ(texts[6], "content near the Nyquist frequency: sample faster");
}

}  // namespace
}  // namespace quavix
