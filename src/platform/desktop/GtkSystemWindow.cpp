// A system window shown by the toolkit: a GtkWindow holding a fixed layout
// of entries, text views, labels, buttons and a spinner at the places the
// game gives them. The game's window model keeps the places; on a size
// change it moves the controls by their anchors and this back end moves the
// widgets after it.
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "platform/base/Text.h"
#include "platform/desktop/GtkInternal.h"

namespace {

// A fixed layout that asks nothing of the window's size: the window's own
// size and limits rule, controls outside it are cut off. Its owner hears of
// each new size before the controls are placed in it, so that they can be
// moved for that size within the same layout pass; moves made after the
// controls were placed would only show at the next size change.
struct SortoFixed {
    GtkFixed parent;
    void (*sized)(gpointer owner, int width, int height);
    gpointer owner;
};
struct SortoFixedClass {
    GtkFixedClass parent_class;
};

G_DEFINE_TYPE(SortoFixed, sorto_fixed, GTK_TYPE_FIXED)

void sorto_fixed_no_size(GtkWidget*, gint* minimum, gint* natural) {
    *minimum = 0;
    *natural = 0;
}

void sorto_fixed_size_allocate(GtkWidget* widget, GtkAllocation* allocation) {
    auto* self = reinterpret_cast<SortoFixed*>(widget);
    if (self->sized != nullptr) {
        self->sized(self->owner, allocation->width, allocation->height);
    }
    GTK_WIDGET_CLASS(sorto_fixed_parent_class)->size_allocate(widget, allocation);
}

void sorto_fixed_class_init(SortoFixedClass* klass) {
    GtkWidgetClass* widget = GTK_WIDGET_CLASS(klass);
    widget->get_preferred_width = sorto_fixed_no_size;
    widget->get_preferred_height = sorto_fixed_no_size;
    widget->size_allocate = sorto_fixed_size_allocate;
}

void sorto_fixed_init(SortoFixed*) {}

}  // namespace

namespace platform::gtk_desktop {

namespace {

// A drag of the window's size counts as finished after this pause.
constexpr guint kResizeFinishedMilliseconds = 250;

class GtkWindowBackend;

// What a control's signals need to find their way back.
struct Binding {
    GtkWindowBackend* backend;
    SystemControl* control;
};

class GtkWindowBackend : public SystemWindowBackend {
public:
    explicit GtkWindowBackend(SystemWindow& model) : model_(model) {
        window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_style_context_add_class(gtk_widget_get_style_context(window_), "sortomatica-form");
        gtk_window_set_default_size(GTK_WINDOW(window_), model.Width(), model.Height());
        gtk_window_set_resizable(GTK_WINDOW(window_), TRUE);
        fixed_ = GTK_WIDGET(g_object_new(sorto_fixed_get_type(), nullptr));
        auto* fixed = reinterpret_cast<SortoFixed*>(fixed_);
        fixed->sized = OnSized;
        fixed->owner = this;
        gtk_container_add(GTK_CONTAINER(window_), fixed_);
        gtk_widget_show(fixed_);
        modelSize_ = {model.Width(), model.Height()};
        Connect(window_, "delete-event", G_CALLBACK(OnDelete), this);
        Connect(window_, "notify::is-active", G_CALLBACK(OnActiveChanged), this);
        Connect(window_, "key-press-event", G_CALLBACK(OnKey), this);
        Connect(window_, "configure-event", G_CALLBACK(OnConfigure), this);
        Connect(window_, "set-focus", G_CALLBACK(OnSetFocus), this);
        Track(window_, &model_);
        WindowChanged();
    }

    ~GtkWindowBackend() override { Destroy(); }

    bool OnScreen() const override { return window_ != nullptr; }

    void ControlAdded(SystemControl& control) override {
        if (window_ == nullptr) {
            return;
        }
        Widgets w;
        auto binding = std::make_unique<Binding>(Binding{this, &control});
        switch (control.Kind()) {
            case ControlKind::EditField:
                if (control.MultiLine()) {
                    w.inner = gtk_text_view_new();
                    GtkTextView* view = GTK_TEXT_VIEW(w.inner);
                    gtk_text_view_set_wrap_mode(view, GTK_WRAP_WORD_CHAR);
                    gtk_text_view_set_editable(view, !control.ReadOnly());
                    gtk_text_view_set_cursor_visible(view, !control.ReadOnly());
                    gtk_text_view_set_left_margin(view, 3);
                    gtk_text_view_set_right_margin(view, 3);
                    gtk_text_view_set_top_margin(view, 2);
                    gtk_text_view_set_accepts_tab(view, FALSE);
                    w.outer = gtk_scrolled_window_new(nullptr, nullptr);
                    GtkScrolledWindow* scrolled = GTK_SCROLLED_WINDOW(w.outer);
                    // No horizontal bar, and no width asked by the text
                    // either: a view that wraps asks for the width it
                    // last had, and would keep it when the window shrinks.
                    gtk_scrolled_window_set_policy(scrolled, GTK_POLICY_EXTERNAL,
                                                   GTK_POLICY_ALWAYS);
                    gtk_scrolled_window_set_overlay_scrolling(scrolled, FALSE);
                    gtk_scrolled_window_set_shadow_type(scrolled, GTK_SHADOW_IN);
                    gtk_container_add(GTK_CONTAINER(w.outer), w.inner);
                    gtk_widget_show(w.inner);
                    Connect(gtk_text_view_get_buffer(view), "changed", G_CALLBACK(OnBufferChanged),
                            binding.get());
                } else {
                    w.inner = gtk_entry_new();
                    w.outer = w.inner;
                    gtk_editable_set_editable(GTK_EDITABLE(w.inner), !control.ReadOnly());
                    gtk_entry_set_activates_default(GTK_ENTRY(w.inner), TRUE);
                    gtk_entry_set_alignment(GTK_ENTRY(w.inner), XAlign(control.Alignment()));
                    Connect(w.inner, "changed", G_CALLBACK(OnEntryChanged), binding.get());
                }
                break;
            case ControlKind::StaticText:
                w.inner = gtk_label_new(nullptr);
                w.outer = w.inner;
                gtk_label_set_xalign(GTK_LABEL(w.inner), XAlign(control.Alignment()));
                gtk_label_set_yalign(GTK_LABEL(w.inner), 0);
                if (control.MultiLine()) {
                    gtk_label_set_line_wrap(GTK_LABEL(w.inner), TRUE);
                    gtk_label_set_line_wrap_mode(GTK_LABEL(w.inner), PANGO_WRAP_WORD_CHAR);
                } else {
                    gtk_label_set_single_line_mode(GTK_LABEL(w.inner), TRUE);
                    gtk_label_set_ellipsize(GTK_LABEL(w.inner), PANGO_ELLIPSIZE_END);
                }
                break;
            case ControlKind::PushButton:
                w.inner = gtk_button_new_with_label("");
                w.outer = w.inner;
                gtk_widget_set_can_default(w.inner, TRUE);
                if (GtkWidget* label = gtk_bin_get_child(GTK_BIN(w.inner));
                    label != nullptr && GTK_IS_LABEL(label)) {
                    gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_END);
                }
                Connect(w.inner, "clicked", G_CALLBACK(OnClicked), binding.get());
                Connect(w.inner, "button-press-event", G_CALLBACK(OnButtonPress), binding.get());
                break;
            case ControlKind::ProgressWheel:
                w.inner = gtk_spinner_new();
                w.outer = w.inner;
                break;
        }
        SetFont(w.inner, Program().resolveFont(control.Font()));
        gtk_fixed_put(GTK_FIXED(fixed_), w.outer, control.Left(), control.Top());
        bindings_.push_back(std::move(binding));
        widgets_[&control] = w;
        ControlChanged(control);
    }

    void ControlChanged(SystemControl& control) override {
        const auto found = widgets_.find(&control);
        if (window_ == nullptr || found == widgets_.end()) {
            return;
        }
        const Widgets& w = found->second;
        syncing_ = true;
        const int width = control.Width();
        const int height = control.Height();
        gtk_widget_set_size_request(w.outer, std::max(width, 1), std::max(height, 1));
        gtk_fixed_move(GTK_FIXED(fixed_), w.outer, control.Left(), control.Top());
        const std::string text = WithLineFeeds(control.Text());
        switch (control.Kind()) {
            case ControlKind::EditField:
                if (control.MultiLine()) {
                    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(w.inner));
                    if (BufferText(buffer) != text) {
                        gtk_text_buffer_set_text(buffer, text.c_str(), int(text.size()));
                    }
                } else if (text != gtk_entry_get_text(GTK_ENTRY(w.inner))) {
                    gtk_entry_set_text(GTK_ENTRY(w.inner), text.c_str());
                }
                break;
            case ControlKind::StaticText:
                if (text != gtk_label_get_text(GTK_LABEL(w.inner))) {
                    gtk_label_set_text(GTK_LABEL(w.inner), text.c_str());
                }
                break;
            case ControlKind::PushButton: {
                const char* label = gtk_button_get_label(GTK_BUTTON(w.inner));
                if (label == nullptr || text != label) {
                    gtk_button_set_label(GTK_BUTTON(w.inner), text.c_str());
                }
                GtkWindow* window = GTK_WINDOW(window_);
                if (control.IsDefault()) {
                    gtk_window_set_default(window, w.inner);
                } else if (gtk_window_get_default_widget(window) == w.inner) {
                    gtk_window_set_default(window, nullptr);
                }
                break;
            }
            case ControlKind::ProgressWheel:
                if (control.Visible()) {
                    gtk_spinner_start(GTK_SPINNER(w.inner));
                } else {
                    gtk_spinner_stop(GTK_SPINNER(w.inner));
                }
                break;
        }
        gtk_widget_set_sensitive(w.outer, control.Enabled());
        // A control squeezed to nothing is not drawn at all.
        gtk_widget_set_visible(w.outer, control.Visible() && width > 0 && height > 0);
        syncing_ = false;
    }

    void WindowChanged() override {
        if (window_ == nullptr) {
            return;
        }
        syncing_ = true;
        GtkWindow* window = GTK_WINDOW(window_);
        const char* title = gtk_window_get_title(window);
        if (title == nullptr || model_.Title() != title) {
            gtk_window_set_title(window, model_.Title().c_str());
        }
        if (ModelSize() != modelSize_) {
            // A size of the program's own ends the user's drag: its finish
            // would hand the model this size back as the user's, held to
            // the limits that bind the user.
            StopResizeTimer();
            modelSize_ = ModelSize();
            gtk_window_set_default_size(window, modelSize_.width, modelSize_.height);
            PushSize(modelSize_);
        }
        SetLimits();
        if (model_.Placed()) {
            // The model's place is the content area's; the desktop places
            // the frame around it.
            int dx = 0;
            int dy = 0;
            DecorationOffset(&dx, &dy);
            gtk_window_move(window, model_.Left() - dx, model_.Top() - dy);
        }
        const bool shown = gtk_widget_get_visible(window_);
        if (model_.Visible() && !shown) {
            gtk_widget_show(window_);
        } else if (!model_.Visible() && shown) {
            HideKeepingFocus(window_);
        }
        syncing_ = false;
    }

    // A window waited for keeps the main window from the user until it
    // closes; the window manager holds it in front of the main window.
    void ShownModal() override {
        if (window_ != nullptr) {
            gtk_window_set_modal(GTK_WINDOW(window_), TRUE);
        }
    }

    void FocusControl(SystemControl& control) override {
        const auto found = widgets_.find(&control);
        if (window_ != nullptr && found != widgets_.end()) {
            gtk_widget_grab_focus(found->second.inner);
        }
    }

    void Destroy() override {
        if (window_ == nullptr) {
            return;
        }
        StopResizeTimer();
        // Nothing of the toolkit calls back into the model from here on.
        for (const auto& [instance, data] : connections_) {
            g_signal_handlers_disconnect_by_data(instance, data);
        }
        connections_.clear();
        auto* fixed = reinterpret_cast<SortoFixed*>(fixed_);
        fixed->sized = nullptr;
        fixed->owner = nullptr;
        GtkWidget* window = window_;
        window_ = nullptr;
        fixed_ = nullptr;
        widgets_.clear();
        Dismiss(window);
    }

    double TextWidth(const std::string& text, const FontFace& face) override {
        return MeasureText(text, face);
    }

    WindowFrame Frame() override {
        GdkWindow* gdk = window_ != nullptr ? gtk_widget_get_window(window_) : nullptr;
        if (gdk == nullptr) {
            return {model_.Top(), model_.Left(), model_.Top() + model_.Height(),
                    model_.Left() + model_.Width()};
        }
        GdkRectangle frame{};
        gdk_window_get_frame_extents(gdk, &frame);
        return {frame.y, frame.x, frame.y + frame.height, frame.x + frame.width};
    }

    // The toolkit has no slide between two frames: the window goes there at
    // once, its content taking the frame's size less the decorations.
    void MoveFrame(const WindowFrame& frame) override {
        if (window_ == nullptr) {
            return;
        }
        const WindowFrame now = Frame();
        const int borderWidth = (now.right - now.left) - model_.Width();
        const int borderHeight = (now.bottom - now.top) - model_.Height();
        GtkWindow* window = GTK_WINDOW(window_);
        gtk_window_move(window, frame.left, frame.top);
        const int width = std::max(1, frame.right - frame.left - borderWidth);
        const int height = std::max(1, frame.bottom - frame.top - borderHeight);
        PushSize({width, height});
        SetLimits();
    }

    std::string PopUpMenu(const std::vector<MenuItem>& items, int x, int y) override {
        if (window_ == nullptr) {
            return "";
        }
        GtkWidget* menu = gtk_menu_new();
        g_object_ref_sink(menu);
        MenuRun run;
        for (const MenuItem& item : items) {
            GtkWidget* entry = gtk_menu_item_new_with_label(item.text.c_str());
            g_object_set_data_full(G_OBJECT(entry), "sortomatica-tag", g_strdup(item.tag.c_str()),
                                   g_free);
            g_signal_connect(entry, "activate", G_CALLBACK(OnMenuItem), &run);
            gtk_menu_shell_append(GTK_MENU_SHELL(menu), entry);
            gtk_widget_show(entry);
        }
        run.loop = g_main_loop_new(nullptr, FALSE);
        g_signal_connect(menu, "deactivate", G_CALLBACK(OnMenuGone), &run);
        gtk_menu_set_screen(GTK_MENU(menu), gtk_widget_get_screen(window_));
        GdkRectangle at{x, y, 1, 1};
        gtk_menu_popup_at_rect(GTK_MENU(menu), gdk_get_default_root_window(), &at,
                               GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, nullptr);
        if (gtk_widget_get_visible(menu) && !Program().endRequested()) {
            // Put away, choosing nothing, when the program is asked to end.
            const ModalRun modal([menu] { gtk_menu_shell_deactivate(GTK_MENU_SHELL(menu)); });
            g_main_loop_run(run.loop);
        }
        // A chosen item was activated right after the menu went (within the
        // same emission that ended the wait).
        g_signal_handlers_disconnect_by_data(menu, &run);
        gtk_container_foreach(
            GTK_CONTAINER(menu),
            [](GtkWidget* entry, gpointer data) {
                g_signal_handlers_disconnect_by_data(entry, data);
            },
            &run);
        gtk_widget_destroy(menu);
        g_object_unref(menu);
        g_main_loop_unref(run.loop);
        return run.chosen;
    }

    std::string ChooseFileToOpen() override {
        if (window_ == nullptr) {
            return "";
        }
        GtkWidget* dialog = gtk_file_chooser_dialog_new(
            "Open", GTK_WINDOW(window_), GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel",
            GTK_RESPONSE_CANCEL, "_Open", GTK_RESPONSE_ACCEPT, nullptr);
        gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
        std::string chosen;
        int response = GTK_RESPONSE_CANCEL;
        if (!Program().endRequested()) {
            const ModalRun modal(
                [dialog] { gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL); });
            response = gtk_dialog_run(GTK_DIALOG(dialog));
        }
        if (response == GTK_RESPONSE_ACCEPT) {
            if (gchar* path = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))) {
                chosen = path;
                g_free(path);
            }
        }
        gtk_widget_destroy(dialog);
        return chosen;
    }

private:
    // A pop-up menu being waited for.
    struct MenuRun {
        GMainLoop* loop = nullptr;
        std::string chosen;
    };

    static void OnMenuItem(GtkMenuItem* entry, gpointer data) {
        auto* run = static_cast<MenuRun*>(data);
        const char* tag =
            static_cast<const char*>(g_object_get_data(G_OBJECT(entry), "sortomatica-tag"));
        run->chosen = tag != nullptr ? tag : "";
    }

    static void OnMenuGone(GtkMenuShell*, gpointer data) {
        auto* run = static_cast<MenuRun*>(data);
        if (g_main_loop_is_running(run->loop)) {
            g_main_loop_quit(run->loop);
        }
    }

    // How far the content area stands from the frame's top-left corner.
    void DecorationOffset(int* dx, int* dy) {
        GdkWindow* gdk = gtk_widget_get_window(window_);
        if (gdk == nullptr || !gtk_widget_get_mapped(window_)) {
            return;
        }
        GdkRectangle frame{};
        gdk_window_get_frame_extents(gdk, &frame);
        int x = 0;
        int y = 0;
        gdk_window_get_origin(gdk, &x, &y);
        *dx = std::max(0, x - frame.x);
        *dy = std::max(0, y - frame.y);
    }

    // A content size in pixels.
    struct Size {
        int width = 0;
        int height = 0;
        bool operator==(const Size&) const = default;
    };
    Size ModelSize() const { return {model_.Width(), model_.Height()}; }

    struct Widgets {
        // outer sits in the layout (a text view's scrolled window); inner
        // holds the text.
        GtkWidget* outer = nullptr;
        GtkWidget* inner = nullptr;
    };

    static float XAlign(TextAlignment alignment) {
        switch (alignment) {
            case TextAlignment::Right:
                return 1.0f;
            case TextAlignment::Center:
                return 0.5f;
            default:
                return 0.0f;
        }
    }

    static std::string BufferText(GtkTextBuffer* buffer) {
        GtkTextIter start;
        GtkTextIter end;
        gtk_text_buffer_get_bounds(buffer, &start, &end);
        gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
        std::string result = text != nullptr ? text : "";
        g_free(text);
        return result;
    }

    void Connect(gpointer instance, const char* signal, GCallback callback, gpointer data) {
        g_signal_connect(instance, signal, callback, data);
        connections_.emplace_back(instance, data);
    }

    static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
        auto* self = static_cast<GtkWindowBackend*>(data);
        SystemWindow* model = &self->model_;
        // The model closes the window (and destroys the widget) itself.
        Deliver([model] { Program().userClosed(*model); });
        return TRUE;
    }

    static void OnActiveChanged(GObject*, GParamSpec*, gpointer data) {
        auto* self = static_cast<GtkWindowBackend*>(data);
        SystemWindow* model = &self->model_;
        if (gtk_window_is_active(GTK_WINDOW(self->window_))) {
            Deliver([model] { Program().userActivated(*model); });
        } else {
            Program().userDeactivated(*model);
        }
    }

    static gboolean OnKey(GtkWidget*, GdkEventKey* event, gpointer data) {
        auto* self = static_cast<GtkWindowBackend*>(data);
        if (event->keyval == GDK_KEY_Escape && self->model_.CloseOnEscape) {
            SystemWindow* model = &self->model_;
            Deliver([model] { Program().userClosed(*model); });
            return TRUE;
        }
        if ((event->state & GDK_CONTROL_MASK) == 0) {
            return FALSE;
        }
        const guint32 c = gdk_keyval_to_unicode(gdk_keyval_to_lower(event->keyval));
        if (c == 0 || c > 127 || Program().commandForKey(char(c)).empty()) {
            return FALSE;
        }
        SystemWindow* model = &self->model_;
        Deliver([model, c] { Program().userShortcut(*model, char(c)); });
        return TRUE;
    }

    static gboolean OnConfigure(GtkWidget*, GdkEventConfigure* event, gpointer data) {
        auto* self = static_cast<GtkWindowBackend*>(data);
        Program().userMoved(self->model_, event->x, event->y);
        return FALSE;
    }

    static void OnSized(gpointer data, int width, int height) {
        static_cast<GtkWindowBackend*>(data)->Allocated({width, height});
    }

    // The content area got a size, just before the controls are placed in
    // it. A size of the program's own on its way is left alone; any other is
    // the user's (or the desktop's): the model takes it, within its limits,
    // and the controls follow at once. A size outside the limits (where no
    // window manager keeps to them) is put back to the nearest allowed one.
    void Allocated(const Size& size) {
        shown_ = size;
        if (syncing_ || !gtk_widget_get_mapped(window_)) {
            return;
        }
        if (!inFlight_.empty()) {
            const bool arrived = size == inFlight_.back();
            if (!arrived &&
                std::find(inFlight_.begin(), inFlight_.end(), size) != inFlight_.end()) {
                return;
            }
            inFlight_.clear();
            SetLimits();
        }
        if (size == ModelSize()) {
            return;
        }
        // The user is dragging the size: the controls follow at once, and
        // the drag counts as finished after a pause.
        SystemWindow* model = &model_;
        Deliver([model, size] { Program().userResized(*model, size.width, size.height, false); });
        if (window_ == nullptr) {
            return;
        }
        modelSize_ = ModelSize();
        if (modelSize_ != size) {
            PushSize(modelSize_);
            SetLimits();
        }
        StopResizeTimer();
        resizeTimer_ = g_timeout_add(kResizeFinishedMilliseconds, OnResizeFinished, this);
    }

    // Asks the toolkit for a new content size. Until it arrives, the
    // content area may still be given the size it had, or a size asked for
    // before: those are not the user's.
    void PushSize(const Size& size) {
        if (!gtk_widget_get_realized(window_)) {
            return;
        }
        if (inFlight_.empty() && shown_.width > 0 && shown_.height > 0) {
            inFlight_.push_back(shown_);
        }
        if (inFlight_.empty() || inFlight_.back() != size) {
            inFlight_.push_back(size);
        }
        gtk_window_resize(GTK_WINDOW(window_), size.width, size.height);
    }

    // The size limits as the desktop sees them. They bind the user; a size
    // the program sets below or above them must still be reachable, and
    // while one is on its way they leave alone the size the window still
    // has: a window manager would hold the window to them before it takes
    // the new size, and may end there.
    void SetLimits() {
        GdkGeometry limits{};
        limits.min_width = std::min(model_.MinimumWidth(), model_.Width());
        limits.min_height = std::min(model_.MinimumHeight(), model_.Height());
        limits.max_width = std::max(model_.MaximumWidth(), model_.Width());
        limits.max_height = std::max(model_.MaximumHeight(), model_.Height());
        for (const Size& size : inFlight_) {
            limits.min_width = std::min(limits.min_width, size.width);
            limits.min_height = std::min(limits.min_height, size.height);
            limits.max_width = std::max(limits.max_width, size.width);
            limits.max_height = std::max(limits.max_height, size.height);
        }
        gtk_window_set_geometry_hints(GTK_WINDOW(window_), nullptr, &limits,
                                      GdkWindowHints(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
    }

    void StopResizeTimer() {
        if (resizeTimer_ != 0) {
            g_source_remove(resizeTimer_);
            resizeTimer_ = 0;
        }
    }

    static gboolean OnResizeFinished(gpointer data) {
        auto* self = static_cast<GtkWindowBackend*>(data);
        self->resizeTimer_ = 0;
        SystemWindow* model = &self->model_;
        Deliver([model] { Program().userResized(*model, model->Width(), model->Height(), true); });
        return G_SOURCE_REMOVE;
    }

    static void OnSetFocus(GtkWindow*, GtkWidget* widget, gpointer data) {
        auto* self = static_cast<GtkWindowBackend*>(data);
        SystemControl* focused = nullptr;
        for (const auto& [control, w] : self->widgets_) {
            if (widget != nullptr && (w.inner == widget || w.outer == widget)) {
                focused = control;
            }
        }
        Program().userFocused(self->model_, focused);
    }

    static void OnEntryChanged(GtkEditable* editable, gpointer data) {
        auto* binding = static_cast<Binding*>(data);
        if (!binding->backend->syncing_) {
            Program().userEdited(*binding->control, gtk_entry_get_text(GTK_ENTRY(editable)));
        }
    }

    static void OnBufferChanged(GtkTextBuffer* buffer, gpointer data) {
        auto* binding = static_cast<Binding*>(data);
        if (!binding->backend->syncing_) {
            Program().userEdited(*binding->control, BufferText(buffer));
        }
    }

    static gboolean OnButtonPress(GtkWidget*, GdkEventButton* event, gpointer data) {
        auto* binding = static_cast<Binding*>(data);
        if (event->type != GDK_BUTTON_PRESS || event->button != 1) {
            return FALSE;
        }
        bool taken = false;
        SystemControl* control = binding->control;
        const int x = int(event->x);
        const int y = int(event->y);
        Deliver([control, x, y, &taken] { taken = Program().userMouseDown(*control, x, y); });
        return taken ? TRUE : FALSE;
    }

    static void OnClicked(GtkButton*, gpointer data) {
        SystemControl* control = static_cast<Binding*>(data)->control;
        Deliver([control] { Program().userClicked(*control); });
    }

    SystemWindow& model_;
    GtkWidget* window_ = nullptr;
    GtkWidget* fixed_ = nullptr;
    std::map<SystemControl*, Widgets> widgets_;
    std::vector<std::unique_ptr<Binding>> bindings_;
    std::vector<std::pair<gpointer, gpointer>> connections_;
    // While the model's state goes to the widgets, their signals are echoes.
    bool syncing_ = false;
    // The model's size as the toolkit last heard of it (from the model, or
    // from the user through it), the size the content area was last given,
    // and the sizes of the program's own still on their way (after the size
    // the window had before them; empty once they arrived).
    Size modelSize_;
    Size shown_;
    std::vector<Size> inFlight_;
    guint resizeTimer_ = 0;
};

}  // namespace

std::unique_ptr<SystemWindowBackend> MakeWindowBackend(SystemWindow& window) {
    if (!Start()) {
        return nullptr;
    }
    return std::make_unique<GtkWindowBackend>(window);
}

}  // namespace platform::gtk_desktop
