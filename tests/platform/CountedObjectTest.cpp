/*
 * Checks that LiveCount follows how many counted objects exist through copying, moving and
 * assigning.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/base/CountedObject.h"
#include "platform/data/Variant.h"

namespace {

class Counted : public platform::CountedObject {};

TEST(CountedObject, CountsTheObjectsAlive) {
    // Nothing in this program keeps a counted object between tests.
    EXPECT_EQ(platform::CountedObject::LiveCount(), 0);
    {
        Counted a;
        // A plain Object counts too.
        auto shared = std::make_shared<platform::Object>();
        EXPECT_EQ(platform::CountedObject::LiveCount(), 2);
        // Copying and moving each add one, and the moved-from b still counts; assigning adds none.
        Counted b = a;
        Counted c = std::move(b);
        EXPECT_EQ(platform::CountedObject::LiveCount(), 4);
        c = a;
        EXPECT_EQ(platform::CountedObject::LiveCount(), 4);
    }
    EXPECT_EQ(platform::CountedObject::LiveCount(), 0);
}

}  // namespace
