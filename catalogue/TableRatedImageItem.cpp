#include "catalogue/TableRatedImageItem.h"

#include "foundation/Coder.h"
#include "foundation/Text.h"
#include "framework/Style.h"
#include "uikit/Image.h"

std::optional<double> TableRatedImageItem::starFraction() const
{
    if (!subrating || subrating->empty())
        return std::nullopt;
    // Read in single precision, as the rating always was; a text that is no number reads as 0.
    return static_cast<double>(ns::floatValue(*subrating));
}

void TableRatedImageItem::encodeWithCoder(ns::Coder& coder)
{
    encodeTextItem(coder);
    if (subrating)
        coder.encodeObject(*subrating, "subrating");
    if (imageURL)
        coder.encodeObject(*imageURL, "imageURL");
}

ns::Ref<ns::Object> TableRatedImageItem::initWithCoder(ns::Coder& coder)
{
    if (!decodeTextItem(coder))
        return nullptr;
    subrating = decodeOptionalText(coder, "subrating");
    imageURL = decodeOptionalText(coder, "imageURL");
    return self();
}
