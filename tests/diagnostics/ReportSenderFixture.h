#pragma once

#include "DiagnosticsFixture.h"
#include "diagnostics/ReportSender.h"
#include "platform/base/Numbers.h"
#include "platform/data/Dictionary.h"
#include "platform/desktop/Alert.h"
#include "platform/desktop/SystemWindow.h"

namespace diag_test {

// The suite as the game sets it up, a preferences folder of the test's own
// ($XDG_CONFIG_HOME) and the scripted alerts and windows of the test back ends.
class ReportSenderTest : public DiagnosticsTest {
protected:
    void SetUp() override {
        DiagnosticsTest::SetUp();
        SetEnv("XDG_CONFIG_HOME", ConfigFolder().string());
        ErrorReporter::AppName = "Sortomatica";
        ErrorReporter::AppPublisher = "Pellworks";
        ErrorReporter::eMailAddress = "support@example.org";
        ErrorReporter::MailServer = "mail.example.org:25";
    }

    fs::path ConfigFolder() const { return scratch / "config"; }
    fs::path PrefsFile() const { return ConfigFolder() / "Dunhollow" / "ErrorReporter.prefs"; }

    static platform::DictionaryPtr Entries(
        std::initializer_list<std::pair<platform::Variant, platform::Variant>> entries) {
        platform::DictionaryPtr d = platform::Dictionary::Create();
        for (const auto& [key, value] : entries) {
            d->SetValue(key, value);
        }
        return d;
    }

    // The report sender's file as a send leaves it.
    void WritePrefs(const platform::DictionaryPtr& prefs) {
        WriteFile(PrefsFile(), ReportSender::PrefsBytes(prefs, "Dunhollow", "ErrorReporter"));
    }

    // The main button's width as the window measures its caption.
    static int ButtonWidthFor(ReportSender& sender) {
        const platform::SystemControl& button = sender.pButt(0);
        return platform::toInt(sender.Window().TextWidth(button.Text(), button.Font()) + 40);
    }
};

}  // namespace diag_test
