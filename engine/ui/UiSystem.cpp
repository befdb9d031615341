/*
 * Runs the user interface of one engine: beginFrame turns pointer, wheel and key input into calls
 * on component handlers, and render lays out the canvases and fills a draw list that a renderer
 * overlay draws later. Hit tests, focus search and drawing walk the same sorted canvas roots in
 * the same hierarchy order, so what is drawn last is hit first. World rectangles count only after
 * layout, so layoutAll runs before they are read. Handlers may destroy objects or load scenes, so
 * canvases, hovered objects and the focus are held as Ref handles that can turn null.
 */
#include "engine/ui/UiSystem.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Registry.hpp"
#include "engine/core/Time.hpp"

#include "engine/input/Input.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Layout.hpp"
#include "engine/ui/Lookup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"

namespace eng {

namespace {

// Gathers the handlers before any is called, so the component list is not being walked while a
// handler runs. A component takes part simply by inheriting I. An inactive or dying object gives
// an empty list.
template <class I>
std::vector<I*> handlersOn(GameObject& o) {
    std::vector<I*> out;
    if (!o.activeInHierarchy() || o.isDestroying()) return out;
    for (auto& c : o.components())
        if (c->isActiveAndEnabled())
            if (auto* h = dynamic_cast<I*>(c.get())) out.push_back(h);
    return out;
}

// The first object from `o` upwards with a handler of kind I.
template <class I>
GameObject* findHandler(GameObject* o) {
    // An object whose handlers of this kind are all disabled is passed over, and the event goes on
    // to its parents.
    for (Transform* t = o ? &o->transform : nullptr; t; t = t->parent())
        if (!handlersOn<I>(t->gameObject()).empty()) return &t->gameObject();
    return nullptr;
}

// Calls each enabled handler on this one object, in component order. Nothing bubbles up here;
// findHandler has already chosen the object. A null object is accepted, so callers can pass a
// handle's get() unchecked.
template <class I, class F>
void execute(GameObject* o, F fn) {
    if (!o) return;
    for (I* h : handlersOn<I>(*o)) fn(*h);
}

// Rectangles that do not meet give a size of 0, not a negative one, so w <= 0 tests for an empty
// clip: x 0 to 10 and x 20 to 30 give x0 = 20, x1 = 10, w = 0.
RectI intersect(const RectI& a, const RectI& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// World y grows upwards, clip y grows down from the top: on a screen 1080 high, a mask from y 100
// to 300 becomes 780 to 980. The edges are rounded, not the size, so masks that share an edge
// still meet on one pixel line.
RectI clipOf(const RectTransform& mask, float screenHeight) {
    Rect r = mask.worldRect();
    int x0 = int(std::floor(r.xMin() + 0.5f)), x1 = int(std::floor(r.xMax() + 0.5f));
    int y0 = int(std::floor(screenHeight - r.yMax() + 0.5f)), y1 = int(std::floor(screenHeight - r.yMin() + 0.5f));
    return {x0, y0, x1 - x0, y1 - y0};
}

// Such a canvas is left to its own walk from sortingRoots; entering it from the outer canvas as
// well would handle its objects twice. `isRoot` lets a walk into the canvas it starts from.
bool isNestedSortingRoot(GameObject& o, bool isRoot) {
    if (isRoot) return false;
    auto* c = uiGet<Canvas>(o);
    return c && c->enabled() && c->overrideSorting;
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine), fonts_(engine.assets()) {}

// The overlay's lambda holds `this`, so it must go before the system does. The stored pointer is
// compared with the engine's present renderer first, because the old one may no longer exist.
UiSystem::~UiSystem() {
    if (overlayRenderer_ && Renderer::of(engine_) == overlayRenderer_) overlayRenderer_->removeOverlay(overlayId_);
}

UiSystem* UiSystem::of(Engine& e) { return e.system<UiSystem>(); }

// Three sources in order: the override, the renderer's size once it is above zero, then the window
// size from the options, so there is an answer before a renderer exists.
Vec2 UiSystem::screenSizeOf(Engine& e) {
    if (auto* ui = of(e); ui && ui->screenOverride_) return *ui->screenOverride_;
    if (Renderer* r = Renderer::of(e); r && r->width() > 0) return {float(r->width()), float(r->height())};
    return {float(e.options().windowWidth), float(e.options().windowHeight)};
}

// Enabling twice keeps one entry; two would lay out and draw the canvas twice.
void UiSystem::canvasEnabled(Canvas& c) {
    for (auto& r : canvases_)
        if (r.get() == &c) return;
    canvases_.push_back(&c);
}

void UiSystem::canvasDisabled(Canvas& c) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return !r || r.get() == &c; });
}

// Active sorting roots from back to front: by sorting order, then by place in the hierarchy.
std::vector<UiSystem::Root> UiSystem::sortingRoots() const {
    std::vector<Root> out;
    for (auto& ref : canvases_) {
        Canvas* c = ref.get();
        if (!c || !c->isActiveAndEnabled() || !c->isSortingRoot()) continue;
        Root r{c, c->effectiveSortingOrder(), {}};
        // Sibling indices are gathered from the canvas up and then reversed, so the path reads
        // from the top of the hierarchy down.
        for (const Transform* t = &c->transform(); t; t = t->parent()) r.path.push_back(t->GetSiblingIndex());
        std::reverse(r.path.begin(), r.path.end());
        out.push_back(std::move(r));
    }
    // Paths compare like words: {0, 2} comes before {0, 2, 1}, and that before {1}, so a parent
    // lies beneath its child. Full ties keep the order in which the canvases were enabled.
    std::stable_sort(out.begin(), out.end(), [](const Root& a, const Root& b) {
        if (a.order != b.order) return a.order < b.order;
        return a.path < b.path;
    });
    return out;
}

void UiSystem::layoutAll() {
    // Walks a copy, because layout may enable or disable a canvas and so change canvases_.
    for (auto& ref : std::vector<Ref<Canvas>>(canvases_)) {
        Canvas* c = ref.get();
        if (!c || !c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        // Placed first, because the rebuild then works from the canvas's own rectangle.
        c->placeOnScreen();
        if (auto* rt = c->GetComponent<RectTransform>()) LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
    }
}

// Pointer positions count y from the top, the UI from the bottom: at a height of 1080, (5, 80)
// becomes (5, 1000).
Vec2 UiSystem::toUi(Vec2 p) const {
    Vec2 s = screenSizeOf(engine_);
    return {p.x, s.y - p.y};
}

// Ten pixels at a height of 1080, growing with the height but held at 5 or more: 2160 gives 20,
// 360 gives 5.
float UiSystem::dragThreshold() const {
    Vec2 s = screenSizeOf(engine_);
    return 10.0f * std::max(0.5f, s.y / 1080.0f);
}

// --- raycasts ------------------------------------------------------------------------

std::vector<GameObject*> UiSystem::raycastAll(Vec2 topLeft) {
    layoutAll();
    return raycastAllLaidOut(topLeft);
}

// Numbers the objects in drawing order, keeps those under the point and sorts them front to back.
// Expects layout to be current, which lets reachable probe many points without a rebuild for each.
// An object is listed at most once per walk, since its first graphic that is hit ends the loop.
std::vector<GameObject*> UiSystem::raycastAllLaidOut(Vec2 topLeft) {
    Vec2 p = toUi(topLeft);
    RectTransform::TrustTransforms trust;
    struct Hit {
        GameObject* o;
        size_t root;
        int index;
    };
    std::vector<Hit> hits;
    auto roots = sortingRoots();
    for (size_t ri = 0; ri < roots.size(); ++ri) {
        int index = 0;
        std::vector<const RectTransform*> masks;
        // Masks above a nested root still apply to it.
        for (Transform* t = roots[ri].canvas->transform().parent(); t; t = t->parent())
            if (auto* m = uiGet<RectMask2D>(t->gameObject()); m && m->isActiveAndEnabled())
                if (auto* rt = uiGet<RectTransform>(t->gameObject())) masks.push_back(rt);
        std::vector<Graphic*> graphics;
        // A lambda cannot call itself by name, so it is passed in as `self`. Parents come before
        // children, the same order as in collectDraw.
        auto visit = [&](auto&& self, GameObject& o, bool isRoot) -> void {
            if (!o.activeInHierarchy() || o.isDestroying() || isNestedSortingRoot(o, isRoot)) return;
            bool pushed = false;
            if (auto* m = uiGet<RectMask2D>(o); m && m->isActiveAndEnabled())
                if (auto* rt = uiGet<RectTransform>(o)) {
                    // Pushed before the object's own graphics are tested, so its mask limits them
                    // too, and popped after the children, so that siblings are not affected.
                    masks.push_back(rt);
                    pushed = true;
                }
            // Counts visited objects, not hits, so a gap in the numbers means nothing; only their
            // order matters.
            ++index;
            graphicsOf(o, graphics);
            for (auto* g : graphics) {
                if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
                RectTransform* rt = g->rectTransform();
                if (!rt || !rt->ContainsScreenPoint(p)) continue;
                bool inside = true;
                for (auto* m : masks)
                    if (!m->ContainsScreenPoint(p)) inside = false;
                // The canvas groups are asked last, for graphics the point really lies in.
                if (!inside || !CanvasGroup::blocksRaycastsOf(o)) continue;
                hits.push_back({&o, ri, index});
                break;
            }
            for (Transform* t : std::vector<Transform*>(o.transform.children())) self(self, t->gameObject(), false);
            if (pushed) masks.pop_back();
        };
        visit(visit, roots[ri].canvas->gameObject(), true);
    }
    // Turns back to front into front to back: a hit in root 1 with index 2 comes before one in
    // root 0 with index 9.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.root != b.root) return a.root > b.root;
        return a.index > b.index;
    });
    std::vector<GameObject*> out;
    for (auto& h : hits) out.push_back(h.o);
    return out;
}

GameObject* UiSystem::raycast(Vec2 position) {
    auto all = raycastAll(position);
    return all.empty() ? nullptr : all.front();
}

// The result lasts only as long as the record: a touch's record is erased at the end of pointerUp,
// and sceneUnloaded clears them all.
const PointerEventData* UiSystem::pointer(int id) const {
    auto it = pointers_.find(id);
    return it == pointers_.end() ? nullptr : &it->second;
}

// --- pointer routing -------------------------------------------------------------------

void UiSystem::updateHover(PointerEventData& d, GameObject* hit) {
    // A pointer hovers over the hit object and all its parents. Moving from an icon to a label
    // within the same button exits the icon and enters the label; the button hears nothing.
    auto& old = hovered_[d.pointerId];
    std::vector<Ref<GameObject>> now;
    for (Transform* t = hit ? &hit->transform : nullptr; t; t = t->parent()) now.push_back(&t->gameObject());
    auto contains = [](const std::vector<Ref<GameObject>>& list, GameObject* g) {
        for (auto& r : list)
            if (r.get() == g) return true;
        return false;
    };
    // The new list is stored before any handler runs, and the loops use the local copies, because
    // a handler may change hovered_ itself.
    auto before = old;
    old = now;
    // Exits run from the innermost object outwards. An object that has gone since has a null
    // handle and is skipped.
    for (auto& r : before)
        if (GameObject* g = r.get(); g && !contains(now, g))
            execute<IPointerExitHandler>(g, [&](auto& h) { h.OnPointerExit(d); });
    // Walked backwards, so a parent is entered before its child.
    for (auto it = now.rbegin(); it != now.rend(); ++it)
        if (GameObject* g = it->get(); g && !contains(before, g))
            execute<IPointerEnterHandler>(g, [&](auto& h) { h.OnPointerEnter(d); });
    d.pointerEnter = hit;
}

void UiSystem::pointerDown(int id, Vec2 position, bool isMouse) {
    // Hides the focus frame, as focusShown needs this flag; the focus itself stays where it was.
    keysInUse_ = false;
    layoutAll();
    PointerEventData& d = pointers_[id];
    if (d.pressed) pointerUp(id, position, isMouse);  // a lost release
    // Looked up again because pointerUp erases a touch's record; here operator[] then makes a
    // fresh one.
    PointerEventData& e = pointers_[id];
    e.pointerId = id;
    e.isMouse = isMouse;
    e.position = toUi(position);
    e.delta = {};
    e.pressPosition = e.position;
    e.pressed = true;
    e.eligibleForClick = true;
    e.useDragThreshold = true;
    e.dragging = false;
    GameObject* hit = raycast(position);
    updateHover(e, hit);
    GameObject* press = findHandler<IPointerDownHandler>(hit);
    execute<IPointerDownHandler>(press, [&](auto& h) { h.OnPointerDown(e); });
    // With no down handler anywhere above the hit, the nearest click handler is remembered
    // instead, so that pointerUp can match it for a click.
    if (!press) press = findHandler<IPointerClickHandler>(hit);
    e.pointerPress = press;
    e.rawPointerPress = hit;
    // Found apart from the press: a button inside a list can be the pressed object while the list
    // is the one to drag.
    e.pointerDrag = findHandler<IDragHandler>(hit);
    execute<IDragHandler>(e.pointerDrag.get(), [&](auto& h) { h.OnInitializePotentialDrag(e); });
}

void UiSystem::pointerMove(int id, Vec2 position, bool isMouse) {
    if (isMouse) mouse_ = position;
    auto it = pointers_.find(id);
    if (it == pointers_.end()) {
        // A mouse hovers without a press, so its first move makes a record. A touch that was not
        // seen going down is ignored.
        if (!isMouse) return;
        it = pointers_.emplace(id, PointerEventData{}).first;
        it->second.pointerId = id;
        // Set now, so the first delta comes out as zero and not as a jump from the origin.
        it->second.position = toUi(position);
    }
    PointerEventData& e = it->second;
    Vec2 p = toUi(position);
    e.delta = p - e.position;
    e.position = p;
    if (isMouse || e.pressed) {
        layoutAll();
        updateHover(e, raycast(position));
    }
    if (!e.pressed) return;
    GameObject* drag = e.pointerDrag.get();
    if (!drag) return;
    // Measured from where the press began, not from the last event, so slow movement adds up: at a
    // height of 1080, three steps of 4 pixels in one direction start the drag at the third.
    if (!e.dragging && (!e.useDragThreshold || (p - e.pressPosition).magnitude() >= dragThreshold())) {
        execute<IDragHandler>(drag, [&](auto& h) { h.OnBeginDrag(e); });
        e.dragging = true;
        // Dragging a list takes the press away from the button under the finger.
        if (e.pointerPress.get() != drag) {
            execute<IPointerUpHandler>(e.pointerPress.get(), [&](auto& h) { h.OnPointerUp(e); });
            // pointerUp checks this flag, so letting go over the button later does not click it.
            // Where the pressed and the dragged object are the same, the flag stays and the
            // release can still click.
            e.eligibleForClick = false;
            e.pointerPress = nullptr;
            e.rawPointerPress = nullptr;
        }
    }
    // The event that begins a drag also delivers the first OnDrag, after OnBeginDrag.
    if (e.dragging) execute<IDragHandler>(drag, [&](auto& h) { h.OnDrag(e); });
}

// The order is OnPointerUp, OnPointerClick, OnEndDrag, then the reset of the record. A release
// without a press is ignored, so a repeated one does nothing.
void UiSystem::pointerUp(int id, Vec2 position, bool isMouse) {
    auto it = pointers_.find(id);
    if (it == pointers_.end() || !it->second.pressed) return;
    layoutAll();
    Vec2 p = toUi(position);
    it->second.delta = p - it->second.position;
    it->second.position = p;
    // Handlers may load a scene at once and take these objects (and the pointer
    // record) with it, so hold handles and look the record up again after each call.
    Ref<GameObject> hit = raycast(position);
    Ref<GameObject> press = it->second.pointerPress.get();
    // Null once a handler has emptied pointers_, as sceneUnloaded does; the rest of the release is
    // then dropped.
    auto record = [&]() -> PointerEventData* {
        auto found = pointers_.find(id);
        return found == pointers_.end() ? nullptr : &found->second;
    };
    execute<IPointerUpHandler>(press.get(), [&](auto& h) { h.OnPointerUp(*record()); });
    if (!record()) return;
    // The click handler nearest to the release must be the object that took the press. Pressing
    // one button and letting go over another clicks neither.
    GameObject* clickTarget = hit ? findHandler<IPointerClickHandler>(hit.get()) : nullptr;
    if (press && press.get() == clickTarget && record()->eligibleForClick)
        execute<IPointerClickHandler>(press.get(), [&](auto& h) { h.OnPointerClick(*record()); });
    PointerEventData* e = record();
    if (!e) return;
    if (e->dragging) {
        Ref<GameObject> drag = e->pointerDrag.get();
        execute<IDragHandler>(drag.get(), [&](auto& h) { h.OnEndDrag(*record()); });
        e = record();
        if (!e) return;
    }
    e->pressed = false;
    e->dragging = false;
    e->eligibleForClick = false;
    e->pointerPress = nullptr;
    e->rawPointerPress = nullptr;
    e->pointerDrag = nullptr;
    // The mouse keeps its record and goes on hovering. A lifted finger is nowhere, so it leaves
    // all it was over and its record goes.
    if (isMouse) {
        updateHover(*e, hit.get());
    } else {
        updateHover(*e, nullptr);
        hovered_.erase(id);
        pointers_.erase(id);
    }
}

void UiSystem::scroll(Vec2 position, Vec2 notches) {
    layoutAll();
    GameObject* hit = raycast(position);
    GameObject* target = findHandler<IScrollHandler>(hit);
    if (!target) return;
    // A wheel turn belongs to no press, so it gets a temporary event and leaves the pointer
    // records alone.
    PointerEventData e;
    e.position = toUi(position);
    e.scrollDelta = notches;
    e.pointerEnter = hit;
    execute<IScrollHandler>(target, [&](auto& h) { h.OnScroll(e); });
}

void UiSystem::handleEvent(const SDL_Event& ev) {
    if (ev.type == SDL_MOUSEWHEEL) {
        Vec2 n{float(ev.wheel.x), float(ev.wheel.y)};
        // SDL reports both axes with the opposite sign in flipped mode; negating gives both modes
        // one meaning.
        if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) n = -n;
        // Only queued, with the mouse position of this moment; routeInput delivers it after the
        // frame's pointer events.
        pendingScroll_.push_back({mouse_, n});
    }
}

void UiSystem::routeInput() {
    float density = 1;
    // Event positions are scaled to renderer pixels, in which hit tests work: a density of 2 turns
    // (100, 50) into (200, 100). No renderer, or no positive density, counts as 1.
    if (Renderer* r = Renderer::of(engine_)) density = r->pixelDensity() > 0 ? r->pixelDensity() : 1;
    if (auto* in = engine_.system<InputSystem>()) {
        for (const PointerEvent& ev : in->pointerEvents()) {
            Vec2 p = ev.position * density;
            switch (ev.type) {
                case PointerEvent::Type::Down: pointerDown(ev.id, p, ev.isMouse); break;
                case PointerEvent::Type::Move: pointerMove(ev.id, p, ev.isMouse); break;
                case PointerEvent::Type::Up: pointerUp(ev.id, p, ev.isMouse); break;
            }
        }
        if (!in->pointerEvents().empty()) mouse_ = in->mousePosition() * density;
    }
    // Taken out before delivery, so wheel events queued while handlers run wait for the next call.
    auto wheel = std::move(pendingScroll_);
    pendingScroll_.clear();
    for (auto& [pos, n] : wheel) scroll(pos, n);
}

// Pointers go before keys: if both are pressed in one frame, navigate sets keysInUse_ after
// pointerDown has cleared it, and the focus frame shows.
void UiSystem::beginFrame() {
    std::erase_if(canvases_, [](const Ref<Canvas>& r) { return !r; });
    routeInput();
    navigate();
}

// --- focus -------------------------------------------------------------------------------

namespace {

// How long Submit is held back after navigate has put the focus on a newly picked control.
constexpr float kSubmitGuardSeconds = 0.3f;
// The wait before another search when nothing could take the focus; a search raycasts at the
// controls, which is much work for each frame.
constexpr float kRecheckSeconds = 0.1f;
// A held direction repeats first after 0.4 s, then every 0.12 s, about eight times a second.
constexpr float kRepeatDelay = 0.4f;
constexpr float kRepeatEvery = 0.12f;
constexpr size_t kHistory = 16;

// An object counts as within itself; null is within nothing.
bool isWithin(const GameObject* o, const GameObject& ancestor) {
    for (const Transform* t = o ? &o->transform : nullptr; t; t = t->parent())
        if (&t->gameObject() == &ancestor) return true;
    return false;
}

// Unit vectors with y upwards, as in the UI. Other actions give the zero vector.
Vec2 directionOf(UiAction a) {
    switch (a) {
        case UiAction::Up: return {0, 1};
        case UiAction::Down: return {0, -1};
        case UiAction::Left: return {-1, 0};
        case UiAction::Right: return {1, 0};
        default: return {};
    }
}

}  // namespace

// Active controls in drawing order, the topmost last; clickShortcut relies on that. Disabled
// interaction and covered controls are not filtered here but in reachable.
std::vector<Selectable*> UiSystem::selectables() {
    std::vector<Selectable*> out;
    auto visit = [&](auto&& self, GameObject& o, bool isRoot) -> void {
        if (!o.activeInHierarchy() || o.isDestroying() || isNestedSortingRoot(o, isRoot)) return;
        for (auto& c : o.components())
            if (auto* sel = dynamic_cast<Selectable*>(c.get()); sel && sel->isActiveAndEnabled()) out.push_back(sel);
        for (Transform* t : o.transform.children()) self(self, t->gameObject(), false);
    };
    for (auto& root : sortingRoots()) visit(visit, root.canvas->gameObject(), true);
    return out;
}

// Decides by raycast: the control, or something inside it, must be frontmost at its centre. So a
// dialog lying over a button takes it out of play without either knowing of the other. Layout must
// be current.
bool UiSystem::reachable(Selectable& s, bool anyCorner) {
    if (!s.isActiveAndEnabled() || !s.IsInteractable() || s.gameObject().isDestroying()) return false;
    auto* rt = s.GetComponent<RectTransform>();
    if (!rt) return false;
    Vec2 screen = screenSizeOf(engine_);
    Rect r = rt->worldRect();
    // The visible area starts as the whole screen and shrinks with each mask above the control.
    float x0 = 0, y0 = 0, x1 = screen.x, y1 = screen.y;
    GameObject* innerMask = nullptr;
    for (Transform* t = rt->transform().parent(); t; t = t->parent())
        if (auto* m = uiGet<RectMask2D>(t->gameObject()); m && m->isActiveAndEnabled())
            if (auto* mrt = uiGet<RectTransform>(t->gameObject())) {
                Rect mr = mrt->worldRect();
                x0 = std::max(x0, mr.xMin()), y0 = std::max(y0, mr.yMin());
                x1 = std::min(x1, mr.xMax()), y1 = std::min(y1, mr.yMax());
                // The walk goes outwards, so the first mask met is the innermost one.
                if (!innerMask) innerMask = &t->gameObject();
            }
    // The clamp below moves each edge in by 1 and needs low <= high: from 10 to 12 leaves just 11,
    // and anything narrower leaves nothing.
    if (x1 - x0 < 2 || y1 - y0 < 2) return false;
    auto reachableAt = [&](Vec2 at) {
        // A control outside its view is probed at the nearest visible point: with a view from y
        // 100 to 500 and a centre at -200, that is y 101.
        Vec2 p{std::clamp(at.x, x0 + 1, x1 - 1), std::clamp(at.y, y0 + 1, y1 - 1)};
        bool scrolledOut = (p - at).magnitude() > 0.5f;
        // The raycast counts y from the top, so the UI position is flipped back.
        auto hits = raycastAllLaidOut({p.x, screen.y - p.y});
        if (hits.empty()) return false;
        if (isWithin(hits.front(), s.gameObject())) return true;
        // Scrolled out of its view: reachable while the view itself is on top there.
        return scrolledOut && innerMask && isWithin(hits.front(), *innerMask);
    };
    Vec2 centre{(r.xMin() + r.xMax()) / 2, (r.yMin() + r.yMax()) / 2};
    if (reachableAt(centre)) return true;
    if (!anyCorner) return false;
    // A dialog's tap-anywhere shade lies under its own panel at the centre.
    float dx = r.width * 0.45f, dy = r.height * 0.45f;
    for (Vec2 d : {Vec2{-dx, -dy}, Vec2{dx, -dy}, Vec2{-dx, dy}, Vec2{dx, dy}})
        if (reachableAt(centre + d)) return true;
    return false;
}

// The controls keys can move to now, in drawing order. Costly, since reachable raycasts for each
// candidate.
std::vector<Selectable*> UiSystem::focusable() {
    layoutAll();
    std::vector<Selectable*> out;
    for (Selectable* s : selectables())
        if (s->navigation != Selectable::Navigation::None && reachable(*s)) out.push_back(s);
    return out;
}

Selectable* UiSystem::focused() const { return focus_.get(); }

bool UiSystem::focusShown() const { return focus_ && keysInUse_; }

// The control that loses the focus goes to the end of the history, with any earlier entry of it
// removed, so navigate can return to it later. Focusing the same control again does nothing.
void UiSystem::focusOn(Selectable* s, bool scroll) {
    Selectable* old = focus_.get();
    if (old == s) return;
    if (old) {
        old->setFocused(false, false);
        std::erase_if(focusHistory_, [old](const Ref<Selectable>& r) { return !r || r.get() == old; });
        focusHistory_.push_back(old);
        // Drops the oldest once there are more than sixteen.
        if (focusHistory_.size() > kHistory) focusHistory_.erase(focusHistory_.begin());
    }
    // Set before setFocused is called, because focusShown() tests focus_.
    focus_ = s;
    if (!s) return;
    s->setFocused(true, focusShown());
    if (scroll)
        for (Transform* t = s->transform().parent(); t; t = t->parent())
            if (auto* view = t->gameObject().GetComponent<ScrollRect>()) {
                // Only the nearest scroll view above the control is moved.
                if (auto* rt = s->GetComponent<RectTransform>()) view->ScrollIntoView(*rt);
                break;
            }
}

void UiSystem::setFocus(Selectable* s) {
    focusOn(s, true);
    // Ends the wait, so after a null focus the next navigate searches at once.
    recheckIn_ = 0;
}

void UiSystem::moveFocus(Vec2 dir) {
    Selectable* from = focus_.get();
    if (!from) return;
    // The control is asked first; true means it used the direction itself, and the focus stays.
    if (from->OnMove(dir)) return;
    auto* frt = from->GetComponent<RectTransform>();
    if (!frt) return;
    Rect fr = frt->worldRect();
    Vec2 fc{(fr.xMin() + fr.xMax()) / 2, (fr.yMin() + fr.yMax()) / 2};
    Selectable* best = nullptr;
    float bestScore = 1e30f;
    for (Selectable* c : focusable()) {
        if (c == from) continue;
        auto* rt = c->GetComponent<RectTransform>();
        if (!rt) continue;
        Rect r = rt->worldRect();
        Vec2 d = Vec2{(r.xMin() + r.xMax()) / 2, (r.yMin() + r.yMax()) / 2} - fc;
        // As `dir` has length 1, this is the distance ahead, and the cross product below the
        // distance sideways. A control has to lie more than one pixel ahead to count.
        float along = d.x * dir.x + d.y * dir.y;
        if (along <= 1) continue;
        float across = std::fabs(d.x * dir.y - d.y * dir.x);
        if (across > 2 * along) continue;  // far off to the side is not "that way"
        // What lies straight ahead wins over what is nearer but off to the side.
        float score = along + 2 * across;
        // Going right, a control at (100, 0) scores 100 and one at (60, 30) scores 60 + 2 * 30 =
        // 120, so the farther one straight ahead wins. On a tie the earlier one in drawing order
        // stays.
        if (score < bestScore) bestScore = score, best = c;
    }
    if (best) focusOn(best, true);
}

bool UiSystem::clickShortcut(UiAction a) {
    Button* topmost = nullptr;
    // The last match in drawing order wins, so a dialog's own back button answers and not the one
    // beneath it.
    for (Selectable* s : selectables())
        if (auto* b = dynamic_cast<Button*>(s); b && b->hasShortcut(a) && reachable(*b, true)) topmost = b;
    if (!topmost) return false;
    topmost->OnSubmit();
    return true;
}

// Runs the timers, repairs the focus, then carries out at most one action; the early returns keep
// one key press from doing two things.
void UiSystem::navigate() {
    auto* in = engine_.system<InputSystem>();
    if (!in) return;
    float dt = engine_.time().deltaTime();
    submitGuard_ = std::max(0.0f, submitGuard_ - dt);
    recheckIn_ = std::max(0.0f, recheckIn_ - dt);
    bool anyAction = false;
    for (size_t a = 0; a < size_t(UiAction::Count); ++a) anyAction = anyAction || in->actionDown(UiAction(a));
    if (anyAction) keysInUse_ = true;
    layoutAll();

    // Keep the focus on a control that can still be pressed.
    if (Selectable* f = focus_.get(); f && !reachable(*f)) focusOn(nullptr, false);
    // Without a focus the search waits for recheckIn_, but a key press does not wait.
    if (!focus_ && (recheckIn_ <= 0 || anyAction)) {
        auto candidates = focusable();
        Selectable* pick = nullptr;
        // Newest first: when a dialog closes, the focus goes back to the control that had it
        // before, provided that one can be reached again.
        for (auto it = focusHistory_.rbegin(); it != focusHistory_.rend() && !pick; ++it)
            if (Selectable* h = it->get(); h && std::find(candidates.begin(), candidates.end(), h) != candidates.end())
                pick = h;
        bool restored = pick != nullptr;
        // With nothing to restore, the first control marked focusFirst is taken, else the first
        // candidate of all.
        for (Selectable* c : candidates)
            if (!pick && c->focusFirst) pick = c;
        if (!pick && !candidates.empty()) pick = candidates.front();
        if (pick) {
            // Goes past focusOn: there is no old focus for the history, and an automatic pick
            // leaves scroll views where they are.
            focus_ = pick;
            pick->setFocused(true, focusShown());
            // A dialog that has just opened under a player's busy thumb does not
            // take the press that was meant for the game.
            if (!restored) submitGuard_ = kSubmitGuardSeconds;
        } else {
            recheckIn_ = kRecheckSeconds;
        }
    }
    // Repeated on each run, because keysInUse_ may have changed while the focus stayed the same.
    if (Selectable* f = focus_.get()) f->setFocused(true, focusShown());
    // repeatDir_ is -1 while no direction is held.
    if (!anyAction && repeatDir_ < 0) return;

    // Back and pause buttons answer their keys from anywhere; Escape is both,
    // and one press clicks one button.
    if (in->actionDown(UiAction::Cancel) && clickShortcut(UiAction::Cancel)) return;
    if (in->actionDown(UiAction::Pause) && clickShortcut(UiAction::Pause)) return;
    // A focused control takes Submit before any shortcut button; the shortcut counts only when
    // nothing has the focus. While the guard runs, neither gets it.
    if (in->actionDown(UiAction::Submit) && submitGuard_ <= 0) {
        if (Selectable* f = focus_.get()) {
            f->OnSubmit();
            return;
        }
        if (clickShortcut(UiAction::Submit)) return;
    }
    // If two directions go down together, the first in this list wins.
    for (UiAction a : {UiAction::Up, UiAction::Down, UiAction::Left, UiAction::Right}) {
        if (in->actionDown(a)) {
            repeatDir_ = int(a);
            repeatIn_ = kRepeatDelay;
            moveFocus(directionOf(a));
            return;
        }
    }
    if (repeatDir_ >= 0) {
        if (!in->action(UiAction(repeatDir_))) {
            repeatDir_ = -1;
            return;
        }
        repeatIn_ -= dt;
        if (repeatIn_ <= 0) {
            // Added, not assigned, so lateness carries over: at -0.02 the next wait is 0.10, and
            // the rate holds on average. At most one step is taken per run.
            repeatIn_ += kRepeatEvery;
            moveFocus(directionOf(UiAction(repeatDir_)));
        }
    }
}

void UiSystem::readFocusStyle() {
    // Set before anything can return, so a missing file or section is not looked up again on each
    // frame; the style then keeps its defaults.
    focusStyleRead_ = true;
    if (!engine_.assets().exists("settings.json")) return;
    const auto& s = engine_.assets().json("settings.json");
    if (!s.contains("focus") || !s["focus"].is_object()) return;
    const auto& f = s["focus"];
    LoadContext ctx;
    ctx.file = "settings.json";
    ctx.place = "focus";
    ctx.assets = &engine_.assets();
    if (f.contains("color")) readField(f["color"], focusStyle_.color, ctx);
    if (f.contains("outline")) readField(f["outline"], focusStyle_.outline, ctx);
    // The present value serves as the fallback, so an absent key changes nothing.
    focusStyle_.width = f.value("width", focusStyle_.width);
    focusStyle_.pad = f.value("pad", focusStyle_.pad);
    if (f.contains("ring")) readField(f["ring"], focusStyle_.ring, ctx);
}

// A ring for round controls (about as wide as high), a box for the others.
static bool focusIsRound(const Selectable& s, const Rect& r) {
    switch (s.focusShape) {
        case Selectable::FocusShape::Box: return false;
        case Selectable::FocusShape::Round: return true;
        case Selectable::FocusShape::Auto: break;
    }
    // Sides may differ by 15 percent of the longer one: 100 by 86 is round, 100 by 80 is not. An
    // empty rectangle is never round.
    const float w = r.xMax() - r.xMin(), h = r.yMax() - r.yMin();
    return w > 0 && h > 0 && std::abs(w - h) <= 0.15f * std::max(w, h);
}

// A frame round the focused control, over everything of its canvas.
void UiSystem::drawFocus() {
    Selectable* f = focus_.get();
    if (!f || !focusShown() || !f->gameObject().activeInHierarchy()) return;
    auto* rt = f->GetComponent<RectTransform>();
    if (!rt) return;
    if (!focusStyleRead_) readFocusStyle();
    // Turns the style's pad and width from canvas units into pixels; 1 if no root canvas is found.
    float scale = 1;
    for (Transform* t = &rt->transform(); t; t = t->parent())
        if (auto* c = uiGet<Canvas>(t->gameObject()); c && c->isRootCanvas()) scale = c->scale();
    Vec2 screen = screenSizeOf(engine_);
    UiDrawContext ctx;
    ctx.out = &drawList_;
    ctx.screenHeight = screen.y;
    // The frame is clipped like the control's surroundings, so it is cut where a scroll view ends.
    // Starts at the parent, because a mask on the control itself would cut off the frame, which
    // lies outside it.
    for (Transform* t = rt->transform().parent(); t; t = t->parent())
        if (auto* m = uiGet<RectMask2D>(t->gameObject()); m && m->isActiveAndEnabled())
            if (auto* mrt = uiGet<RectTransform>(t->gameObject())) {
                RectI c = clipOf(*mrt, screen.y);
                ctx.clip = ctx.clipped ? intersect(ctx.clip, c) : c;
                ctx.clipped = true;
            }
    ctx.alpha = CanvasGroup::alphaOf(f->gameObject());
    Rect r = rt->worldRect();
    // At least 2 pixels wide, with a dark edge of a third of that: a width of 4 at scale 1.5 gives
    // w = 6 and edge = 2.
    float pad = focusStyle_.pad * scale, w = std::max(2.0f, std::round(focusStyle_.width * scale));
    float edge = std::max(1.0f, std::round(w / 3));
    if (focusStyle_.ring && focusIsRound(*f, r)) {
        // Round about the control's middle: dark edges on both sides of the ring.
        const float side = std::max(r.xMax() - r.xMin(), r.yMax() - r.yMin()) + 2 * (pad + w);
        const Vec2 mid = r.center();
        auto ring = [&](float size, Color colour) {
            UiDrawCommand c;
            c.kind = UiDrawCommand::Kind::Sprite;
            c.sprite = focusStyle_.ring;
            c.color = colour;
            c.source = f;
            c.dst = {std::round(mid.x - size / 2), std::round(screen.y - mid.y - size / 2), std::round(size),
                     std::round(size)};
            ctx.add(c);
        };
        // The larger and the smaller dark ring go first and the coloured one covers the middle,
        // which leaves a dark line on either side.
        ring(side + 2 * edge, focusStyle_.outline);
        ring(side - 2 * edge, focusStyle_.outline);
        ring(side, focusStyle_.color);
        return;
    }
    // The top left corner in pixels from the top, hence yMax and not yMin.
    RectF outer{std::round(r.xMin() - pad - w), std::round(screen.y - r.yMax() - pad - w), 0, 0};
    outer.w = std::round(r.xMax() - r.xMin() + 2 * (pad + w));
    outer.h = std::round(r.yMax() - r.yMin() + 2 * (pad + w));
    auto frame = [&](RectF box, float thickness, Color colour) {
        UiDrawCommand c;
        c.kind = UiDrawCommand::Kind::Rect;
        c.color = colour;
        c.source = f;
        // Top and bottom take the full width, left and right only what lies between. No corner is
        // drawn twice, which would show with a translucent colour.
        for (RectF side : {RectF{box.x, box.y, box.w, thickness}, RectF{box.x, box.y + box.h - thickness, box.w, thickness},
                           RectF{box.x, box.y + thickness, thickness, box.h - 2 * thickness},
                           RectF{box.x + box.w - thickness, box.y + thickness, thickness, box.h - 2 * thickness}}) {
            c.dst = side;
            ctx.add(c);
        }
    };
    // With w = 6 and edge = 2 the dark frame is 10 thick and the coloured one covers 2 to 8 of it,
    // which leaves 2 dark pixels inside and outside.
    frame(outer, w + 2 * edge, focusStyle_.outline);
    frame({outer.x + edge, outer.y + edge, outer.w - 2 * edge, outer.h - 2 * edge}, w, focusStyle_.color);
}

// --- drawing -----------------------------------------------------------------------------

void UiSystem::collectDraw(GameObject& o, const UiDrawContext& parent, bool isRoot) {
    // Same skips as in the raycast, so what is not drawn is not hit either. The object comes
    // before its children, as later commands cover earlier ones.
    if (!o.activeInHierarchy() || o.isDestroying() || isNestedSortingRoot(o, isRoot)) return;
    // A copy for each object, so its clip reaches its children but not its siblings.
    UiDrawContext ctx = parent;
    if (auto* m = uiGet<RectMask2D>(o); m && m->isActiveAndEnabled())
        if (auto* rt = uiGet<RectTransform>(o)) {
            RectI c = clipOf(*rt, ctx.screenHeight);
            ctx.clip = ctx.clipped ? intersect(ctx.clip, c) : c;
            ctx.clipped = true;
        }
    bool anyGraphic = false;
    std::vector<Graphic*> graphics;
    graphicsOf(o, graphics);
    for (auto* g : graphics) {
        if (!g->isActiveAndEnabled()) continue;
        if (!anyGraphic) {
            // Looked up once per object, and only if it has an active graphic.
            ctx.alpha = CanvasGroup::alphaOf(o);
            anyGraphic = true;
        }
        // Nothing shows through an empty clip. The children are still visited, but their clip can
        // only get smaller.
        if (ctx.clipped && (ctx.clip.w <= 0 || ctx.clip.h <= 0)) break;
        g->populate(ctx);
    }
    for (Transform* t : std::vector<Transform*>(o.transform.children())) collectDraw(t->gameObject(), ctx, false);
}

void UiSystem::buildDrawList() {
    // Built anew each time; the list then stays as it is for the overlay to draw.
    drawList_.clear();
    RectTransform::TrustTransforms trust;
    Vec2 s = screenSizeOf(engine_);
    for (auto& root : sortingRoots()) {
        UiDrawContext ctx;
        ctx.out = &drawList_;
        ctx.screenHeight = s.y;
        for (Transform* t = root.canvas->transform().parent(); t; t = t->parent())
            if (auto* m = uiGet<RectMask2D>(t->gameObject()); m && m->isActiveAndEnabled())
                if (auto* rt = uiGet<RectTransform>(t->gameObject())) {
                    RectI c = clipOf(*rt, s.y);
                    ctx.clip = ctx.clipped ? intersect(ctx.clip, c) : c;
                    ctx.clipped = true;
                }
        collectDraw(root.canvas->gameObject(), ctx, true);
    }
    // Added last, so the frame lies over all canvases.
    drawFocus();
}

// Tinted by the draw colour for rectangles that fillRect is not used for: turned or partly filled
// ones. A texture belongs to one renderer, so another renderer gets a new one.
static const Texture* whiteTexture(Renderer& r) {
    static TexturePtr tex;
    static const Renderer* owner = nullptr;
    if (!tex || owner != &r) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!s) return nullptr;
        SDL_FillRect(s, nullptr, 0xffffffffu);
        tex = r.textureFromSurface(s);
        SDL_FreeSurface(s);
        owner = &r;
    }
    return tex.get();
}

// The pixel size a sprite command's picture is rasterised at: a sliced one
// at its on-screen scale, an upright one at the size of the pixels it
// covers (so it is copied one to one), a turned one at its rounded size.
static void pictureSize(const UiDrawCommand& c, int& w, int& h) {
    // draw() calls this for prepare and again when drawing, so both ask for the same size. A
    // sliced 40 by 40 sprite at scale 1.5 gives 60 by 60.
    if (c.sliced) {
        Vec2 natural = c.sprite.pixelSize();
        w = std::max(1, int(std::lround(natural.x * c.pictureScale.x)));
        h = std::max(1, int(std::lround(natural.y * c.pictureScale.y)));
        return;
    }
    RectI px = Renderer::pixelRect({c.dst.x, c.dst.y}, {c.dst.x + c.dst.w, c.dst.y + c.dst.h});
    if (c.angle != 0) px = {0, 0, int(std::lround(c.dst.w)), int(std::lround(c.dst.h))};
    w = std::max(1, px.w);
    h = std::max(1, px.h);
}

// Nine pieces of the picture rasterised at its on-screen scale: corners as
// they are, edges stretched along one axis, the centre along both.
static void drawSliced(Renderer& r, const UiDrawCommand& c) {
    Vec2 natural = c.sprite.pixelSize();
    int tw = 0, th = 0;
    pictureSize(c, tw, th);
    TexturePtr tex = r.spriteTexture(c.sprite, tw, th, false, false, true);
    if (!tex) return;
    tw = tex->width();  // another size while this one is made aside
    th = tex->height();
    // Borders are given in the sprite's natural pixels and turned into texture pixels: a sprite 40
    // wide in a texture 60 wide makes a border of 10 into 15.
    float kx = natural.x > 0 ? tw / natural.x : 1, ky = natural.y > 0 ? th / natural.y : 1;
    int sl = int(std::lround(c.border[0] * kx)), sr = int(std::lround(c.border[1] * kx));
    int st = int(std::lround(c.border[2] * ky)), sb = int(std::lround(c.border[3] * ky));
    // The right and bottom borders get at most what the left and top ones leave, so the cuts in sx
    // and sy never run backwards.
    sl = std::clamp(sl, 0, tw), sr = std::clamp(sr, 0, tw - sl), st = std::clamp(st, 0, th), sb = std::clamp(sb, 0, th - st);
    float dl = float(sl), dr = float(sr), dt = float(st), db = float(sb);
    // Too narrow for both corners: they shrink in proportion. Corners of 30 and 30 in a width of
    // 40 become 20 each, and the middle column is then empty and skipped.
    if (dl + dr > c.dst.w && dl + dr > 0) {
        float k = c.dst.w / (dl + dr);
        dl *= k;
        dr *= k;
    }
    if (dt + db > c.dst.h && dt + db > 0) {
        float k = c.dst.h / (dt + db);
        dt *= k;
        db *= k;
    }
    const int sx[4] = {0, sl, tw - sr, tw}, sy[4] = {0, st, th - sb, th};
    // Neighbouring pieces use the same rounded cut, so no gap opens between them; the outer edges
    // stay exactly on the target.
    const float dx[4] = {c.dst.x, std::round(c.dst.x + dl), std::round(c.dst.x + c.dst.w - dr), c.dst.x + c.dst.w};
    const float dy[4] = {c.dst.y, std::round(c.dst.y + dt), std::round(c.dst.y + c.dst.h - db), c.dst.y + c.dst.h};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            RectI src{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
            RectF dst{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
            if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
            r.draw(*tex, dst, c.color, &src);
        }
}

void UiSystem::draw(Renderer& r, const std::vector<UiDrawCommand>& list) {
    // All sprite sizes are handed over before the first draw, so the renderer knows the whole set
    // at once.
    std::vector<Renderer::Want> wants;
    for (const auto& c : list)
        if (c.kind == UiDrawCommand::Kind::Sprite && c.sprite) {
            Renderer::Want w{c.sprite.asset.get()};
            pictureSize(c, w.w, w.h);
            wants.push_back(w);
        }
    r.prepare(wants);
    bool clipOn = false;
    RectI current{};
    for (const auto& c : list) {
        // At most one clip is pushed at a time, because a command's clip is already the
        // intersection of all its masks. It is changed only where it differs from the one before.
        if (c.clipped != clipOn || (c.clipped && !(c.clip == current))) {
            if (clipOn) r.popClip();
            clipOn = c.clipped;
            current = c.clip;
            if (clipOn) r.pushClip(current);
        }
        switch (c.kind) {
            case UiDrawCommand::Kind::Rect:
                if (!c.filled && c.angle == 0) {
                    r.fillRect(c.dst, c.color);
                } else if (const Texture* w = whiteTexture(r)) {
                    if (c.filled) r.drawFilled(*w, c.dst, c.color, c.fill);
                    else r.draw(*w, c.dst, c.color, nullptr, c.angle);
                }
                break;
            case UiDrawCommand::Kind::Sprite: {
                if (c.sliced) {
                    drawSliced(r, c);
                    break;
                }
                int w = 0, h = 0;
                pictureSize(c, w, h);
                TexturePtr tex = r.spriteTexture(c.sprite, w, h, false, false, true);
                // Without a texture the command is left out of this pass.
                if (!tex) break;
                if (c.filled) r.drawFilled(*tex, c.dst, c.color, c.fill);
                else r.draw(*tex, c.dst, c.color, nullptr, c.angle);
                break;
            }
            case UiDrawCommand::Kind::Text: {
                if (!c.text || !c.text->surface) break;
                // A label's texture is made from its surface at the first draw and kept; another
                // renderer needs its own.
                if (!c.text->texture || c.text->textureOwner != &r) {
                    c.text->texture = r.textureFromSurface(c.text->surface);
                    c.text->textureOwner = &r;
                }
                if (c.text->texture) r.draw(*c.text->texture, c.dst, c.color, nullptr, c.angle);
                break;
            }
        }
    }
    // Pops the clip of the last command, so pushes and pops balance.
    if (clipOn) r.popClip();
}

// Called on each render but registers only when the renderer has changed. The lambda reads
// drawList_ at the time of drawing, so a new list needs no new overlay.
void UiSystem::ensureOverlay() {
    Renderer* r = Renderer::of(engine_);
    if (r == overlayRenderer_) return;
    overlayRenderer_ = r;
    if (!r) return;
    overlayId_ = r->addOverlay(100, [this](Renderer& rr) { draw(rr, drawList_); });
}

void UiSystem::render() {
    std::erase_if(canvases_, [](const Ref<Canvas>& r) { return !r; });
    // Layout, then list, then overlay: the list is made of the rectangles that layout has just
    // set.
    layoutAll();
    buildDrawList();
    ensureOverlay();
}

// Lets go of focus, history and pointers without calling any handler. If this happens inside a
// handler, pointerUp finds its record gone and stops. keysInUse_ is kept, so a player on keys sees
// the frame in the next scene too, and living canvases stay listed.
void UiSystem::sceneUnloaded() {
    focus_ = nullptr;
    focusHistory_.clear();
    repeatDir_ = -1;
    pointers_.clear();
    hovered_.clear();
    drawList_.clear();
    std::erase_if(canvases_, [](const Ref<Canvas>& r) { return !r; });
}

}  // namespace eng
