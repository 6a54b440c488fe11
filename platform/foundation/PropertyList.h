#pragma once
// Property lists in the XML and the binary form, read into and written from ns::Value (through libplist).
//
// Reading detects the form by its first bytes. Malformed, truncated or hostile input (offsets past the end,
// reference cycles, nesting deeper than 512 levels, shared sub-trees that would expand without bound) answers
// null and writes one log line; it never crashes. Integers are 64-bit: an unsigned value above 2^63 - 1 keeps
// its 64 bits and so reads back negative (libplist does not tell the two apart). Uid values of binary archives
// read as integers. Dates are ns::Date (seconds since 1970); the XML form keeps them to the second, the binary
// form to the microsecond, and only dates between 1933 and 2069 can be written (libplist holds them as 32-bit
// seconds since 2001).
//
// Writing refuses, with one log line, what a property list cannot hold: null, objects, texts that are not
// UTF-8 or contain a NUL character, dates out of range, nesting deeper than 512 levels.
// Any thread.

#include "foundation/Value.h"

#include <optional>
#include <string>
#include <string_view>

namespace ns {

class PropertyList {
public:
    enum class Format { Xml, Binary };

    // The value held by the bytes; null (and one log line) when they are not a property list.
    [[nodiscard]] static Value read(const Data& bytes);
    [[nodiscard]] static Value read(std::string_view bytes);

    // The bytes of the value in the given form; nothing (and one log line) when a property list cannot hold it.
    [[nodiscard]] static std::optional<Data> write(const Value& value, Format format);

    // Whether write() would accept the value.
    static bool isPropertyList(const Value& value);

    // The file's value; null when the file is missing (no log line) or is not a property list (one log line).
    [[nodiscard]] static Value readFile(const std::string& path);
    // Writes the value atomically: the old file stays whole when the value cannot be written or the write fails.
    [[nodiscard]] static bool writeFile(const Value& value, const std::string& path, Format format = Format::Xml);

    // readFile() when the file holds a dictionary (or an array), else null.
    [[nodiscard]] static Value dictionaryWithContentsOfFile(const std::string& path);
    // read() when the bytes hold a dictionary, else null.
    [[nodiscard]] static Value dictionaryWithContentsOfData(const Data& bytes);
    [[nodiscard]] static Value arrayWithContentsOfFile(const std::string& path);
};

} // namespace ns
