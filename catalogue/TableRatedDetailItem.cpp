/*
 * Fills and archives the detail row item. setFields moves each text into its field and shares the
 * references to the images and the style. encodeWithCoder writes the extra texts and the two flags
 * after the text item's own keys, and initWithCoder reads them back under the same keys after
 * decoding the text item.
 */
#include "catalogue/TableRatedDetailItem.h"

#include "foundation/Coder.h"
#include "framework/Style.h"
#include "uikit/Image.h"

#include <utility>

void TableRatedDetailItem::setFields(std::string text, std::optional<std::string> subdescription,
    std::optional<std::string> subprice, bool subpricestatus, std::optional<std::string> subcategory,
    const ns::Ref<ui::Image>& substatusImage, const ns::Ref<ui::Image>& subindicatorImage,
    std::optional<std::string> subrating, const ns::Ref<ui::Image>& substarforeImage,
    const ns::Ref<ui::Image>& substarbackImage, bool usedarkbackground, std::optional<std::string> imageURL,
    const ns::Ref<ui::Image>& defaultImage, const ns::Ref<fw::Style>& imageStyle, std::optional<std::string> URL,
    std::optional<std::string> accessoryURL)
{
    // The parameters are by-value copies that belong to this call, so moving from them takes
    // nothing from the caller's variables.
    this->text = std::move(text);
    this->subdescription = std::move(subdescription);
    this->subprice = std::move(subprice);
    this->subpricestatus = subpricestatus;
    this->subcategory = std::move(subcategory);
    this->substatusImage = substatusImage;
    this->subindicatorImage = subindicatorImage;
    this->subrating = std::move(subrating);
    this->substarforeImage = substarforeImage;
    this->substarbackImage = substarbackImage;
    this->usedarkbackground = usedarkbackground;
    this->imageURL = std::move(imageURL);
    this->defaultImage = defaultImage;
    this->imageStyle = imageStyle;
    this->URL = std::move(URL);
    this->accessoryURL = std::move(accessoryURL);
}

void TableRatedDetailItem::encodeWithCoder(ns::Coder& coder)
{
    encodeTextItem(coder);
    // A text that is not set is left out of the archive entirely. No empty value is written for
    // it.
    if (subdescription)
        coder.encodeObject(*subdescription, "subdescription");
    if (subprice)
        coder.encodeObject(*subprice, "subprice");
    // Both flags are always written, so a false flag is stored explicitly.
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
    // If the text item's part fails to decode, the method answers null and none of the detail
    // fields are read.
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
