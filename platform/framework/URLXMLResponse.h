#pragma once
// A response that reads the reply body as XML into the tree form: every element becomes a dictionary
// holding its attributes under their names (texts), its text under "___Entity_Value___" (absent when the
// element has no text or only white space) and each child element under the child's name.
//
// In feed mode, a name that occurs once under its parent maps to the child's dictionary and a name that
// occurs two or more times maps to an array of the children's dictionaries in document order: the form
// the index, detail and resolver replies are read in. Outside feed mode (the default), every child name
// maps to an array, also for a single child, so that a reader never has to tell the two cases apart.
//
// rootObject() is the dictionary of the document's root element. A body that is not a whole, well-formed
// document (malformed, truncated, empty, nested too deeply) is refused with an error text and leaves
// rootObject() null. Main thread.

#include "framework/URLResponse.h"

#include <string_view>

namespace fw {

class URLXMLResponse : public URLResponse {
public:
    // The key an element's text is kept under.
    static constexpr std::string_view kEntityValueKey = "___Entity_Value___";

    std::optional<std::string> processResponse(const ns::Ref<URLRequest>& request, const ns::Data& data) override;

    bool isFeedMode() const { return m_feedMode; }
    void setFeedMode(bool feedMode) { m_feedMode = feedMode; }

    const ns::Value& rootObject() const { return m_rootObject; }

private:
    bool m_feedMode = false;
    ns::Value m_rootObject;
};

} // namespace fw
