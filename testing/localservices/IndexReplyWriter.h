#pragma once
// Writes a select reply in the index's XML form:
//   <response>
//     <lst name="responseHeader"><int name="status">0</int><int name="QTime">0</int>
//       <lst name="params">...the request's parameters...</lst></lst>
//     <result name="response" numFound="N" start="S"><doc><str name="assetName">...</str>...</doc>...</result>
//   </response>
// Each field is an element named by its type group with the field's name as attribute and its value as
// text. Texts and attributes are escaped; bytes that are not UTF-8 and characters XML cannot carry come
// out as U+FFFD, so the reply is always well-formed. Pure functions; any thread.

#include "localservices/IndexDocument.h"
#include "localservices/SelectQuery.h"
#include "localservices/ServiceRequest.h"

#include <string>
#include <string_view>

namespace localservices {

class IndexReplyWriter {
public:
    static std::string write(const ServiceRequest& request, const SelectQuery::Result& result);
    // Text escaped for XML character data and attribute values.
    static std::string escape(std::string_view text);
};

} // namespace localservices
