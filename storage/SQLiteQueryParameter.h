#pragma once
// The one value type of the SQLite access layer: a typed value with an optional name. It is both a
// parameter bound to a statement (unnamed for a positional query, named for an insert) and a column of a
// result row (named after the column).
//
// The value is null, an integer (made from a 32-bit signed integer), a real, a text or a byte block.
// Readings convert what is stored: the integer and real readings take a number's own value and a text's
// leading decimal number (0 when it has none; nothing reads as 0); the text and blob readings answer a text
// or a byte block as stored, and convert a number or the other kind the way SQLite converts column values
// (a number becomes its decimal text, a text its UTF-8 bytes and back). Nothing answers no text and no
// bytes. The ...IfNull readings answer the default only when the value is null.
//
// A parameter is a plain value, immutable after creation: any thread may read it.

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstdint>
#include <optional>
#include <string>

class SQLiteQueryParameter : public ns::Object {
public:
    // The type codes.
    static constexpr std::int32_t kIntegerType = 1;
    static constexpr std::int32_t kFloatType = 2;
    static constexpr std::int32_t kTextType = 3;
    static constexpr std::int32_t kBlobType = 4;
    static constexpr std::int32_t kNullType = 5;

    // Sets the type code, the name and the value; answers self.
    ns::Ref<SQLiteQueryParameter> initWithType(std::int32_t type, std::optional<std::string> name, ns::Value value);
    static ns::Ref<SQLiteQueryParameter> queryParameterWithType(
        std::int32_t type, std::optional<std::string> name, ns::Value value);

    static ns::Ref<SQLiteQueryParameter> integerParameterWithName(std::optional<std::string> name, std::int32_t number);
    static ns::Ref<SQLiteQueryParameter> floatParameterWithName(std::optional<std::string> name, double number);
    // No text (or no data) gives a parameter of the type with a null value.
    static ns::Ref<SQLiteQueryParameter> textParameterWithName(
        std::optional<std::string> name, std::optional<std::string> string);
    static ns::Ref<SQLiteQueryParameter> blobParameterWithName(
        std::optional<std::string> name, std::optional<ns::Data> data);
    static ns::Ref<SQLiteQueryParameter> nullParameterWithName(std::optional<std::string> name);

    const ns::Value& value() const { return m_value; }
    const std::optional<std::string>& name() const { return m_name; }
    std::int32_t type() const { return m_type; }

    std::int32_t intValue() const;
    double floatValue() const;
    std::optional<std::string> textValue() const;
    std::optional<ns::Data> blobValue() const;

    std::int32_t intValueIfNull(std::int32_t defaultValue) const;
    double floatValueIfNull(double defaultValue) const;
    std::optional<std::string> textValueIfNull(std::optional<std::string> defaultValue) const;
    std::optional<ns::Data> blobValueIfNull(std::optional<ns::Data> defaultValue) const;

    // "SQLiteQueryParameter {type = 3, name = title, value = ...}".
    std::string description() const override;

private:
    std::int32_t m_type = kNullType;
    std::optional<std::string> m_name;
    ns::Value m_value;
};
