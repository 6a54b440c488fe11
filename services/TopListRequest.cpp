/*
 * Parses every received byte into the app list, which becomes the data source.
 */
#include "services/TopListRequest.h"

#include "services/AppTopListJsonParser.h"

void TopListRequest::requestFinish()
{
    setDataSource(AppTopListJsonParser::getTopAppObjArray(currentData()));
}

