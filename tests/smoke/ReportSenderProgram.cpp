// A report sender on a real desktop, driven through its standard input one
// command a line, as the real window's tests need it:
//
//   screenshot    the delayed screenshot's timer goes off
//   attach        a press on the Attach button (its pop-up menu)
//   quit          the program ends
//
// What the window does goes to standard error as "sender test: ..." lines:
// its status, status line and size whenever they change, the places of its
// visible controls whenever they change ("layout 500x500 pButt(0)=l,t,w,h
// ..."), the last attachment after a screenshot, the count and the last of
// them after a press on Attach, and "closed" when the window closed.
//
//   report_sender_program <the address reports are posted to>
#include <cstdio>
#include <memory>
#include <string>

#include "StandardInputCommands.h"
#include "diagnostics/ErrorReporter.h"
#include "diagnostics/ReportSender.h"
#include "platform/Backends.h"
#include "platform/desktop/EventLoop.h"

namespace {

void Say(const std::string& line) {
    std::fprintf(stderr, "sender test: %s\n", line.c_str());
    std::fflush(stderr);
}

// The window's size and where the model has each visible control.
std::string Layout(const platform::SystemWindow& w) {
    std::string line = "layout " + std::to_string(w.Width()) + "x" + std::to_string(w.Height());
    for (const auto& c : w.Controls()) {
        if (c->Visible()) {
            line += " " + c->Name() + "(" + std::to_string(c->Index()) +
                    ")=" + std::to_string(c->Left()) + "," + std::to_string(c->Top()) + "," +
                    std::to_string(c->Width()) + "," + std::to_string(c->Height());
        }
    }
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: report_sender_program <report address>\n");
        return 2;
    }
    platform::Backends::Install(platform::BackendChoice::Real());
    ReportSender::ReportFormURL = argv[1];
    ReadStandardInputWithoutWaiting();

    platform::EventLoop loop;
    loop.MakeCurrent();
    auto sender = std::make_unique<ReportSender>();
    sender->AppName = "Sortomatica";
    sender->Publisher = "Pellworks";
    sender->ServerAddr = "mail.example.org";
    // A report as long as a crash report, its lines longer than the field
    // is wide, so that they wrap at whatever width the field has.
    std::string report = "A report of the real window's test.";
    for (int line = 1; line <= 40; ++line) {
        report += "\r" + std::to_string(line) +
                  ": Sortomatica 1.0.0 frame loop, plant screen, the clock hand turning, "
                  "trucks parked at their bays, garbage on the belts, nothing amiss at all.";
    }
    sender->edtext(0).SetText(report);
    sender->edtext(2).SetText("Ann Lee");
    sender->edtext(3).SetText("ann@example.org");
    sender->Closed = [&] { Say("closed"); };
    sender->Show();

    std::string shown;
    std::string laidOut;
    loop.AddTurnHook([&] {
        std::string command;
        while (NextCommand(&command)) {
            if (command == "screenshot") {
                sender->Timer1_Action();
                Say("attachment " + (sender->Attachments.empty()
                                         ? std::string("none")
                                         : sender->Attachments.back().Path()));
            } else if (command == "attach") {
                sender->pButt_MouseDown(2, 0, 0);
                Say("attachments " + std::to_string(sender->Attachments.size()) + " last " +
                    sender->Attachments.back().Path());
            } else if (command == "quit") {
                loop.Quit(0);
            }
        }
        if (sender->Window().IsClosed()) {
            return;
        }
        const platform::SystemWindow& w = sender->Window();
        const std::string now = "status " + std::to_string(sender->Status) + " size " +
                                std::to_string(w.Width()) + "x" + std::to_string(w.Height()) +
                                " line " + sender->sttext(0).Text();
        if (now != shown) {
            shown = now;
            Say(now);
        }
        if (const std::string layout = Layout(w); layout != laidOut) {
            laidOut = layout;
            Say(layout);
        }
    });
    loop.Run();
    sender.reset();
    return loop.ExitCode();
}
