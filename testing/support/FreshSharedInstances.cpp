/*
 * Resets the shared instances once in the constructor and once in the destructor.
 */
#include "support/FreshSharedInstances.h"

#include "foundation/SharedInstance.h"

namespace testing_support {

FreshSharedInstances::FreshSharedInstances()
{
    ns::resetSharedInstancesForTesting();
}

FreshSharedInstances::~FreshSharedInstances()
{
    ns::resetSharedInstancesForTesting();
}

} // namespace testing_support
