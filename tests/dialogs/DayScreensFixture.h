#pragma once

// What the tests of the day's screens share: the menu tests' window with a
// game core that keeps the answers it is given, notes when its layers are
// rebuilt and can be given a plant picture of the test's own.
#include <functional>
#include <string>
#include <vector>

#include "MenuScreensFixture.h"
#include "core/TheGameCoreObject.h"
#include "dialogs/host/DialogResponse.h"
#include "objects/CurrentGameSettings.h"

namespace day_test {

using namespace menu_test;
namespace fs = std::filesystem;

// The line break the game's texts carry (a carriage return).
inline const std::string kCR(1, char(13));

// A game core that keeps every answer instead of acting on it.
class AnsweringCore : public TheGameCoreObject {
public:
    std::vector<DialogResponsePtr> answers;
    // "answer", "createBackground" and "UpdateBackground", in order.
    std::vector<std::string> calls;
    // Paints the plant's frame in place of the plant, when set.
    std::function<void(platform::Graphics&)> paint;

    void createBackground() override {
        calls.push_back("createBackground");
        TheGameCoreObject::createBackground();
    }
    void UpdateBackground() override {
        calls.push_back("UpdateBackground");
        TheGameCoreObject::UpdateBackground();
    }

protected:
    void handleDialogResponse(std::shared_ptr<DialogResponse> r) override {
        calls.push_back("answer");
        answers.push_back(std::move(r));
    }
    void handleUpdateForeground(platform::Graphics& g) override {
        if (paint) {
            paint(g);
        } else {
            TheGameCoreObject::handleUpdateForeground(g);
        }
    }
};

class DayScreensTest : public MenuScreensTest {
protected:
    void SetUp() override {
        MenuScreensTest::SetUp();
        core = std::make_shared<AnsweringCore>();
        core->Constructor(&*window);
        window->Game = core;
        // The money sign of a dollar locale.
        SharedGameFunctions::IntCurrencyCode = "$";
    }

    // An endless day at the first location with that cash, the plant current.
    void StartEndlessDay(double cash) {
        if (!SharedGameFunctions::CurrentProfile) {
            MakeProfile("Ann")->seenTutorial = true;
        }
        core->StartQuickGame(0);
        core->CurrentGame->Score = cash;
        window->Currenthandler = core;
    }
    // Opens the kind on the long-lived host over the current screen and
    // switches to it.
    DialogHandlerPtr OpenOnDialogs(int32_t kind, platform::DictionaryPtr data) {
        window->Dialogs->ShowDialog(kind, std::move(data), nullptr);
        window->SwitchHandler(window->Dialogs, false);
        return window->Dialogs;
    }
    // The kind on a new host answering to the game core, current at once,
    // as the game core opens the day intro and the picture pages.
    DialogHandlerPtr OpenOnNewHost(int32_t kind, platform::DictionaryPtr data) {
        auto host = std::make_shared<DialogHandler>();
        host->Constructor(&*window);
        host->ShowDialog(kind, std::move(data), core);
        window->Currenthandler = host;
        return host;
    }
    // The answer the game core got last, checked to be the only one.
    DialogResponsePtr OnlyAnswer() const {
        EXPECT_EQ(core->answers.size(), 1u);
        return core->answers.empty() ? nullptr : core->answers.back();
    }

    std::shared_ptr<AnsweringCore> core;
};

}  // namespace day_test
