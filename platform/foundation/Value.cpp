/*
 * Implements the value tree by placement-constructing a variant into the fixed byte buffer that
 * the header declares, and reads type() straight from the variant's index. Strict accessors read
 * one alternative and fall back to zero or to shared empty constants. Lenient readings convert
 * between flags, numbers and texts. Mutating calls first turn the value into the container they
 * need. Equality and description walk containers recursively, with description using describe to
 * indent in property-list style.
 */
#include "foundation/Value.h"

#include "foundation/Text.h"

#include <cmath>
#include <cstdio>
#include <new>
#include <variant>

namespace ns {

namespace {

// Strict accessors return these by reference when the type does not match, so the references they
// hand out stay valid for the whole process.
const std::string kEmptyText;
const Data kEmptyData;
const Array kEmptyArray;
const Dictionary kEmptyDictionary;

void describe(const Value& value, std::string& out, int depth)
{
    // Each level indents by four spaces: the array [1, 2] at depth 0 prints as "(", then "    1,",
    // then "    2", then ")".
    const std::string indent(static_cast<std::size_t>(depth + 1) * 4, ' ');
    const std::string closingIndent(static_cast<std::size_t>(depth) * 4, ' ');
    switch (value.type()) {
    case Value::Type::Array: {
        out += "(\n";
        const auto& items = value.asArray();
        for (std::size_t i = 0; i < items.size(); ++i) {
            out += indent;
            describe(items[i], out, depth + 1);
            out += i + 1 < items.size() ? ",\n" : "\n";
        }
        out += closingIndent + ")";
        break;
    }
    case Value::Type::Dictionary:
        out += "{\n";
        for (const auto& [key, item] : value.asDictionary()) {
            // Keys are written unquoted, and texts go through description, so they appear unquoted
            // too.
            out += indent + key + " = ";
            describe(item, out, depth + 1);
            out += ";\n";
        }
        out += closingIndent + "}";
        break;
    default:
        out += value.description();
    }
}

} // namespace

// The alternatives are in the same order as Value::Type, which lets type() cast the index
// directly; adding or reordering a kind must change both together.
struct Value::Storage : std::variant<std::monostate, bool, std::int64_t, double, std::string, ns::Data, ns::Date,
                          ns::Array, ns::Dictionary, Ref<Object>> {
    using variant::variant;
};

Value::Storage& Value::storage()
{
    // The assert keeps the variant within the 40 header bytes and their 8-byte alignment; launder
    // is needed because the object was created by placement new in raw bytes.
    static_assert(sizeof(Storage) <= sizeof(m_bytes) && alignof(Storage) <= alignof(Value));
    return *std::launder(reinterpret_cast<Storage*>(m_bytes));
}

const Value::Storage& Value::storage() const
{
    return *std::launder(reinterpret_cast<const Storage*>(m_bytes));
}

// Every constructor placement-constructs the storage and the destructor destroys it explicitly, so
// m_bytes always holds exactly one live Storage.
Value::Value() { new (m_bytes) Storage(); }
Value::Value(bool b) { new (m_bytes) Storage(b); }
Value::Value(IntegerTag, std::int64_t i) { new (m_bytes) Storage(i); }
Value::Value(double d) { new (m_bytes) Storage(d); }
// A null pointer gives an empty text.
Value::Value(const char* text) { new (m_bytes) Storage(std::in_place_type<std::string>, text ? text : ""); }
Value::Value(std::string text) { new (m_bytes) Storage(std::move(text)); }
Value::Value(std::string_view text) { new (m_bytes) Storage(std::in_place_type<std::string>, text); }
Value::Value(ns::Data data) { new (m_bytes) Storage(std::move(data)); }
Value::Value(ns::Date date) { new (m_bytes) Storage(date); }
Value::Value(Ref<Object> object) { new (m_bytes) Storage(std::move(object)); }
Value::Value(ns::Array array) { new (m_bytes) Storage(std::move(array)); }
Value::Value(ns::Dictionary dictionary) { new (m_bytes) Storage(std::move(dictionary)); }

Value::Value(const Value& other) { new (m_bytes) Storage(other.storage()); }

Value::Value(Value&& other) noexcept
{
    new (m_bytes) Storage(std::move(other.storage()));
    // The source is reset to monostate instead of being left as a moved-from variant, which makes
    // it the null value that the header promises.
    other.storage().emplace<std::monostate>();
}

Value::~Value() { storage().~Storage(); }

// Example: a stored double sits at index 3, which is Type::Real.
Value::Type Value::type() const { return static_cast<Type>(storage().index()); }

// The other value may live inside this one (a child moved up into its parent's place): it is taken out
// before this one's contents are released.
Value& Value::operator=(Value&& other) noexcept
{
    if (this != &other) {
        Storage taken(std::move(other.storage()));
        other.storage().emplace<std::monostate>();
        storage() = std::move(taken);
    }
    return *this;
}

// Copied first for the same reason.
Value& Value::operator=(const Value& other)
{
    if (this != &other)
        *this = Value(other);
    return *this;
}

const Value& Value::null()
{
    static const Value kNull;
    return kNull;
}

bool Value::asBool() const
{
    const bool* b = std::get_if<bool>(&storage());
    return b && *b;
}

std::int64_t Value::asInteger() const
{
    const std::int64_t* i = std::get_if<std::int64_t>(&storage());
    return i ? *i : 0;
}

double Value::asReal() const
{
    const double* d = std::get_if<double>(&storage());
    return d ? *d : 0.0;
}

const std::string& Value::asText() const
{
    const std::string* s = std::get_if<std::string>(&storage());
    return s ? *s : kEmptyText;
}

const ns::Data& Value::asData() const
{
    const ns::Data* d = std::get_if<ns::Data>(&storage());
    return d ? *d : kEmptyData;
}

ns::Date Value::asDate() const
{
    const ns::Date* d = std::get_if<ns::Date>(&storage());
    return d ? *d : ns::Date {};
}

const ns::Array& Value::asArray() const
{
    const ns::Array* a = std::get_if<ns::Array>(&storage());
    return a ? *a : kEmptyArray;
}

const ns::Dictionary& Value::asDictionary() const
{
    const ns::Dictionary* d = std::get_if<ns::Dictionary>(&storage());
    return d ? *d : kEmptyDictionary;
}

Ref<Object> Value::asObject() const
{
    const Ref<Object>* o = std::get_if<Ref<Object>>(&storage());
    return o ? *o : nullptr;
}

std::int64_t Value::integerValue() const
{
    switch (type()) {
    case Type::Bool:
        return asBool() ? 1 : 0;
    case Type::Integer:
        return asInteger();
    // Reals are truncated toward zero, so -3.7 gives -3; NaN gives 0.
    case Type::Real: {
        const double d = asReal();
        if (std::isnan(d))
            return 0;
        // Values at or beyond the ends of the int64 range saturate instead of reaching the cast:
        // 1e19 gives INT64_MAX.
        if (d >= 9.2233720368547758e18)
            return INT64_MAX;
        if (d <= -9.2233720368547758e18)
            return INT64_MIN;
        return static_cast<std::int64_t>(d);
    }
    case Type::Text:
        // Texts are parsed leniently by the Text helpers, so "12abc" gives 12.
        return ns::longLongValue(asText());
    default:
        return 0;
    }
}

double Value::doubleValue() const
{
    switch (type()) {
    case Type::Bool:
    case Type::Integer:
        // Flags and integers go through integerValue, so true gives 1.0.
        return static_cast<double>(integerValue());
    case Type::Real:
        return asReal();
    case Type::Text:
        return ns::doubleValue(asText());
    default:
        return 0.0;
    }
}

bool Value::boolValue() const
{
    switch (type()) {
    case Type::Bool:
        return asBool();
    case Type::Integer:
        return asInteger() != 0;
    case Type::Real:
        return asReal() != 0.0;
    case Type::Text:
        return ns::boolValue(asText());
    default:
        return false;
    }
}

std::string Value::stringValue() const
{
    switch (type()) {
    case Type::Null:
    case Type::Array:
    case Type::Dictionary:
    case Type::Data:
        // These kinds give an empty text rather than their description; every other kind gives its
        // description, so a flag gives "1" and 0.1 gives "0.1".
        return {};
    default:
        return description();
    }
}

ns::Array& Value::mutableArray()
{
    // Any other content is discarded, not only null: calling append on a text value leaves an
    // array holding one element.
    if (!isArray())
        storage().emplace<ns::Array>();
    return std::get<ns::Array>(storage());
}

ns::Dictionary& Value::mutableDictionary()
{
    if (!isDictionary())
        storage().emplace<ns::Dictionary>();
    return std::get<ns::Dictionary>(storage());
}

void Value::set(std::string key, Value value)
{
    // Through mutableDictionary, set turns a value that is not a dictionary into one first, and
    // replaces an existing key's value.
    mutableDictionary().insert_or_assign(std::move(key), std::move(value));
}

void Value::append(Value value)
{
    mutableArray().push_back(std::move(value));
}

const Value* Value::find(std::string_view key) const
{
    const ns::Dictionary* d = std::get_if<ns::Dictionary>(&storage());
    if (!d)
        return nullptr;
    auto it = d->find(key);
    // The pointer points into this value's dictionary, so a later change to that dictionary may
    // invalidate it.
    return it == d->end() ? nullptr : &it->second;
}

const Value& Value::operator[](std::string_view key) const
{
    const Value* found = find(key);
    // A missing key answers the static null, so the returned reference never dangles.
    return found ? *found : null();
}

const Value& Value::operator[](std::size_t index) const
{
    const auto& items = asArray();
    return index < items.size() ? items[index] : null();
}

std::size_t Value::count() const
{
    if (isArray())
        return asArray().size();
    if (isDictionary())
        return asDictionary().size();
    return 0;
}

bool Value::operator==(const Value& other) const
{
    // Only an integer against a real is compared numerically, so 1 equals 1.0; a flag never equals
    // a number, because Bool is not counted here.
    const bool numeric = (isInteger() || isReal()) && (other.isInteger() || other.isReal());
    if (numeric && type() != other.type())
        return doubleValue() == other.doubleValue();
    if (type() != other.type())
        return false;
    switch (type()) {
    case Type::Array:
        return asArray() == other.asArray();
    case Type::Dictionary:
        return asDictionary() == other.asDictionary();
    default:
        // The remaining kinds compare through the variant: null equals null, texts and data
        // compare bytewise, dates by seconds, and objects by their reference.
        return storage() == other.storage();
    }
}

std::string Value::description() const
{
    switch (type()) {
    case Type::Null:
        return "(null)";
    case Type::Bool:
        // Flags print as "1" and "0", not as words.
        return asBool() ? "1" : "0";
    case Type::Integer:
        return std::to_string(asInteger());
    case Type::Real: {
        char buffer[32];
        // With %.15g, 0.1 prints as "0.1" and 1e20 as "1e+20".
        std::snprintf(buffer, sizeof buffer, "%.15g", asReal());
        return buffer;
    }
    case Type::Text:
        return asText();
    case Type::Data: {
        static const char kHex[] = "0123456789abcdef";
        std::string out = "<";
        const auto& bytes = asData();
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // A space goes in before every fourth byte after the first: five bytes 01..05 print as
            // "<01020304 05>".
            if (i && i % 4 == 0)
                out += ' ';
            out += kHex[bytes[i] >> 4];
            out += kHex[bytes[i] & 0xF];
        }
        return out + ">";
    }
    case Type::Date: {
        char buffer[40];
        // Dates print as seconds with three decimals: 1.5 prints as "1.500".
        std::snprintf(buffer, sizeof buffer, "%.3f", asDate().secondsSince1970);
        return buffer;
    }
    case Type::Array:
    case Type::Dictionary: {
        std::string out;
        describe(*this, out, 0);
        return out;
    }
    case Type::Object: {
        auto object = asObject();
        // A held null reference prints as "(null)", the same as a null value.
        return object ? object->description() : "(null)";
    }
    }
    return {};
}

} // namespace ns
