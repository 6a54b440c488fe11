#pragma once
// A row that leads somewhere: URL is opened through the navigator when the row is tapped, accessoryURL
// when its accessory button is tapped. Unset and empty both mean "nowhere". Main thread only.

#include "framework/TableItem.h"

#include <optional>
#include <string>
#include <string_view>

namespace fw {

class TableLinkedItem : public TableItem {
public:
    std::optional<std::string> URL;
    std::optional<std::string> accessoryURL;

    // Whether the row has a URL to open (set and not empty).
    bool hasURL() const { return URL && !URL->empty(); }
    bool hasAccessoryURL() const { return accessoryURL && !accessoryURL->empty(); }

    // Keys "URL" and "accessoryURL", each written only when set.
    void encodeWithCoder(ns::Coder& coder) override;
    ns::Ref<ns::Object> initWithCoder(ns::Coder& coder) override;

protected:
    // The text under the key; unset when the key is absent or holds no text.
    static std::optional<std::string> decodeOptionalText(ns::Coder& coder, std::string_view key);
};

} // namespace fw
