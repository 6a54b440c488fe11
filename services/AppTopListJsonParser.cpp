/*
 * Turns a feed body into a list of AppObject records. JsonFeedFields keeps only the array's object
 * elements, and each one fills a new record from its fields, which are read as a number or a text
 * alike. A field that is missing leaves the record's default of 0 or unset text.
 */
#include "services/AppTopListJsonParser.h"

#include "services/AppObject.h"
#include "services/JsonFeedFields.h"

ns::Array AppTopListJsonParser::getTopAppObjArray(const ns::Data& body)
{
    ns::Array list;
    for (const ns::Value& element : JsonFeedFields::objectElements(body)) {
        auto app = ns::alloc<AppObject>();
        app->AppID = JsonFeedFields::intField(element, "ID");
        app->Price = JsonFeedFields::doubleField(element, "Pr");
        app->OldPrice = JsonFeedFields::doubleField(element, "Op");
        app->CurrentVersionRateStar = JsonFeedFields::doubleField(element, "Cr");
        app->Title = JsonFeedFields::textField(element, "Ti");
        app->smallIconUrl = JsonFeedFields::textField(element, "Si");
        app->IconLink = JsonFeedFields::textField(element, "Bi");
        app->UpdateDate = JsonFeedFields::textField(element, "Ud");
        app->CategoryName = JsonFeedFields::textField(element, "Cn");
        app->Size = JsonFeedFields::textField(element, "Sz");
        app->CurrentVersion = JsonFeedFields::textField(element, "Cv");
        app->DownloadCount = JsonFeedFields::intField(element, "Dc");
        app->AppLink = JsonFeedFields::textField(element, "Dl");
        // Rank is not set here, so it stays 0 until the list that shows the record assigns it.
        list.emplace_back(std::move(app));
    }
    return list;
}

