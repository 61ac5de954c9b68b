// The window's input handling, fed synthesised SDL events on SDL's dummy video driver: a finger
// works the floating stick and the buttons exactly as the mouse does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include <SDL.h>

#include "app/window/EventPump.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/UIButton.h"

namespace {

// The helpers only queue events through SDL_PushEvent; nothing reaches the stick, the menu or the
// taps until Pump runs. SDL is started once for the suite, while GoogleTest builds a new fixture
// object for each test, so the window, scene, stick and pause state start afresh.
class EventPumpTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Must come before SDL_Init, which picks the video driver.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // The dummy driver's window never has focus, and SDL keeps a pad's input from a window
        // without it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_Quit(); }

    void SetUp() override {
        window = SDL_CreateWindow("events", 0, 0, 720, 1280, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        // SDL's queue outlives a test, so this drops what an earlier one left behind as well as
        // what creating the window queued.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { SDL_DestroyWindow(window); }

    // Window pixels to the normalised position a finger event carries.
    glm::vec2 Normalised(glm::vec2 pixels) const {
        int w = 0, h = 0;
        // Asked on each call because a test resizes the window. On 720 by 1280, the pixel (360,
        // 640) becomes (0.5, 0.5).
        SDL_GetWindowSize(window, &w, &h);
        return pixels / glm::vec2(w, h);
    }
    void Finger(Uint32 type, SDL_FingerID id, glm::vec2 pixels) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        // The id is what tells fingers apart: a drag or a lift must repeat the id of its press.
        e.tfinger.fingerId = id;
        const glm::vec2 at = Normalised(pixels);
        e.tfinger.x = at.x;
        e.tfinger.y = at.y;
        SDL_PushEvent(&e);
    }
    void Mouse(Uint32 type, glm::vec2 pixels, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so the member filled in has to be the one that belongs to the
        // type. Positions are cut to whole pixels here, while a finger keeps its fractions.
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = static_cast<Sint32>(pixels.x);
            e.motion.y = static_cast<Sint32>(pixels.y);
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<Sint32>(pixels.x);
            e.button.y = static_cast<Sint32>(pixels.y);
        }
        SDL_PushEvent(&e);
    }
    // One call takes in all that is queued, so several events can be pushed before it. A failed
    // assertion here leaves only this helper, and the test itself runs on.
    void Pump() { ASSERT_TRUE(events.Pump(window, scene, taps, state)); }
    void Key(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = type;
        // Only the keycode and the modifiers are filled in; the scancode stays zero, so the pump
        // has to recognise keys by keycode.
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    void Push(Uint32 type, Uint8 windowEvent = 0) {
        SDL_Event e{};
        e.type = type;
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
    }

    SDL_Window* window = nullptr;
    engine::Scene scene;
    engine::Input input;
    engine::FloatingJoystick stick;
    // True lets pauses come without the player asking, as when the focus is lost.
    app::PauseControl pause{true};
    // Has to stay below input, stick and pause: members are initialised in the order they are
    // declared, and this one is built from those three.
    app::EventPump events{input, stick, pause};
    app::EventPump::PauseState state{true, {}};
    // Pump adds to this list and does not empty it, so a count taken after several pumps covers
    // them all.
    std::vector<app::Tap> taps;
};

// Copied values, because the stick itself changes with the next pump.
struct StickState {
    bool held;
    glm::vec2 origin, finger;
};
StickState Of(const engine::FloatingJoystick& s) { return {s.Held(), s.Origin(), s.Finger()}; }

TEST_F(EventPumpTest, AFingerWorksTheStickAsTheMouseDoesOnPortraitAndLandscapeWindows) {
    struct Case {
        const char* name;
        glm::ivec2 window;
    };
    for (const Case c : {Case{"phone", {720, 1280}}, Case{"tall phone", {1080, 2340}}, Case{"desktop", {1280, 720}}}) {
        SCOPED_TRACE(c.name);
        SDL_SetWindowSize(window, c.window.x, c.window.y);
        glm::ivec2 size;
        SDL_GetWindowSize(window, &size.x, &size.y);
        // Finger positions are divided by the real window size, so the resize must have taken
        // effect before any event is built.
        ASSERT_EQ(size, c.window);
        // On the phone the press is at (216, 768) and the drag ends at (306, 728). All three sizes
        // give whole pixels, so the mouse loses nothing when its position is cut to integers.
        const glm::vec2 press(0.3f * c.window.x, 0.6f * c.window.y), drag = press + glm::vec2(90, -40);

        std::vector<StickState> byMouse, byFinger;
        Mouse(SDL_MOUSEBUTTONDOWN, press);
        Pump();
        byMouse.push_back(Of(stick));
        Mouse(SDL_MOUSEMOTION, drag);
        Pump();
        byMouse.push_back(Of(stick));
        Mouse(SDL_MOUSEBUTTONUP, drag);
        Pump();
        byMouse.push_back(Of(stick));

        Finger(SDL_FINGERDOWN, 7, press);
        Pump();
        byFinger.push_back(Of(stick));
        Finger(SDL_FINGERMOTION, 7, drag);
        Pump();
        byFinger.push_back(Of(stick));
        Finger(SDL_FINGERUP, 7, drag);
        Pump();
        byFinger.push_back(Of(stick));

        // Without this check, a stick that ignored both devices would pass the comparison below.
        ASSERT_TRUE(byMouse[0].held && byMouse[1].held && !byMouse[2].held) << "press holds the stick, lift lets go";
        for (size_t i = 0; i < byMouse.size(); ++i) {
            EXPECT_EQ(byFinger[i].held, byMouse[i].held) << "step " << i;
            // The small tolerance allows for rounding when a finger's position is divided by the
            // window size and multiplied back. Origin and finger are compared after the lift too,
            // so the stick must keep them.
            EXPECT_NEAR(byFinger[i].origin.x, byMouse[i].origin.x, 0.05f) << "step " << i;
            EXPECT_NEAR(byFinger[i].origin.y, byMouse[i].origin.y, 0.05f) << "step " << i;
            EXPECT_NEAR(byFinger[i].finger.x, byMouse[i].finger.x, 0.05f) << "step " << i;
            EXPECT_NEAR(byFinger[i].finger.y, byMouse[i].finger.y, 0.05f) << "step " << i;
        }
    }
}

TEST_F(EventPumpTest, ASecondFingerNeitherMovesNorLetsGoOfTheStick) {
    Finger(SDL_FINGERDOWN, 1, {200, 800});
    Finger(SDL_FINGERMOTION, 1, {260, 760});
    Finger(SDL_FINGERDOWN, 2, {600, 300});
    Finger(SDL_FINGERMOTION, 2, {650, 200});
    Pump();
    // All four events went through one pump, so this also shows that the fingers are told apart
    // within a single batch.
    const StickState held = Of(stick);
    EXPECT_TRUE(held.held);
    EXPECT_NEAR(held.origin.x, 200.0f, 0.05f);
    EXPECT_NEAR(held.finger.x, 260.0f, 0.05f) << "the stick follows the first finger only";
    EXPECT_NEAR(held.finger.y, 760.0f, 0.05f);

    Finger(SDL_FINGERUP, 2, {650, 200});
    Pump();
    EXPECT_TRUE(stick.Held()) << "lifting the second finger does not drop the bomb";
    Finger(SDL_FINGERMOTION, 1, {300, 700});
    Finger(SDL_FINGERUP, 1, {300, 700});
    Pump();
    EXPECT_FALSE(stick.Held());
    // The last position can still be read after the lift, and it includes the motion that came in
    // the same pump.
    EXPECT_NEAR(stick.Finger().x, 300.0f, 0.05f);
}

TEST_F(EventPumpTest, AFingerOnAButtonTapsItAndLeavesTheStickAlone) {
    auto& restart = scene.CreateObject("Restart").AddComponent<engine::UIButton>();
    restart.anchor = {0.5f, 0.7f};
    restart.size = {380, 112};
    // The finger goes down at (360, 896), the point that the anchor gives on a 720 by 1280 window.
    Finger(SDL_FINGERDOWN, 3, {360, 0.7f * 1280});
    Pump();
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].button.Get(), &restart);
    EXPECT_NEAR(taps[0].at.y, 0.7f * 1280, 0.05f) << "the tap keeps where the finger went down, in points";
    EXPECT_FALSE(stick.Held());
    Finger(SDL_FINGERUP, 3, {360, 0.7f * 1280});
    Pump();
    // The tap was counted when the finger went down, so the lift must not add another.
    EXPECT_EQ(taps.size(), 1u);
}

TEST_F(EventPumpTest, SdlsMouseCopiesOfTouchesAreNotCountedTwice) {
    // SDL marks the mouse events it makes from touches with this id. The first copy comes alone
    // and must not press the stick; the second must not end a real finger's hold.
    Mouse(SDL_MOUSEBUTTONDOWN, {100, 100}, SDL_TOUCH_MOUSEID);
    Pump();
    EXPECT_FALSE(stick.Held());
    Finger(SDL_FINGERDOWN, 4, {100, 100});
    Mouse(SDL_MOUSEBUTTONUP, {100, 100}, SDL_TOUCH_MOUSEID);
    Pump();
    EXPECT_TRUE(stick.Held()) << "the copy of the finger's lift must not let go of the stick";
}

TEST_F(EventPumpTest, WhatPausesAMatchAndWhatDoesNot) {
    struct Case {
        const char* name;
        // Run later, inside the loop, so that the event is queued only once that round's pump and
        // stick are ready.
        std::function<void()> push;
        bool byItself;  // a pause that comes without the player asking
    };
    const Case cases[] = {
        {"Escape", [this] { Key(SDL_KEYDOWN, SDLK_ESCAPE); }, false},
        {"a phone's Back key", [this] { Key(SDL_KEYDOWN, SDLK_AC_BACK); }, false},
        {"the pause button", [this] { Finger(SDL_FINGERDOWN, 9, {664, 46}); }, false},
        {"focus lost", [this] { Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST); }, true},
        {"minimised", [this] { Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED); }, true},
        {"the phone locked", [this] { Push(SDL_APP_WILLENTERBACKGROUND); }, true},
        {"sent to the background", [this] { Push(SDL_APP_DIDENTERBACKGROUND); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool byItselfAllowed : {true, false}) {
            // A new control and pump for each round, so neither a pause nor a finger left down
            // carries over from the round before.
            app::PauseControl control(byItselfAllowed);
            app::EventPump pump(input, stick, control);
            // Held directly, not through an event, so that the check below can see the pause let
            // go of it.
            stick.Press({300, 900});
            c.push();
            ASSERT_TRUE(pump.Pump(window, scene, taps, state));
            // Escape pauses in both rounds, but a lost focus pauses only when the control allows
            // it. With false the match runs on and the stick stays held.
            const bool expected = !c.byItself || byItselfAllowed;
            EXPECT_EQ(control.Paused(), expected) << (byItselfAllowed ? "a person's run" : "a timed or autopiloted run");
            EXPECT_EQ(stick.Held(), !expected) << "a pause lets go of the stick";
            EXPECT_TRUE(taps.empty()) << "nothing reaches the game's buttons";
            // In rounds without a pause the stick is still held here, and the next round needs it
            // free.
            stick.Release();
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        }
    }
    // The rounds above used their own controls, so the fixture's pause is still untouched and a
    // pause seen below could only come from these two events.
    state.inPlay = false;
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
    Pump();
    EXPECT_FALSE(pause.Paused()) << "before the start tap or on an end screen there is nothing to pause";
}

TEST_F(EventPumpTest, WhilePausedTheGameGetsNoInputAndEscapeResumes) {
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    Pump();
    ASSERT_TRUE(pause.Paused());
    Key(SDL_KEYDOWN, SDLK_w);
    Finger(SDL_FINGERDOWN, 1, {20, 1260});  // beside the menu's panel
    Pump();
    EXPECT_FALSE(input.GetKey(engine::KeyCode::W));
    EXPECT_FALSE(stick.Held());
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    Pump();
    EXPECT_FALSE(pause.Paused());
    // Resuming with Escape leaves no action behind, unlike a chosen row.
    EXPECT_EQ(pause.TakeAction(), PauseMenu::Action::None);
}

TEST_F(EventPumpTest, TheMenuIsWorkedByTapsAndByTheKeysAsAPadWould) {
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    Pump();
    ASSERT_TRUE(pause.Paused());
    // Down to the vibration switch (the fifth row) and flip it.
    for (int i = 0; i < 4; ++i) Key(SDL_KEYDOWN, SDLK_DOWN);
    // The menu opens on its first row, so four steps down reach the fifth. Flipping the switch
    // reports a change but leaves the menu open, which the tap below relies on.
    Key(SDL_KEYDOWN, SDLK_RETURN);
    Pump();
    EXPECT_FALSE(pause.Choices().vibration);
    EXPECT_EQ(pause.TakeAction(), PauseMenu::Action::SettingsChanged);
    // A tap on the second row restarts, and closes the menu.
    const glm::vec2 screen(720, 1280);
    // Rows count from 0, so 1 is the second. Asking a fresh menu for the place, at the window's
    // own size, keeps the test right if the layout moves.
    const engine::UIRect restart = PauseMenu({}).Menu().RowRect(1, screen);
    Finger(SDL_FINGERDOWN, 2, restart.Center());
    Pump();
    EXPECT_EQ(pause.TakeAction(), PauseMenu::Action::Restart);
    EXPECT_FALSE(pause.Paused());
}

// A gamepad plugged in through SDL's virtual joystick: a pad's buttons and axes in SDL's
// game-controller order.
class PadTest : public EventPumpTest {
protected:
    void SetUp() override {
        // Has to come first: it empties the event queue, which would otherwise lose the news of
        // the pad attached below.
        EventPumpTest::SetUp();
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        // The test's own handle, needed to set the virtual buttons and axes.
        pad = SDL_JoystickOpen(index);
        ASSERT_NE(pad, nullptr) << SDL_GetError();
        Pump();  // the pump opens the pad it is told of
    }
    void TearDown() override {
        // Looked up before the close, since the lookup reads the instance id from the open handle.
        // Detaching takes a device index, not a handle.
        const int index = Index();
        SDL_JoystickClose(pad);
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        EventPumpTest::TearDown();
    }
    // Device indices shift as pads come and go, while the instance id stays with its device, so
    // the index is searched for on each call. The result is -1 when the pad is no longer attached.
    int Index() const {
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == SDL_JoystickInstanceID(pad)) return i;
        return -1;
    }
    void Button(SDL_GameControllerButton button, bool down) {
        // A virtual button is only noticed when SDL next updates its joysticks. Pumping after each
        // change keeps a press and its release apart; set back to back, they would cancel out
        // unseen.
        SDL_JoystickSetVirtualButton(pad, button, down ? 1 : 0);
        Pump();
    }
    void Press(SDL_GameControllerButton button) {
        Button(button, true);
        Button(button, false);
    }
    void Lean(float x, float y) {  // y up, as the stick reads it
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x * 32767));
        // SDL's vertical axis grows downwards, hence the sign: a y of 1 is sent as -32767.
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(-y * 32767));
        Pump();
    }
    glm::vec2 Stick() {
        // The update carries the stick's state into input, so this call changes what it then
        // reads, and a test sees a pumped change only after it.
        stick.Update(nullptr, input);
        return input.Stick();
    }

    SDL_Joystick* pad = nullptr;
};

TEST_F(PadTest, TheLeftStickWalksAndTheSouthButtonsReleaseDropsTheBomb) {
    // A tenth of the way is sent as 3276 of 32767, which must still count as the centre.
    Lean(0.0f, 0.1f);
    EXPECT_EQ(Stick(), glm::vec2(0.0f)) << "a stick inside its dead zone is no push";
    Lean(1.0f, 0.0f);
    EXPECT_NEAR(Stick().x, 1.0f, 0.01f) << "pushed right";
    // Centring the stick keeps the last push alive; only the south button going up ends it, so the
    // order of these steps matters.
    Lean(0.0f, 0.0f);
    EXPECT_GT(glm::length(Stick()), 0.0f) << "springing back to the centre is no release";
    Button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_GT(glm::length(Stick()), 0.0f) << "the south button held is no release yet";
    Button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(Stick(), glm::vec2(0.0f)) << "letting it go is the release";
}

TEST_F(PadTest, StartPausesAndTheDpadWorksTheMenu) {
    Press(SDL_CONTROLLER_BUTTON_START);
    ASSERT_TRUE(pause.Paused());
    Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    Press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(pause.TakeAction(), PauseMenu::Action::Restart) << "down once is the restart";
    // The button chose a menu row, so neither its press nor its release may reach the stick as a
    // bomb.
    EXPECT_EQ(Stick(), glm::vec2(0.0f)) << "the menu's button is no bomb";
    // The restart has already closed the menu, so the first Start pauses again and the second
    // resumes.
    Press(SDL_CONTROLLER_BUTTON_START);
    Press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(pause.Paused()) << "Start again resumes";
}

TEST_F(PadTest, BetweenMatchesTheDpadChoosesAButtonAndSouthPressesIt) {
    state.inPlay = false;
    auto& map = scene.CreateObject("Map").AddComponent<engine::UIButton>();
    map.anchor = {0.5f, 0.6f};
    auto& next = scene.CreateObject("Next").AddComponent<engine::UIButton>();
    next.anchor = {0.5f, 0.8f};
    // Map stands at 0.6 of the height and Next at 0.8, so two presses down end on the lower one.
    Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(events.Focused(), &next);
    Press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].button.Get(), &next);
    EXPECT_EQ(Stick(), glm::vec2(0.0f)) << "pressing a button drops no bomb";
}

TEST_F(PadTest, APadPluggedOutAndInAgainStillWalks) {
    // Taken while the handle is still open, because the search needs its instance id.
    const int index = Index();
    ASSERT_GE(index, 0);
    SDL_JoystickClose(pad);
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
    // Lets the pump deal with the removal before a new pad appears.
    Pump();
    const int again = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    // Stored in the member so that TearDown closes and detaches the new pad; the old handle is
    // already closed.
    pad = SDL_JoystickOpen(again);
    Pump();
    Lean(-1.0f, 0.0f);
    EXPECT_NEAR(Stick().x, -1.0f, 0.01f);
}

}  // namespace
