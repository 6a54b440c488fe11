#pragma once
// A reply of the detail or the resolver service in the form a fixture record asks for: the XML document
// whole, cut off inside it, with no body at all, or an HTML error page in its place (which is no XML).
// Each comes with status 200, as a server that goes wrong often answers. Pure functions; any thread.

#include "localservices/ServiceResponse.h"

#include <string>
#include <string_view>

namespace localservices {

enum class ReplyForm { Whole, Truncated, Empty, HTML };

class XMLReply {
public:
    static constexpr const char* kContentType = "application/xml; charset=utf-8";
    static constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

    static ServiceResponse reply(ReplyForm form, const std::string& document);
    // "<name>text</name>", the text escaped.
    static std::string element(std::string_view name, std::string_view text);
};

} // namespace localservices
