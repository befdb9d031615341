#pragma once
#include <map>
#include <optional>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Font.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/PointerEvents.hpp"

namespace eng {

class Canvas;
class Renderer;
class Selectable;
class Button;

// The user interface's part of the frame: lays the canvases out, routes the
// pointers (mouse and every finger) to the topmost control under them, and
// draws the canvases over the world.
//
// Screen positions given to and reported by this system are in output pixels
// with the origin at the top-left (as the platform reports them) at the
// public calls, and y-up (as the user-interface objects' world positions)
// in PointerEventData.
class UiSystem final : public EngineSystem {
public:
    explicit UiSystem(Engine& engine);
    ~UiSystem() override;
    static UiSystem* of(Engine& e);
    // The screen the canvases fit: set by tests, else the renderer's output,
    // else the window size of the options.
    static Vec2 screenSizeOf(Engine& e);
    void setScreenSize(std::optional<Vec2> size) { screenOverride_ = size; }

    void canvasEnabled(Canvas& c);
    void canvasDisabled(Canvas& c);

    // Lays out every canvas now (also done before routing and drawing).
    void layoutAll();

    // Pointer input, positions in output pixels from the top-left.
    void pointerDown(int id, Vec2 position, bool isMouse = true);
    void pointerMove(int id, Vec2 position, bool isMouse = true);
    void pointerUp(int id, Vec2 position, bool isMouse = true);
    void scroll(Vec2 position, Vec2 notches);

    // The graphics under a point (top-left origin), topmost first.
    std::vector<GameObject*> raycastAll(Vec2 position);
    GameObject* raycast(Vec2 position);
    // What the pointer with this id pressed, if it is down.
    const PointerEventData* pointer(int id) const;

    // This frame's drawing, in order.
    const std::vector<UiDrawCommand>& drawList() const { return drawList_; }
    void buildDrawList();
    // Draws a list with a renderer (the overlay pass).
    static void draw(Renderer& r, const std::vector<UiDrawCommand>& list);

    float dragThreshold() const;

    // The focus the keys and the gamepad move: arrows (d-pad, stick) go to the
    // nearest control that way, Submit presses it, a button's shortcuts click
    // it while nothing covers it. Only controls the pointer could reach now
    // take the focus, so a dialog's shade keeps it inside the dialog; when the
    // focused control goes, the one focused before it comes back, else the
    // dialog's `focusFirst`, else its first control.
    Selectable* focused() const;
    void setFocus(Selectable* s);
    // The focus is drawn while the player uses keys or a gamepad.
    bool focusShown() const;
    // Not hidden, covered or locked: the pointer could press it at its centre
    // (or at the edge of the scroll view it is scrolled out of), or with
    // `anyCorner` near one of its corners.
    bool reachable(Selectable& s, bool anyCorner = false);
    // Controls that can take the focus now, in drawing order.
    std::vector<Selectable*> focusable();

    void handleEvent(const SDL_Event& e) override;
    void beginFrame() override;
    void render() override;
    void sceneUnloaded() override;

    FontLibrary& fonts() { return fonts_; }

private:
    struct Root {
        Canvas* canvas;
        int order;
        std::vector<int> path;  // sibling indices from the scene root: hierarchy order
    };
    std::vector<Root> sortingRoots() const;
    Vec2 toUi(Vec2 topLeft) const;
    void routeInput();
    void ensureOverlay();
    void updateHover(PointerEventData& d, GameObject* hit);
    void collectDraw(GameObject& o, const UiDrawContext& ctx, bool isRoot);
    std::vector<GameObject*> raycastAllLaidOut(Vec2 topLeft);
    std::vector<Selectable*> selectables();
    void navigate();
    void moveFocus(Vec2 direction);
    void focusOn(Selectable* s, bool scroll);
    bool clickShortcut(UiAction a);
    void drawFocus();
    void readFocusStyle();

    Engine& engine_;
    FontLibrary fonts_;
    std::vector<Ref<Canvas>> canvases_;
    std::map<int, PointerEventData> pointers_;
    std::map<int, std::vector<Ref<GameObject>>> hovered_;
    std::vector<UiDrawCommand> drawList_;
    std::vector<std::pair<Vec2, Vec2>> pendingScroll_;  // window position, notches
    std::optional<Vec2> screenOverride_;
    Renderer* overlayRenderer_ = nullptr;
    int overlayId_ = 0;
    Vec2 mouse_{};

    Ref<Selectable> focus_;
    std::vector<Ref<Selectable>> focusHistory_;
    float submitGuard_ = 0;  // a dialog that just took the focus ignores Submit for a moment
    float recheckIn_ = 0;    // no control to focus: look again a little later
    int repeatDir_ = -1;     // the arrow held for repeats, by UiAction
    float repeatIn_ = 0;
    struct FocusStyle {
        Color color{1.0f, 0.82f, 0.25f, 1};
        Color outline{0.114f, 0.169f, 0.227f, 1};
        float width = 6;  // reference units
        float pad = 6;
        Sprite ring;  // a white ring, tinted like the box, for round controls
    } focusStyle_;
    bool focusStyleRead_ = false;
    bool keysInUse_ = false;  // the last press was a key or a gamepad's, not a pointer's
};

}  // namespace eng
