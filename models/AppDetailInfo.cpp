/*
 * A detail item is initialized through the base item's init alone.
 */
#include "models/AppDetailInfo.h"

#include "models/AdRecommand.h"

ns::Ref<AppDetailInfo> AppDetailInfo::init()
{
    AppUpdateInfo::init();
    return self<AppDetailInfo>();
}
