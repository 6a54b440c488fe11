#pragma once
// One tree type for dynamic data: property lists, JSON, MessagePack, the XML tree form, user defaults,
// notification user info and archives all use it. A Value owns its children (copying copies the tree).
// Arrays and dictionaries are held in the value itself; a dictionary is a vector sorted by key (see
// FlatDictionary.h for what that means to references into it).

#include "foundation/FlatDictionary.h"
#include "foundation/Object.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace ns {

using Data = std::vector<std::uint8_t>;

// A moment in time as seconds since 1970-01-01 00:00:00 UTC.
struct Date {
    double secondsSince1970 = 0;
    auto operator<=>(const Date&) const = default;
};

class Value {
public:
    enum class Type { Null, Bool, Integer, Real, Text, Data, Date, Array, Dictionary, Object };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : m_storage(b) {}
    template <class I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>, int> = 0>
    Value(I i) : m_storage(static_cast<std::int64_t>(i))
    {
    }
    Value(double d) : m_storage(d) {}
    Value(float f) : m_storage(static_cast<double>(f)) {}
    Value(const char* text) : m_storage(std::in_place_type<std::string>, text ? text : "") {}
    Value(std::string text) : m_storage(std::move(text)) {}
    Value(std::string_view text) : m_storage(std::in_place_type<std::string>, text) {}
    Value(ns::Data data) : m_storage(std::move(data)) {}
    Value(ns::Date date) : m_storage(date) {}
    Value(ns::Array array);
    Value(ns::Dictionary dictionary);
    Value(Ref<Object> object) : m_storage(std::move(object)) {}
    template <class T, std::enable_if_t<std::is_base_of_v<Object, T> && !std::is_same_v<T, Object>, int> = 0>
    Value(Ref<T> object) : Value(std::static_pointer_cast<Object>(std::move(object)))
    {
    }

    Value(const Value& other);
    // A moved-from value is null.
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value() = default;

    Type type() const { return static_cast<Type>(m_storage.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Bool; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isReal() const { return type() == Type::Real; }
    bool isNumber() const { return isBool() || isInteger() || isReal(); }
    bool isText() const { return type() == Type::Text; }
    bool isData() const { return type() == Type::Data; }
    bool isDate() const { return type() == Type::Date; }
    bool isArray() const { return type() == Type::Array; }
    bool isDictionary() const { return type() == Type::Dictionary; }
    bool isObject() const { return type() == Type::Object; }

    // Strict accessors: the stored value when it has that type, else false, 0, an empty text or container.
    bool asBool() const;
    std::int64_t asInteger() const;
    double asReal() const;
    const std::string& asText() const;
    const ns::Data& asData() const;
    ns::Date asDate() const;
    const ns::Array& asArray() const;
    const ns::Dictionary& asDictionary() const;
    Ref<Object> asObject() const;
    template <class T>
    Ref<T> asObject() const
    {
        return std::dynamic_pointer_cast<T>(asObject());
    }

    // Lenient readings in the platform's manner: a number answers its value, a text is parsed leniently
    // ("12abc" is 12, "yes" is true), anything else answers 0, false or an empty text.
    std::int64_t integerValue() const;
    double doubleValue() const;
    bool boolValue() const;
    std::string stringValue() const;

    // Mutable access: a null value first becomes an empty container of that kind.
    ns::Array& mutableArray();
    ns::Dictionary& mutableDictionary();

    // Dictionary lookup; null when absent or when this is not a dictionary.
    const Value& operator[](std::string_view key) const;
    const Value* find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    // Array element; null when out of range or when this is not an array.
    const Value& operator[](std::size_t index) const;
    const Value& operator[](int index) const { return (*this)[static_cast<std::size_t>(index < 0 ? SIZE_MAX : index)]; }
    // Element count of an array or dictionary, else 0.
    std::size_t count() const;

    void set(std::string key, Value value) { mutableDictionary().insert_or_assign(std::move(key), std::move(value)); }
    void append(Value value) { mutableArray().push_back(std::move(value)); }

    // Structural equality; integers and reals compare by value, objects by identity.
    bool operator==(const Value& other) const;

    // The text "%@" shows: a text as it stands, numbers in decimal, containers in property-list style.
    std::string description() const;

    static const Value& null();

private:
    using Storage = std::variant<std::monostate, bool, std::int64_t, double, std::string, ns::Data, ns::Date,
        ns::Array, ns::Dictionary, Ref<Object>>;
    Storage m_storage;
};

} // namespace ns
