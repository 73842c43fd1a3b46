#pragma once
// A compact JSON writer with the backend protocol's exact text form. It
// appends straight to one byte buffer; the caller writes members in order.

#include <cstdint>
#include <string>
#include <string_view>

namespace wexen::settings {

class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : out_(out) {}

    void BeginObject() { Separate(); out_ += '{'; first_ = true; }
    void EndObject() { out_ += '}'; first_ = false; }
    void BeginArray() { Separate(); out_ += '['; first_ = true; }
    void EndArray() { out_ += ']'; first_ = false; }

    // `quotedName` is the member name already in its written form, colon
    // included (for example "\"key\":"), so that names are encoded once.
    void Name(std::string_view quotedName) {
        Separate();
        out_ += quotedName;
        first_ = true; // the value that follows needs no comma
    }

    void Null() { Separate(); out_ += "null"; }
    void Bool(bool value) { Separate(); out_ += value ? "true" : "false"; }
    void Int(std::int64_t value);
    // Throws ArgumentError for NaN and infinities.
    void Float(float value);
    void Text(std::string_view utf8);

private:
    void Separate() {
        if (!first_) out_ += ',';
        first_ = false;
    }

    std::string& out_;
    bool first_ = true;
};

// The shortest text that reads back to the same single-precision value, in
// general notation: integral values without fraction, exponents ("1E-07",
// "3.4E+38") only for very large or very small magnitudes.
std::string FormatFloat(float value);

} // namespace wexen::settings
