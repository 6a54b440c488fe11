#pragma once
// The observer side of key-value observing: an object that watches a property of a
// KeyValueObservable implements this protocol (next to deriving from ns::Object, since observers are
// held as weak ns::Object references). It is told on the thread that changed the property.

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <string>
#include <string_view>

namespace ns {

// What a change report carries, chosen when observing.
enum class KeyValueObservingOptions : unsigned {
    None = 0,
    New = 1u << 0, // the change holds the new value under "new"
    Old = 1u << 1, // the change holds the previous value under "old"
};

constexpr KeyValueObservingOptions operator|(KeyValueObservingOptions a, KeyValueObservingOptions b)
{
    return static_cast<KeyValueObservingOptions>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

constexpr bool hasOption(KeyValueObservingOptions options, KeyValueObservingOptions option)
{
    return (static_cast<unsigned>(options) & static_cast<unsigned>(option)) != 0;
}

// The keys of a change dictionary.
inline constexpr std::string_view kKeyValueChangeNewKey = "new";
inline constexpr std::string_view kKeyValueChangeOldKey = "old";

class KeyValueObserver {
public:
    virtual ~KeyValueObserver() = default;

    // keyPath: the observed key; object: the observed object; change: a dictionary with "new" and
    // "old" as the options asked (a null value when the property was set to nothing); context: the
    // text given when observing.
    virtual void observeValueForKeyPath(const std::string& keyPath, const Ref<Object>& object, const Value& change,
        const std::string& context)
        = 0;
};

} // namespace ns
