#pragma once
// A gamepad the way SDL reports a real one: a virtual joystick with the
// standard controller layout, so its events come through SDL's own queue.
#include <SDL.h>

#include <gtest/gtest.h>

namespace test {

class VirtualPad {
public:
    VirtualPad() {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            ADD_FAILURE() << SDL_GetError();
            return;
        }
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index < 0 || !SDL_IsGameController(index)) {
            ADD_FAILURE() << "no virtual pad: " << SDL_GetError();
            return;
        }
        pad_ = SDL_JoystickOpen(index);
        if (pad_) instance_ = SDL_JoystickInstanceID(pad_);
    }
    ~VirtualPad() {
        if (pad_) SDL_JoystickClose(pad_);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == instance_) SDL_JoystickDetachVirtual(i);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool ready() const { return pad_ != nullptr; }
    // Takes effect in the next frame the engine runs.
    void set(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(pad_, b, down ? 1 : 0); }
    void stickX(Sint16 v) { SDL_JoystickSetVirtualAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX, v); }

private:
    SDL_Joystick* pad_ = nullptr;
    SDL_JoystickID instance_ = -1;
};

}  // namespace test
