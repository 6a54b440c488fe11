/*
 * Holds one typed, optionally named value and converts it on demand. The factories choose a type
 * code and wrap the number, text or bytes in an ns::Value; a missing text or block is stored as a
 * null value. The readers switch on the kind of value stored, not on the type code, so a parameter
 * coded as text that holds an integer reads as that integer. The IfNull readers only put a null
 * check in front of the plain readers.
 */
#include "storage/SQLiteQueryParameter.h"

#include "foundation/Format.h"
#include "foundation/Text.h"

#include <cmath>
#include <limits>

namespace {

// A real as a 32-bit integer: truncated toward zero, clamped to the range, NaN as 0.
std::int32_t int32FromReal(double value)
{
    // NaN is tested first because every comparison with NaN is false, and casting NaN to an
    // integer is undefined.
    if (std::isnan(value))
        return 0;
    // Both 32-bit limits are exact in a double, so the comparisons are exact: -3e9 clamps to the
    // minimum and 3e9 to the maximum.
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    // Inside the range the cast truncates toward zero: -2.7 gives -2 and 2.7 gives 2.
    return static_cast<std::int32_t>(value);
}

} // namespace

ns::Ref<SQLiteQueryParameter> SQLiteQueryParameter::initWithType(
    std::int32_t type, std::optional<std::string> name, ns::Value value)
{
    m_type = type;
    m_name = std::move(name);
    m_value = std::move(value);
    return self<SQLiteQueryParameter>();
}

ns::Ref<SQLiteQueryParameter> SQLiteQueryParameter::queryParameterWithType(
    std::int32_t type, std::optional<std::string> name, ns::Value value)
{
    return ns::alloc<SQLiteQueryParameter>()->initWithType(type, std::move(name), std::move(value));
}

ns::Ref<SQLiteQueryParameter> SQLiteQueryParameter::integerParameterWithName(
    std::optional<std::string> name, std::int32_t number)
{
    return queryParameterWithType(kIntegerType, std::move(name), ns::Value(number));
}

ns::Ref<SQLiteQueryParameter> SQLiteQueryParameter::floatParameterWithName(
    std::optional<std::string> name, double number)
{
    return queryParameterWithType(kFloatType, std::move(name), ns::Value(number));
}

ns::Ref<SQLiteQueryParameter> SQLiteQueryParameter::textParameterWithName(
    std::optional<std::string> name, std::optional<std::string> string)
{
    // The code stays kTextType even when the value is null, so type() and value().isNull() can
    // disagree.
    return queryParameterWithType(kTextType, std::move(name), string ? ns::Value(std::move(*string)) : ns::Value());
}

ns::Ref<SQLiteQueryParameter> SQLiteQueryParameter::blobParameterWithName(
    std::optional<std::string> name, std::optional<ns::Data> data)
{
    return queryParameterWithType(kBlobType, std::move(name), data ? ns::Value(std::move(*data)) : ns::Value());
}

ns::Ref<SQLiteQueryParameter> SQLiteQueryParameter::nullParameterWithName(std::optional<std::string> name)
{
    return queryParameterWithType(kNullType, std::move(name), ns::Value());
}

std::int32_t SQLiteQueryParameter::intValue() const
{
    switch (m_value.type()) {
    case ns::Value::Type::Bool:
    // For example, 4294967297 keeps only its low bits and reads 1, and 2147483648 wraps to
    // -2147483648.
    case ns::Value::Type::Integer:
        // The low 32 bits, as a 32-bit reading of a wider number gives them.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(m_value.integerValue()));
    case ns::Value::Type::Real:
        // For example, 1e10 reads 2147483647 and -0.5 reads 0.
        return int32FromReal(m_value.asReal());
    case ns::Value::Type::Text:
        return ns::intValue(m_value.asText());
    // A null value and a byte block both read 0; bytes are not parsed as text.
    default:
        return 0;
    }
}

double SQLiteQueryParameter::floatValue() const
{
    switch (m_value.type()) {
    case ns::Value::Type::Bool:
    case ns::Value::Type::Integer:
    case ns::Value::Type::Real:
        return m_value.doubleValue();
    case ns::Value::Type::Text:
        return ns::doubleValue(m_value.asText());
    default:
        // As with intValue, a null value and a byte block read 0.0.
        return 0;
    }
}

std::optional<std::string> SQLiteQueryParameter::textValue() const
{
    switch (m_value.type()) {
    case ns::Value::Type::Text:
        return m_value.asText();
    case ns::Value::Type::Data: {
        const ns::Data& bytes = m_value.asData();
        // The bytes are copied one for one, NUL bytes included, with no encoding check.
        return std::string(bytes.begin(), bytes.end());
    }
    case ns::Value::Type::Bool:
    case ns::Value::Type::Integer:
    case ns::Value::Type::Real:
        // A number's text is ns::Value's own description of it.
        return m_value.description();
    default:
        // Null, and any other kind of value, answers nothing.
        return std::nullopt;
    }
}

std::optional<ns::Data> SQLiteQueryParameter::blobValue() const
{
    // A stored block is answered as it is. Anything else goes through textValue, so a number
    // becomes the bytes of its description and a text its own bytes.
    if (m_value.isData())
        return m_value.asData();
    const std::optional<std::string> text = textValue();
    if (!text)
        return std::nullopt;
    return ns::Data(text->begin(), text->end());
}

std::int32_t SQLiteQueryParameter::intValueIfNull(std::int32_t defaultValue) const
{
    // Only a null value selects the default. intValueIfNull(7) answers 7 for a null value but 0
    // for a stored 0.
    return m_value.isNull() ? defaultValue : intValue();
}

double SQLiteQueryParameter::floatValueIfNull(double defaultValue) const
{
    return m_value.isNull() ? defaultValue : floatValue();
}

std::optional<std::string> SQLiteQueryParameter::textValueIfNull(std::optional<std::string> defaultValue) const
{
    return m_value.isNull() ? defaultValue : textValue();
}

std::optional<ns::Data> SQLiteQueryParameter::blobValueIfNull(std::optional<ns::Data> defaultValue) const
{
    return m_value.isNull() ? defaultValue : blobValue();
}

std::string SQLiteQueryParameter::description() const
{
    return ns::format("%@ {", className()) + ns::format("type = %d", m_type) + ", " + ns::format("name = %@", m_name)
        + ", " + ns::format("value = %@", m_value) + "}";
}
