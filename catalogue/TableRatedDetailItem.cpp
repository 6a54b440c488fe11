#include "catalogue/TableRatedDetailItem.h"

#include "foundation/Coder.h"
#include "framework/Style.h"
#include "uikit/Image.h"

void TableRatedDetailItem::setFields(const std::string& text, const std::optional<std::string>& subdescription,
    const std::optional<std::string>& subprice, bool subpricestatus, const std::optional<std::string>& subcategory,
    const ns::Ref<ui::Image>& substatusImage, const ns::Ref<ui::Image>& subindicatorImage,
    const std::optional<std::string>& subrating, const ns::Ref<ui::Image>& substarforeImage,
    const ns::Ref<ui::Image>& substarbackImage, bool usedarkbackground, const std::optional<std::string>& imageURL,
    const ns::Ref<ui::Image>& defaultImage, const ns::Ref<fw::Style>& imageStyle, const std::optional<std::string>& URL,
    const std::optional<std::string>& accessoryURL)
{
    this->text = text;
    this->subdescription = subdescription;
    this->subprice = subprice;
    this->subpricestatus = subpricestatus;
    this->subcategory = subcategory;
    this->substatusImage = substatusImage;
    this->subindicatorImage = subindicatorImage;
    this->subrating = subrating;
    this->substarforeImage = substarforeImage;
    this->substarbackImage = substarbackImage;
    this->usedarkbackground = usedarkbackground;
    this->imageURL = imageURL;
    this->defaultImage = defaultImage;
    this->imageStyle = imageStyle;
    this->URL = URL;
    this->accessoryURL = accessoryURL;
}

void TableRatedDetailItem::encodeWithCoder(ns::Coder& coder)
{
    encodeTextItem(coder);
    if (subdescription)
        coder.encodeObject(*subdescription, "subdescription");
    if (subprice)
        coder.encodeObject(*subprice, "subprice");
    coder.encodeBool(subpricestatus, "subpricestatus");
    if (subcategory)
        coder.encodeObject(*subcategory, "subcategory");
    if (subrating)
        coder.encodeObject(*subrating, "subrating");
    coder.encodeBool(usedarkbackground, "usedarkbackground");
    if (imageURL)
        coder.encodeObject(*imageURL, "imageURL");
}

ns::Ref<ns::Object> TableRatedDetailItem::initWithCoder(ns::Coder& coder)
{
    if (!decodeTextItem(coder))
        return nullptr;
    subdescription = decodeOptionalText(coder, "subdescription");
    subprice = decodeOptionalText(coder, "subprice");
    subpricestatus = coder.decodeBoolForKey("subpricestatus");
    subcategory = decodeOptionalText(coder, "subcategory");
    subrating = decodeOptionalText(coder, "subrating");
    usedarkbackground = coder.decodeBoolForKey("usedarkbackground");
    imageURL = decodeOptionalText(coder, "imageURL");
    return self();
}
