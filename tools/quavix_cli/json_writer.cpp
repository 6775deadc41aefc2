/// @brief A small writer of JSON text: objects, arrays, strings, numbers, booleans.
#include "json_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace quavix::cli {

namespace {

// Length of the well-formed UTF-8 sequence that starts `text` (not empty), or 0 when its first
// byte begins none: no overlong forms, no surrogates, nothing past U+10FFFF, nothing cut short.
std::size_t Utf8SequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char secondLow = 0x80, secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) secondLow = 0xA0;
        if (lead == 0xED) secondHigh = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) secondLow = 0x90;
        if (lead == 0xF4) secondHigh = 0x8F;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < secondLow || byte(1) > secondHigh) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if ((byte(i) & 0xC0) != 0x80) return 0;
    return length;
}

}  // namespace

void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!first_.empty()) {
        if (!first_.back()) out_ += ',';
        first_.back() = false;
    }
}

void JsonWriter::BeginObject() {
    BeforeValue();
    out_ += '{';
    first_.push_back(true);
}

void JsonWriter::EndObject() {
    out_ += '}';
    first_.pop_back();
}

void JsonWriter::BeginArray() {
    BeforeValue();
    out_ += '[';
    first_.push_back(true);
}

void JsonWriter::EndArray() {
    out_ += ']';
    first_.pop_back();
}

void JsonWriter::Key(std::string_view key) {
    BeforeValue();
    Quoted(key);
    out_ += ':';
    afterKey_ = true;
}

void JsonWriter::String(std::string_view value) {
    BeforeValue();
    Quoted(value);
}

// The text is from outside (serials, file names): what is not UTF-8 becomes U+FFFD, byte by byte.
void JsonWriter::Quoted(std::string_view value) {
    out_ += '"';
    while (!value.empty()) {
        const auto c = static_cast<unsigned char>(value.front());
        const std::size_t length = Utf8SequenceLength(value);
        if (c == '"' || c == '\\') {
            out_ += '\\';
            out_ += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out_ += escaped;
        } else if (length == 0) {
            out_ += "\\ufffd";
        } else {
            out_ += value.substr(0, length);
        }
        value.remove_prefix(std::max<std::size_t>(length, 1));
    }
    out_ += '"';
}

// Text with a decimal point whatever the locale: `digits` significant ones (as "%.9g" for 9), or
// with 0 the fewest that read back as the same double; null when the value is not finite.
void JsonWriter::FiniteNumber(double value, int digits) {
    BeforeValue();
    if (!std::isfinite(value)) {
        out_ += "null";
        return;
    }
    std::array<char, 32> text;
    char* const end = text.data() + text.size();
    const auto written = digits > 0 ? std::to_chars(text.data(), end, value, std::chars_format::general, digits)
                                    : std::to_chars(text.data(), end, value);
    out_.append(text.data(), written.ptr);
}

void JsonWriter::Number(double value) { FiniteNumber(value, 9); }

void JsonWriter::ExactNumber(double value) { FiniteNumber(value, 0); }

void JsonWriter::Null() {
    BeforeValue();
    out_ += "null";
}

void JsonWriter::Integer(long long value) {
    BeforeValue();
    out_ += std::to_string(value);
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    out_ += value ? "true" : "false";
}

}  // namespace quavix::cli
