#include "localservices/XMLReply.h"

#include "localservices/IndexReplyWriter.h"

namespace localservices {

ServiceResponse XMLReply::reply(ReplyForm form, const std::string& document)
{
    switch (form) {
    case ReplyForm::Truncated:
        // Half of the document stops before its document element ends, so no XML reader takes it.
        return ServiceResponse::content(kContentType, document.substr(0, document.size() / 2));
    case ReplyForm::Empty:
        return ServiceResponse::content(kContentType, std::string());
    case ReplyForm::HTML:
        return ServiceResponse::proxyErrorPage();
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
