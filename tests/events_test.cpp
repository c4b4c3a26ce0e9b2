// SPDX-License-Identifier: MIT
// events_test.cpp: one event per Poll, and the quit flag
#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "canvas.h"
#include "canvas_lists.h"
#include "events.h"

namespace {

// Every type of input event the SDL built against has, each with its name,
// kept apart from the program's list so that a type missing from it, or one
// it has that is no input, shows by name.
struct NamedType
{
    Uint32 type;
    const char* name;
};
// Laid out by hand: clang-format's releases differ on this macro.
// clang-format off
#define QUILLIMORE_NAMED(type) {type, #type}
// clang-format on
const NamedType kInputTypes[] = {
    // Keyboard and text.
    QUILLIMORE_NAMED(SDL_KEYDOWN),
    QUILLIMORE_NAMED(SDL_KEYUP),
    QUILLIMORE_NAMED(SDL_TEXTEDITING),
    QUILLIMORE_NAMED(SDL_TEXTINPUT),
    QUILLIMORE_NAMED(SDL_KEYMAPCHANGED),
#if SDL_VERSION_ATLEAST(2, 0, 22)
    QUILLIMORE_NAMED(SDL_TEXTEDITING_EXT),
#endif
    // Mouse and wheel.
    QUILLIMORE_NAMED(SDL_MOUSEMOTION),
    QUILLIMORE_NAMED(SDL_MOUSEBUTTONDOWN),
    QUILLIMORE_NAMED(SDL_MOUSEBUTTONUP),
    QUILLIMORE_NAMED(SDL_MOUSEWHEEL),
    // Joystick.
    QUILLIMORE_NAMED(SDL_JOYAXISMOTION),
    QUILLIMORE_NAMED(SDL_JOYBALLMOTION),
    QUILLIMORE_NAMED(SDL_JOYHATMOTION),
    QUILLIMORE_NAMED(SDL_JOYBUTTONDOWN),
    QUILLIMORE_NAMED(SDL_JOYBUTTONUP),
    QUILLIMORE_NAMED(SDL_JOYDEVICEADDED),
    QUILLIMORE_NAMED(SDL_JOYDEVICEREMOVED),
#if SDL_VERSION_ATLEAST(2, 24, 0)
    QUILLIMORE_NAMED(SDL_JOYBATTERYUPDATED),
#endif
    // Game controller.
    QUILLIMORE_NAMED(SDL_CONTROLLERAXISMOTION),
    QUILLIMORE_NAMED(SDL_CONTROLLERBUTTONDOWN),
    QUILLIMORE_NAMED(SDL_CONTROLLERBUTTONUP),
    QUILLIMORE_NAMED(SDL_CONTROLLERDEVICEADDED),
    QUILLIMORE_NAMED(SDL_CONTROLLERDEVICEREMOVED),
    QUILLIMORE_NAMED(SDL_CONTROLLERDEVICEREMAPPED),
    QUILLIMORE_NAMED(SDL_CONTROLLERTOUCHPADDOWN),
    QUILLIMORE_NAMED(SDL_CONTROLLERTOUCHPADMOTION),
    QUILLIMORE_NAMED(SDL_CONTROLLERTOUCHPADUP),
    QUILLIMORE_NAMED(SDL_CONTROLLERSENSORUPDATE),
#if SDL_VERSION_ATLEAST(2, 30, 0)
    QUILLIMORE_NAMED(SDL_CONTROLLERSTEAMHANDLEUPDATED),
#endif
    // Touch and gesture.
    QUILLIMORE_NAMED(SDL_FINGERDOWN),
    QUILLIMORE_NAMED(SDL_FINGERUP),
    QUILLIMORE_NAMED(SDL_FINGERMOTION),
    QUILLIMORE_NAMED(SDL_DOLLARGESTURE),
    QUILLIMORE_NAMED(SDL_DOLLARRECORD),
    QUILLIMORE_NAMED(SDL_MULTIGESTURE),
    // Drag and drop.
    QUILLIMORE_NAMED(SDL_DROPFILE),
    QUILLIMORE_NAMED(SDL_DROPTEXT),
    QUILLIMORE_NAMED(SDL_DROPBEGIN),
    QUILLIMORE_NAMED(SDL_DROPCOMPLETE),
    // Sensor.
    QUILLIMORE_NAMED(SDL_SENSORUPDATE),
};

// Every other type, each of which stays in the queue: the program takes
// SDL_QUIT from it, and drops the rest unread.
const NamedType kOtherTypes[] = {
    QUILLIMORE_NAMED(SDL_QUIT),
    QUILLIMORE_NAMED(SDL_APP_TERMINATING),
    QUILLIMORE_NAMED(SDL_APP_LOWMEMORY),
    QUILLIMORE_NAMED(SDL_APP_WILLENTERBACKGROUND),
    QUILLIMORE_NAMED(SDL_APP_DIDENTERBACKGROUND),
    QUILLIMORE_NAMED(SDL_APP_WILLENTERFOREGROUND),
    QUILLIMORE_NAMED(SDL_APP_DIDENTERFOREGROUND),
    QUILLIMORE_NAMED(SDL_LOCALECHANGED),
    QUILLIMORE_NAMED(SDL_DISPLAYEVENT),
    QUILLIMORE_NAMED(SDL_WINDOWEVENT),
    QUILLIMORE_NAMED(SDL_CLIPBOARDUPDATE),
    QUILLIMORE_NAMED(SDL_AUDIODEVICEADDED),
    QUILLIMORE_NAMED(SDL_AUDIODEVICEREMOVED),
    QUILLIMORE_NAMED(SDL_RENDER_TARGETS_RESET),
    QUILLIMORE_NAMED(SDL_RENDER_DEVICE_RESET),
    QUILLIMORE_NAMED(SDL_USEREVENT),
};
#undef QUILLIMORE_NAMED

// The name of a type from either table, or its number.
std::string NameOf(Uint32 type)
{
    for (const NamedType& named : kInputTypes)
        if (named.type == type)
            return named.name;
    for (const NamedType& named : kOtherTypes)
        if (named.type == type)
            return named.name;
    std::ostringstream number;
    number << "event type 0x" << std::hex << type;
    return number.str();
}

}  // namespace

// Tests that a quit behind five other events is taken by the sixth Poll, and
// that the flag then stays set.
TEST(EventsTest, QuitIsTakenInQueueOrder)
{
    ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    SDL_Event event = {};
    event.type = SDL_USEREVENT;
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(1, SDL_PushEvent(&event));
    event.type = SDL_QUIT;
    ASSERT_EQ(1, SDL_PushEvent(&event));

    CEvents e;
    EXPECT_FALSE(e.IsQuit());
    for (int poll = 1; poll <= 5; ++poll) {
        e.Poll();
        EXPECT_FALSE(e.IsQuit()) << "after poll " << poll;
    }
    e.Poll();
    EXPECT_TRUE(e.IsQuit());

    // An empty queue, and later events, leave it set.
    e.Poll();
    event.type = SDL_USEREVENT;
    SDL_PushEvent(&event);
    e.Poll();
    EXPECT_TRUE(e.IsQuit());

    SDL_Quit();
}

// Tests that after CCanvas::Init the pointer's motion never enters the queue,
// while user events and SDL_QUIT still do and are taken in order; and that
// text input, which SDL's start turns on, is off again.
TEST(EventsTest, InputIsKeptOutOfTheQueue)
{
    CCanvas c;
    c.Init("events test", 64, 48);
    EXPECT_EQ(SDL_IGNORE, SDL_EventState(SDL_TEXTINPUT, SDL_QUERY));
    EXPECT_EQ(SDL_ENABLE, SDL_EventState(SDL_WINDOWEVENT, SDL_QUERY));
    // The dummy driver cannot move a pointer, so SDL reports the move itself,
    // as it would one from a real mouse. The first move gives the window the
    // pointer, which is a window event.
    SDL_WarpMouseInWindow(c.window, 1, 1);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    SDL_WarpMouseInWindow(c.window, 20, 10);
    SDL_Event event = {};
    event.type = SDL_USEREVENT;
    ASSERT_EQ(1, SDL_PushEvent(&event));
    event.type = SDL_QUIT;
    ASSERT_EQ(1, SDL_PushEvent(&event));
    CEvents e;
    e.Poll();
    EXPECT_FALSE(e.IsQuit()) << "the user event comes first";
    e.Poll();
    EXPECT_TRUE(e.IsQuit()) << "then the quit, with no motion before either";

    // Where motion is let in, the same move is queued.
    SDL_EventState(SDL_MOUSEMOTION, SDL_ENABLE);
    SDL_WarpMouseInWindow(c.window, 30, 40);
    EXPECT_EQ(1, SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEMOTION));
    c.Destroy();
}

// Tests that after CCanvas::Init SDL reports every input type ignored, each
// named if not; that the program's list holds no other type, which would drop
// events it may need; and that every other type, SDL_QUIT among them, stays
// in the queue.
TEST(EventsTest, EveryInputTypeAndNothingElseIsIgnored)
{
    CCanvas c;
    c.Init("events test", 64, 48);
    for (const NamedType& input : kInputTypes)
        EXPECT_EQ(SDL_IGNORE, SDL_EventState(input.type, SDL_QUERY))
            << input.name << " (0x" << std::hex << input.type << ") still enters the queue";
    for (const Uint32 type : kIgnoredEvents) {
        const bool isInput =
            std::any_of(std::begin(kInputTypes), std::end(kInputTypes),
                        [&](const NamedType& input) { return input.type == type; });
        EXPECT_TRUE(isInput) << NameOf(type) << " is ignored, but is no input device's";
    }
    for (const NamedType& other : kOtherTypes)
        EXPECT_EQ(SDL_ENABLE, SDL_EventState(other.type, SDL_QUERY))
            << other.name << " is kept out of the queue";
    c.Destroy();
}
