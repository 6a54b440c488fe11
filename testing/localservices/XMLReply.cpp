#include "localservices/XMLReply.h"

#include "localservices/IndexReplyWriter.h"

namespace localservices {

namespace {

// An error page as a proxy in front of a service writes it: HTML, whose unclosed elements no XML reader takes.
constexpr const char* kErrorPage = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>502 Bad Gateway</title>"
                                   "</head>\n<body><h1>Bad Gateway</h1><hr><p>The service is not answering.</body></html>\n";

} // namespace

ServiceResponse XMLReply::reply(ReplyForm form, const std::string& document)
{
    switch (form) {
    case ReplyForm::Truncated:
        // Half of the document stops before its document element ends, so no XML reader takes it.
        return ServiceResponse::content(kContentType, document.substr(0, document.size() / 2));
    case ReplyForm::Empty:
        return ServiceResponse::content(kContentType, std::string());
    case ReplyForm::HTML:
        return ServiceResponse::content("text/html; charset=utf-8", kErrorPage);
    case ReplyForm::Whole:
        break;
    }
    return ServiceResponse::content(kContentType, document);
}

std::string XMLReply::element(std::string_view name, std::string_view text)
{
    return "<" + std::string(name) + ">" + IndexReplyWriter::escape(text) + "</" + std::string(name) + ">";
}

} // namespace localservices
