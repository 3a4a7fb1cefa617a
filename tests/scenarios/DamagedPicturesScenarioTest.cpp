// The game played as a new player plays it on a copy of its Resources in
// which every picture is damaged: each screen draws without the pictures it
// lacks, the buttons with plain faces, and nothing is an error.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DamagedResources.h"
#include "ScenarioFixture.h"
#include "dialogs/widgets/DialogButton.h"
#include "platform/system/DebugLog.h"

namespace {

namespace fs = std::filesystem;
using namespace menu_test;

class DamagedPicturesScenarioTest : public scenario::ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        const fs::path copy = configHome / "Resources";
        test_support::CopyResourcesDamaged(copy, [](const fs::path& file) {
            const std::string ending = file.extension().string();
            return ending == ".png" || ending == ".jpg" ? test_support::Damage::Cut
                                                        : test_support::Damage::None;
        });
        SharedGameFunctions::UseResourcesFolder(platform::FolderItem(copy.string()));
        DialogButton::LoadFaces();
    }
};

TEST_F(DamagedPicturesScenarioTest, ANewPlayerPlaysTheTutorialAndTheFirstDay) {
    ASSERT_FALSE(DialogButton::normalImage);
    const auto profile = MakeProfile("Kim");
    ShowMenu();
    ASSERT_TRUE(PlayUntil([&] { return profile->subLevel >= 1 && !OnPlant(); }, 15.0))
        << "day " << profile->subLevel << ", tutorial seen " << profile->seenTutorial;
    EXPECT_TRUE(profile->seenTutorial);
    EXPECT_GT(player->loads, 0);
    // Each picture the way asked for said once why it was not read.
    int refused = 0;
    for (const std::string& line : platform::DebugLog::Recorded()) {
        refused += line.rfind("Picture ", 0) == 0 && line.find(" not read: ") != std::string::npos;
    }
    EXPECT_GT(refused, 50);
}

}  // namespace
