#pragma once
// Text formatting with the platform's format strings as they stand: "%@" for texts, values and objects,
// the printf conversions (d i u x X o c C s f F e E g G a A) with flags, width, precision and length
// modifiers, "%%", and positional arguments ("%2$@").
//
// Every argument is converted by what its conversion asks for, never passed through C varargs, so a wrong
// kind is read leniently instead of being undefined: a text under "%d" is read as a number, a number under
// "%@" is written in decimal. Integer conversions narrow as the length modifier says ("%d" is 32-bit,
// "%ld" and "%lld" 64-bit, "%u" of -1 is 4294967295). A missing argument formats as nothing and writes
// one log line; extra arguments are ignored. Width and precision of "%@", "%s" and "%c" count code points.
// Any thread may format.

#include "foundation/Log.h"
#include "foundation/Object.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace ns {

class Value;

// One argument of format(). It refers to the caller's text, value or object without copying, so it is only
// meant to live within the one call it is made for, on the calling thread.
class FormatArgument {
public:
    enum class Kind { Null, Signed, Unsigned, Real, Bool, Text, Value, Object };

    FormatArgument(std::nullptr_t) {}
    FormatArgument(bool b) : m_kind(Kind::Bool), m_signed(b ? 1 : 0) {}
    template <class I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>, int> = 0>
    FormatArgument(I i)
    {
        if constexpr (std::is_signed_v<I>) {
            m_kind = Kind::Signed;
            m_signed = i;
        } else {
            m_kind = Kind::Unsigned;
            m_unsigned = i;
        }
    }
    template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    FormatArgument(E e) : FormatArgument(static_cast<std::underlying_type_t<E>>(e))
    {
    }
    template <class F, std::enable_if_t<std::is_floating_point_v<F>, int> = 0>
    FormatArgument(F f) : m_kind(Kind::Real), m_real(static_cast<double>(f))
    {
    }
    // A null pointer formats as "(null)", as the platform writes a nil text.
    FormatArgument(const char* text)
    {
        if (text) {
            m_kind = Kind::Text;
            m_text = text;
        }
    }
    FormatArgument(const std::string& text) : m_kind(Kind::Text), m_text(text) {}
    FormatArgument(std::string_view text) : m_kind(Kind::Text), m_text(text) {}
    // An unset text formats as "(null)".
    FormatArgument(const std::optional<std::string>& text)
    {
        if (text) {
            m_kind = Kind::Text;
            m_text = *text;
        }
    }
    FormatArgument(const ns::Value& value) : m_kind(Kind::Value), m_value(&value) {}
    // An object formats as its description(); a null reference as "(null)".
    template <class T, std::enable_if_t<std::is_base_of_v<ns::Object, T>, int> = 0>
    FormatArgument(const Ref<T>& object) : m_kind(Kind::Object), m_object(object.get())
    {
    }

    Kind kind() const { return m_kind; }
    // As a signed 64-bit number, an unsigned one, a real or a text, converted leniently from any kind.
    std::int64_t signedValue() const;
    std::uint64_t unsignedValue() const;
    double realValue() const;
    // The text "%@" shows: "(null)" for null, decimal for numbers, description() for values and objects.
    std::string text() const;
    // True when the argument is a text (or a value holding one), so that "%c" takes its first character.
    bool holdsText() const;

private:
    Kind m_kind = Kind::Null;
    std::int64_t m_signed = 0;
    std::uint64_t m_unsigned = 0;
    double m_real = 0;
    std::string_view m_text;
    const ns::Value* m_value = nullptr;
    const ns::Object* m_object = nullptr;
};

// The formatting itself over a list of arguments; format() below is the convenient form.
std::string formatArguments(std::string_view format, std::initializer_list<FormatArgument> arguments);

template <class... Args>
std::string format(std::string_view fmt, const Args&... args)
{
    return formatArguments(fmt, { FormatArgument(args)... });
}

// Writes the formatted text as one log line.
template <class... Args>
void logFormat(std::string_view fmt, const Args&... args)
{
    log(formatArguments(fmt, { FormatArgument(args)... }));
}

} // namespace ns
