/// @brief A small writer of JSON text: objects, arrays, strings, numbers, booleans, null.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quavix::cli {

class JsonWriter {
public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    /// The key of the next value inside an object.
    void Key(std::string_view key);
    /// Always valid UTF-8: control characters are escaped, bytes that are not UTF-8 become U+FFFD.
    void String(std::string_view value);
    /// A number with up to 9 significant digits; null when it is not finite.
    void Number(double value);
    /// The shortest number that reads back as exactly `value`; null when it is not finite.
    void ExactNumber(double value);
    /// Null, for a figure that is not defined.
    void Null();
    void Integer(long long value);
    void Bool(bool value);
    const std::string& str() const { return out_; }

private:
    void BeforeValue();
    void Quoted(std::string_view value);
    void FiniteNumber(double value, int digits);

    std::string out_;
    std::vector<bool> first_;  // per open container: no member written yet
    bool afterKey_ = false;
};

}  // namespace quavix::cli
