#include "services/TopListRequest.h"

#include "services/AppTopListJsonParser.h"

namespace services {

void TopListRequest::requestFinish()
{
    setDataSource(AppTopListJsonParser::getTopAppObjArray(currentData()));
}

} // namespace services
