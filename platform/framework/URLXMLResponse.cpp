#include "framework/URLXMLResponse.h"

#include "foundation/XMLTree.h"

namespace fw {

namespace {

static_assert(URLXMLResponse::kEntityValueKey == ns::XMLTree::kTextKey);

// The tree form keeps a lone child as a dictionary; outside feed mode every child name maps to a list.
// Attributes and texts are texts, so every dictionary or array entry of an element is a child element.
void wrapChildrenInLists(ns::Value& element)
{
    if (!element.isDictionary())
        return;
    for (auto& [name, child] : element.mutableDictionary()) {
        if (child.isDictionary()) {
            wrapChildrenInLists(child);
            child = ns::Value(ns::Array{std::move(child)});
        } else if (child.isArray()) {
            for (auto& item : child.mutableArray())
                wrapChildrenInLists(item);
        }
    }
}

} // namespace

std::optional<std::string> URLXMLResponse::processResponse(const ns::Ref<URLRequest>& request, const ns::Data& data)
{
    (void)request;
    m_rootObject = ns::XMLTree::parse(std::span<const std::uint8_t>(data));
    if (!m_rootObject.isDictionary()) {
        m_rootObject = ns::Value();
        return std::string("The reply is not a well-formed XML document.");
    }
    if (!m_feedMode)
        wrapChildrenInLists(m_rootObject);
    return std::nullopt;
}

} // namespace fw
