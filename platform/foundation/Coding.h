#pragma once
// Keyed archiving of objects: the Coding protocol that archivable classes adopt, and the registry of their
// names. A class is archived under the name it was registered with, and an archive makes each object anew
// from that name, so both directions need registerClass<T>("Name") first. The registry is thread-safe.
//
//     class SettingProfile : public ns::Object, public ns::Coding {
//         void encodeWithCoder(ns::Coder& coder) override { coder.encodeObject(deviceType, "KEY_DeviceType"); }
//         ns::Ref<ns::Object> initWithCoder(ns::Coder& coder) override
//         {
//             deviceType = coder.decodeObjectForKey("KEY_DeviceType").asText();
//             return self();
//         }
//     };
//     ns::registerClass<SettingProfile>("SettingProfile");

#include "foundation/Object.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

namespace ns {

class Coder;

class Coding {
public:
    virtual ~Coding() = default;
    // Writes the object's state to the coder (a subclass writes its base's state first).
    virtual void encodeWithCoder(Coder& coder) = 0;
    // Sets up a freshly allocated object from the coder; answers the object, or null to refuse the archive.
    virtual Ref<Object> initWithCoder(Coder& coder) = 0;
};

using CodingFactory = std::function<Ref<Object>()>;

// Records a class under a name (a later registration of the name or the class replaces the earlier one).
void registerCodingClass(std::string name, std::type_index type, CodingFactory make);

template <class T>
void registerClass(std::string name)
{
    static_assert(std::is_base_of_v<Object, T> && std::is_base_of_v<Coding, T>,
        "an archivable class is an ns::Object that adopts ns::Coding");
    registerCodingClass(std::move(name), std::type_index(typeid(T)), [] { return Ref<Object>(alloc<T>()); });
}

// The name the object's class was registered with; nothing when it was not.
std::optional<std::string> codingClassName(const Object& object);
// A new, not yet initialised object of the class registered under the name; null when there is none.
Ref<Object> makeCodingObject(std::string_view name);

} // namespace ns
