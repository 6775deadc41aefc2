/// @brief The colour figures of a light, as text for people or as JSON.
#include "colour_output.h"

#include <cstdarg>
#include <cstdio>
#include <optional>
#include <span>
#include <string_view>

namespace quavix::cli {

namespace {

// Each line is formatted into a 160-byte buffer, where vsnprintf cuts a longer line short rather
// than overrun. The newline is added afterwards.
void AppendLine(std::string& text, const char* format, ...) {
    char line[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    text += line;
    text += '\n';
}

// "NAME: value" with `format` for the value, or "NAME: not defined".
void Figure(std::string& text, const char* name, std::optional<double> value, const char* format) {
    if (!value) {
        AppendLine(text, "%s: not defined", name);
        return;
    }
    char number[64];
    std::snprintf(number, sizeof number, format, *value);
    // A value just below zero that rounds to zero reads as zero, not "-0.0000".
    const std::string_view shown = number;
    // A sign with no nonzero digit marks a rounded negative zero: -0.00004 with "%.4f" gives
    // "-0.0000", and skipping the '-' shows "0.0000". A suffix such as " K" or " %" holds no
    // digit, so the test still works.
    const bool negativeZero = shown[0] == '-' && shown.find_first_of("123456789") == std::string_view::npos;
    AppendLine(text, "%s: %s", name, negativeZero ? number + 1 : number);
}

void NumberOrNull(JsonWriter& json, const char* key, std::optional<double> value) {
    json.Key(key);
    if (value) json.ExactNumber(*value);
    else json.Null();
}

void Numbers(JsonWriter& json, const char* key, std::span<const double> values) {
    json.Key(key);
    json.BeginArray();
    for (double v : values) json.ExactNumber(v);
    json.EndArray();
}

}  // namespace

std::string ColourText(const ColourFigures& f) {
    std::string text;
    Figure(text, "X", f.X, "%.3f");
    Figure(text, "Y", f.Y, "%.3f");
    Figure(text, "Z", f.Z, "%.3f");
    Figure(text, "x", f.x, "%.4f");
    Figure(text, "y", f.y, "%.4f");
    Figure(text, "u'", f.uPrime, "%.4f");
    Figure(text, "v'", f.vPrime, "%.4f");
    Figure(text, "CCT", f.cct, "%.0f K");
    Figure(text, "Duv", f.duv, "%.4f");
    // With no CRI, each R figure is absent and reads "not defined".
    const auto cri = [&](std::size_t i) { return f.cri ? std::optional(f.cri->r[i]) : std::nullopt; };
    // When a CRI exists but is flagged not valid, only the Ra label changes, to "Ra (not
    // meaningful)". Ra and R1 onward are still printed.
    Figure(text, f.cri && !f.cri->valid ? "Ra (not meaningful)" : "Ra", f.cri ? std::optional(f.cri->ra) : std::nullopt,
           "%.1f");
    char name[16];
    for (std::size_t i = 0; i < kCriSampleCount; ++i) {
        // The figures are named R1 to R(kCriSampleCount), 1-based for people; the 16-byte buffer
        // holds these names.
        std::snprintf(name, sizeof name, "R%zu", i + 1);
        Figure(text, name, cri(i), "%.1f");
    }
    Figure(text, "Rf", f.tm30 ? std::optional(f.tm30->rf) : std::nullopt, "%.1f");
    Figure(text, "Rg", f.tm30 ? std::optional(f.tm30->rg) : std::nullopt, "%.1f");
    for (std::size_t j = 0; j < kTm30HueBinCount; ++j) {
        std::snprintf(name, sizeof name, "Rf,h%zu", j + 1);
        Figure(text, name, f.tm30 ? std::optional(f.tm30->rfh[j]) : std::nullopt, "%.1f");
    }
    for (std::size_t j = 0; j < kTm30HueBinCount; ++j) {
        std::snprintf(name, sizeof name, "Rcs,h%zu", j + 1);
        // "%+.1f %%" always shows a sign, e.g. 3.24 gives "+3.2 %", except where the rounding
        // comes to a negative zero.
        Figure(text, name, f.tm30 ? std::optional(f.tm30->rcsh[j]) : std::nullopt, "%+.1f %%");
    }
    // A string_view need not end in a null, so its length is passed with %.*s.
    for (const std::string_view warning : ColourWarningTexts(f))
        AppendLine(text, "warning: %.*s", static_cast<int>(warning.size()), warning.data());
    return text;
}

// The members go into an object that the caller has begun and will end, always in this order.
void ColourJson(JsonWriter& json, const ColourFigures& f) {
    NumberOrNull(json, "X", f.X);
    NumberOrNull(json, "Y", f.Y);
    NumberOrNull(json, "Z", f.Z);
    NumberOrNull(json, "x", f.x);
    NumberOrNull(json, "y", f.y);
    NumberOrNull(json, "uPrime", f.uPrime);
    NumberOrNull(json, "vPrime", f.vPrime);
    NumberOrNull(json, "cct", f.cct);
    NumberOrNull(json, "duv", f.duv);
    // A missing CRI or TM-30 result is written as null rather than left out, so every key is
    // always present.
    json.Key("cri");
    if (f.cri) {
        json.BeginObject();
        NumberOrNull(json, "ra", f.cri->ra);
        Numbers(json, "r", f.cri->r);
        json.Key("valid");
        json.Bool(f.cri->valid);
        json.EndObject();
    } else {
        json.Null();
    }
    json.Key("tm30");
    if (f.tm30) {
        json.BeginObject();
        NumberOrNull(json, "rf", f.tm30->rf);
        NumberOrNull(json, "rg", f.tm30->rg);
        Numbers(json, "rfh", f.tm30->rfh);
        Numbers(json, "rcsh", f.tm30->rcsh);
        json.EndObject();
    } else {
        json.Null();
    }
    // The warnings array is always written, empty when there are none.
    json.Key("warnings");
    json.BeginArray();
    for (const std::string_view warning : ColourWarningTexts(f)) json.String(warning);
    json.EndArray();
}

}  // namespace quavix::cli
