// The developer console's window.
#include "core/cheatWindow.h"

#include "platform/desktop/SystemWindow.h"

// The minimum and maximum sizes are both 300 by 88, so the window cannot be resized; Escape closes
// it without touching rvalue, as Cancel does.
cheatWindow::cheatWindow()
    : window_(std::make_unique<platform::SystemWindow>("Sortomatica", 300, 88)) {
    platform::SystemWindow& w = *window_;
    w.SetMinimumSize(300, 88);
    w.SetMaximumSize(300, 88);
    w.CloseOnEscape = true;

    platform::ControlSetup field;
    field.kind = platform::ControlKind::EditField;
    field.name = "EditField1";
    field.left = 20;
    field.top = 14;
    field.width = 260;
    field.height = 22;
    w.AddControl(field);

    platform::ControlSetup cancel;
    cancel.kind = platform::ControlKind::PushButton;
    cancel.name = "PushButton2";
    cancel.text = "Cancel";
    cancel.left = 108;
    cancel.top = 48;
    cancel.width = 80;
    cancel.height = 20;
    // The actions capture this; the window is owned by window_, so it goes with the cheatWindow.
    w.AddControl(cancel).Action = [this] { PushButton2_Action(); };

    // Execute copies Cancel's setup and changes only its name, caption, left edge and default
    // flag; being the default, Return presses it.
    platform::ControlSetup execute = cancel;
    execute.name = "PushButton1";
    execute.text = "Execute";
    execute.left = 200;
    execute.isDefault = true;
    w.AddControl(execute).Action = [this] { PushButton1_Action(); };
}

cheatWindow::~cheatWindow() = default;

std::string cheatWindow::getCheatCode() {
    // Focus goes to the field before the window is shown, so typing lands there; a missing control
    // is skipped.
    if (platform::SystemControl* field = window_->Control("EditField1")) {
        field->SetFocus();
    }
    // ShowModal blocks until a button or Escape closes the window. rvalue then holds the field's
    // text only if Execute ran, and otherwise keeps its earlier value.
    window_->ShowModal();
    return rvalue;
}

void cheatWindow::PushButton1_Action() {
    // The text is read before Close, while the control is still there.
    if (const platform::SystemControl* field = window_->Control("EditField1")) {
        rvalue = field->Text();
    }
    window_->Close();
}

void cheatWindow::PushButton2_Action() {
    window_->Close();
}
